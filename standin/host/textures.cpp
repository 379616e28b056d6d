/*
 * Keeps texture objects for the contexts of a share group and tells each context's pipeline what
 * became of them. Entry points check and copy their arguments, then mostly hand the work to a
 * command that changes the object under its lock, calls the pipeline's slot and raises a dirty
 * bit. Names belong to the group, while bindings and the unnamed objects belong to one context.
 * Each context also counts the image definitions that its pipeline has heard of, which is how a
 * later bind finds what other contexts have done. A deleted object stays alive until the last
 * context lets go of it.
 */
#include <algorithm>
#include <bit>
#include <utility>

#include "device/numbers.h"
#include "hxr/dirty_bits.h"
#include "standin/faults.h"
#include "standin/host/command.h"
#include "standin/host/gl.h"

namespace hxr::standin {
namespace {

constexpr u32 proxy_too_large = 1;
constexpr s32 default_lod_limit = 1000;

using object_ptr = std::shared_ptr<texture_object>;

// Holds an object's mutex for a scope, so that early returns release it too. The functions here
// end that scope before they call the pipeline.
class object_lock {
 public:
  explicit object_lock(texture_object& object) : mutex_(object.mutex) { tka_mutex_lock(&mutex_); }
  object_lock(const object_lock&) = delete;
  object_lock& operator=(const object_lock&) = delete;
  ~object_lock() { tka_mutex_unlock(&mutex_); }

 private:
  host_mutex& mutex_;
};

// 0, after a fault, for a target that is not served.
u32 dimensions_of(u32 target) {
  if (target == GL_TEXTURE_1D || target == GL_TEXTURE_2D) return target == GL_TEXTURE_1D ? 1 : 2;
  fault("the host has one- and two-dimensional textures only");
  return 0;
}

// Without mipmapping, level 0 is enough. Otherwise every level down to 1x1 must match: an 8x2 base
// needs 4x1, 2x1 and 1x1, with the same format and border as the base.
bool is_complete(texture_object& object) {
  const object_lock lock(object);
  const gl_tex_image& base = object.layouts[0];
  if (base.width == 0 || base.height == 0) return false;
  if (object.min_filter == GL_NEAREST || object.min_filter == GL_LINEAR) return true;
  // The longer side sets the length of the chain, and the shorter one stays at 1 once it gets
  // there.
  for (u32 level = 1; std::max(base.width, base.height) >> level != 0; ++level) {
    const gl_tex_image& image = object.layouts[level];
    if (image.width != std::max(base.width >> level, 1U) || image.height != std::max(base.height >> level, 1U) ||
        image.requested_format != base.requested_format || image.border != base.border)
      return false;
  }
  return true;
}

// Run this after anything that can alter which object is bound or whether it is complete, since
// the active texture depends on both.
void report_objects_changed(host_context& gl) {
  choose_active_texture(gl);
  gl.changed(&gl_context::dirty_texture_objects, 1);
}

void report_level(host_context& gl, texture_object& object, s32 level, u32 format, u32 type) {
  const tex_image_slot slot = object.dimension == 1 ? gl.dp_procs.texture1D : gl.dp_procs.texture2D;
  slot(&gl, &object, level, format, type, nullptr, 0);
}

// Tells the pipeline of the images that other contexts have given an object since this one last used it.
void catch_up(host_context& gl, const object_ptr& object) {
  // The count is read before the levels. An image that arrives in between may be reported twice,
  // but it cannot be missed, because the count kept here is then behind the object's.
  const u64 definitions = object->definitions;
  // An object new to this context enters with its present count, so nothing is reported for it.
  // One known at 2 that now stands at 5 has all its defined levels reported again.
  u64& told = gl.textures.known.try_emplace(object, definitions).first->second;
  if (std::exchange(told, definitions) == definitions) return;
  for (u32 level = 0; level < texture_levels; ++level) {
    u32 format = 0, type = 0;
    {
      const object_lock lock(*object);
      format = object->levels[level].client_format;
      type = object->levels[level].client_type;
    }
    // A client format of 0 marks a level that was never given an image.
    if (format != 0) report_level(gl, *object, static_cast<s32>(level), format, type);
  }
}

// Drops the deleted objects that this context no longer has bound. The map's key keeps the object
// alive during the pipeline's call, and the entry goes only after that.
void release_deleted(host_context& gl) {
  std::erase_if(gl.textures.known, [&](const auto& entry) {
    const object_ptr& object = entry.first;
    if (!object->deleted || gl.textures.bound[object->dimension - 1] == object) return false;
    gl.dp_procs.delete_texture(&gl, object.get());
    return true;
  });
}

// The object becomes the bound one before the pipeline hears of it, and missed images are reported
// before the bind itself.
void bind_object(host_context& gl, const object_ptr& object) {
  gl.textures.bound[object->dimension - 1] = object;
  catch_up(gl, object);
  gl.dp_procs.bind_texture(&gl, object.get(), 0);
  report_objects_changed(gl);
}

// Name 0 gives the context's own object, which is not shared. Any other name is created at its
// first use, and that use fixes its dimension for good. The lock covers both lookup and creation,
// so two contexts cannot make two objects for one name.
object_ptr object_named(host_context& gl, u32 name, u32 dimensions) {
  if (name == 0) return gl.textures.unnamed[dimensions - 1];
  const std::lock_guard lock(gl.group->textures.mutex);
  object_ptr& object = gl.group->textures.by_name[name];
  if (!object) object = std::make_shared<texture_object>(name, dimensions);
  return object;
}

// The name is free for a new object at once, while the old one lives on through whoever still
// holds it. Gives null for a name that is not in use.
object_ptr take_name_away(host_context& gl, u32 name) {
  const std::lock_guard lock(gl.group->textures.mutex);
  auto entry = gl.group->textures.by_name.extract(name);
  return entry ? entry.mapped() : nullptr;
}

void store_level(host_context& gl, u32 dimensions, s32 level, const texture_image& image) {
  const object_ptr& object = gl.textures.bound[dimensions - 1];
  {
    const object_lock lock(*object);
    const auto at = static_cast<usize>(level);
    object->levels[at] = image;
    object->layouts[at] = image.layout;
    // The pointer must be taken from the stored copy, after the assignment, as the assignment may
    // have moved the texels.
    object->layouts[at].texels = object->levels[at].texels.data();
    object->last_level = std::max(object->last_level, level);
    object->has_border = object->layouts[0].border != 0;
    ++object->definitions;
  }
  // Counts this definition alone instead of copying the object's total. If another context took
  // the total from 2 to 3 and this call makes it 4, the entry goes from 2 to 3, and the next bind
  // still notices the difference.
  ++gl.textures.known[object];
  report_level(gl, *object, level, image.client_format, image.client_type);
  report_objects_changed(gl);
}

// What is left inside the border must be 0 or a power of two. With a border of 1, 66 passes as 64
// and 2 passes as empty, but 64 fails as 62. Negative sizes fail both tests.
bool is_valid_size(s32 stored, s32 border) {
  return stored == 2 * border || (stored > 2 * border && std::has_single_bit(static_cast<u32>(stored - 2 * border)));
}

void define_image(u32 dimensions, u32 target, s32 level, s32 internal_format, s32 width, s32 height, s32 border,
                  u32 format, u32 type, const void* texels) {
  host_context* gl = context_outside_primitive();
  if (gl == nullptr) return;
  // An unserved target gives 0, which matches neither 1 nor 2, so it ends here as well.
  if (dimensions_of(target) != dimensions) return gl->set_error(GL_INVALID_ENUM);

  // A one-dimensional image has a border at its two ends only, so its single row is not reduced.
  const s32 rows_of_border = dimensions == 2 ? border : 0;
  const auto requested = static_cast<u32>(internal_format);
  const auto stored_width = static_cast<u32>(width), stored_height = static_cast<u32>(height);
  const u32 proxy = dimensions == 1 ? gl->dp_procs.tex_size_1D(gl, 0, 0, 0, 0, stored_width)
                                    : gl->dp_procs.tex_size_2D(gl, 0, 0, 0, 0, stored_width, stored_height);
  // The cast turns a negative level into a huge one, so one comparison covers both ends of the
  // range 0 to 12.
  if (static_cast<u32>(level) >= texture_levels || (border != 0 && border != 1) || !is_valid_size(width, border) ||
      !is_valid_size(height, rows_of_border) || base_format_of(requested) == 0 || proxy == proxy_too_large)
    return gl->set_error(GL_INVALID_VALUE);

  // Both sizes are kept: a stored width of 66 with a border of 1 has a width of 64.
  texture_image image{
      {nullptr, stored_width, stored_height, static_cast<u32>(width - 2 * border),
       static_cast<u32>(height - 2 * rows_of_border), static_cast<u32>(border), requested, base_format_of(requested)},
      {},
      format,
      type};
  // The texels are converted during the call, so the command owns its image and does not depend on
  // the caller's memory.
  if (!unpack_texture_image(image, texels, static_cast<u32>(gl->pixels.unpack_alignment))) return;
  command([=, kept = std::move(image)](host_context& current) { store_level(current, dimensions, level, kept); });
}

// False for an unknown name, with the object unchanged. Only the border colour uses more than the
// first value.
bool store_parameter(texture_object& object, u32 name, const gl_vector& values) {
  const object_lock lock(object);
  const f32 value = values[0];
  // clang-format off
  switch (name) {
    case GL_TEXTURE_WRAP_S: object.wrap_s = to_u32(value); break;
    case GL_TEXTURE_WRAP_T: object.wrap_t = to_u32(value); break;
    case GL_TEXTURE_MIN_FILTER: object.min_filter = to_u32(value); break;
    case GL_TEXTURE_MAG_FILTER: object.mag_filter = to_u32(value); break;
    case GL_TEXTURE_MIN_LOD: object.min_lod = value; break;
    case GL_TEXTURE_MAX_LOD: object.max_lod = value; break;
    case GL_TEXTURE_BASE_LEVEL: object.base_level = to_s32(value); break;
    case GL_TEXTURE_MAX_LEVEL: object.max_level = to_s32(value); break;
    case GL_TEXTURE_LOD_BIAS_S_SGIX: object.lod_bias[0] = value; break;
    case GL_TEXTURE_LOD_BIAS_T_SGIX: object.lod_bias[1] = value; break;
    case GL_TEXTURE_LOD_BIAS_R_SGIX: object.lod_bias[2] = value; break;
    case GL_TEXTURE_BORDER_COLOR: std::transform(values.begin(), values.end(), object.border_color, clamp_unit); break;
    default: return false;
  }
  // clang-format on
  return true;
}

void set_parameter(host_context& gl, u32 target, u32 name, const gl_vector& values) {
  const u32 dimensions = dimensions_of(target);
  if (dimensions == 0) return;
  texture_object& object = *gl.textures.bound[dimensions - 1];
  if (!store_parameter(object, name, values)) return fault("a texture parameter that the host does not keep");
  gl.dp_procs.tex_param(&gl, &object, name, 0);
  // A new minifying filter can make the object complete or incomplete, so the active texture has
  // to be chosen again.
  report_objects_changed(gl);
}

void set_environment(host_context& gl, u32 target, u32 name, const gl_vector& values) {
  if (target == GL_TEXTURE_ENV && name == GL_TEXTURE_ENV_MODE) {
    gl.tex_env_mode = to_u32(values[0]);
    gl.dirty_texture_objects |= 1;  // the device lacks some modes
    gl.texture_changed(dirty_texture::env_mode);
  } else if (target == GL_TEXTURE_ENV && name == GL_TEXTURE_ENV_COLOR) {
    std::transform(values.begin(), values.end(), gl.tex_env_color, clamp_unit);
    gl.texture_changed(dirty_texture::env_color);
  } else {
    fault("a part of the texture environment that the host does not keep");
  }
}

// Modes and planes are kept per coordinate, and GL_S and GL_T are consecutive, so the difference
// below is 0 or 1.
void set_generation(host_context& gl, u32 coordinate, u32 name, const gl_vector& values) {
  if ((coordinate != GL_S && coordinate != GL_T) || (name != GL_TEXTURE_GEN_MODE && name != GL_OBJECT_PLANE))
    return fault("the host generates s and t only, and keeps no eye planes");
  if (name == GL_TEXTURE_GEN_MODE) {
    (coordinate == GL_S ? gl.texgen_s_mode : gl.texgen_t_mode) = to_u32(values[0]);
  } else {
    std::copy(values.begin(), values.end(), coordinate == GL_S ? gl.object_plane_s : gl.object_plane_t);
  }
  gl.texture_changed(dirty_texture::gen_params(coordinate - GL_S));
}

}  // namespace

texture_object::texture_object(u32 its_name, u32 dimensions) : gl_texture{} {
  name = its_name;
  dimension = dimensions;
  wrap_s = wrap_t = GL_REPEAT;
  // This default needs a full set of mipmaps, so an object with level 0 alone stays incomplete
  // until its filter is changed, unless that level is 1x1.
  min_filter = GL_NEAREST_MIPMAP_LINEAR;
  mag_filter = GL_LINEAR;
  min_lod = -default_lod_limit;
  max_lod = default_lod_limit;
  max_level = default_lod_limit;
  std::fill(std::begin(filter_scale), std::end(filter_scale), 1.0F);
  // The base points into this object's own arrays, so the object must stay where it was made; a
  // copy would point into the original.
  images = layouts.data();
  private_data = records.data();
}

// The unnamed objects are entered as known with no definitions, so that they are let go of at the
// end like the others.
void start_textures(host_context& gl) {
  gl.textures.unnamed = {std::make_shared<texture_object>(0, 1), std::make_shared<texture_object>(0, 2)};
  gl.textures.bound = gl.textures.unnamed;
  for (const object_ptr& object : gl.textures.unnamed) gl.textures.known[object] = 0;
}

void release_textures(host_context& gl) {
  // The active pointer owns nothing, so it is cleared before the references that keep its object
  // alive.
  gl.tex_active[0] = nullptr;
  if (gl.ctx_info_ptr != nullptr && gl.dp_procs.delete_texture != nullptr)
    for (const auto& entry : gl.textures.known) gl.dp_procs.delete_texture(&gl, entry.first.get());
  // This may destroy objects, so it has to follow the pipeline's calls above.
  gl.textures = {};
}

// Two dimensions win over one, and an enabled cube map or 3D texture leaves no active texture. Nor
// does an incomplete object become active.
void choose_active_texture(host_context& gl) {
  const auto& enables = gl.tex_enables;
  const bool served =
      enables.cube_map == 0 && enables.texture_3d == 0 && (enables.texture_2d | enables.texture_1d) != 0;
  texture_object& object = *gl.textures.bound[enables.texture_2d != 0 ? 1 : 0];
  gl.tex_active[0] = served && is_complete(object) ? &object : nullptr;
}

}  // namespace hxr::standin

namespace hxr {

using namespace standin;

void glBindTexture(u32 target, u32 name) {
  command([=](host_context& gl) {
    const u32 dimensions = dimensions_of(target);
    if (dimensions == 0) return;
    const auto object = object_named(gl, name, dimensions);
    // A name first used as 1D cannot be bound as 2D. The old binding stays in place.
    if (object->dimension != dimensions) return gl.set_error(GL_INVALID_OPERATION);
    bind_object(gl, object);
    // Comes after the bind, so that a deleted object which has just been replaced is let go of
    // now.
    release_deleted(gl);
  });
}

void glDeleteTextures(s32 count, const u32* names) {
  host_context* gl = context_outside_primitive();
  if (gl == nullptr) return;
  for (s32 i = 0; i < count; ++i) {
    const auto object = take_name_away(*gl, names[i]);
    if (!object) continue;
    // Other contexts see this flag when they next bind or delete textures, and drop the object
    // then unless they have it bound.
    object->deleted = true;
    const usize target = object->dimension - 1;
    // Falls back to the unnamed object before the release below, which passes over anything still
    // bound.
    if (gl->textures.bound[target] == object) bind_object(*gl, gl->textures.unnamed[target]);
  }
  release_deleted(*gl);
}

void glTexImage1D(u32 target, s32 level, s32 internal_format, s32 width, s32 border, u32 format, u32 type,
                  const void* texels) {
  define_image(1, target, level, internal_format, width, 1, border, format, type, texels);
}

void glTexImage2D(u32 target, s32 level, s32 internal_format, s32 width, s32 height, s32 border, u32 format, u32 type,
                  const void* texels) {
  define_image(2, target, level, internal_format, width, height, border, format, type, texels);
}

void glTexParameterfv(u32 target, u32 name, const f32* values) {
  // Only the border colour is an array of four. For other names the caller's pointer may lead to a
  // single value.
  const auto copy = first_of(values, name == GL_TEXTURE_BORDER_COLOR ? 4 : 1);
  command([=](host_context& gl) { set_parameter(gl, target, name, copy); });
}

void glTexParameterf(u32 target, u32 name, f32 value) { glTexParameterfv(target, name, gl_vector{value}.data()); }
// An f32 holds integers exactly up to 2^24, so enum values come through unchanged.
void glTexParameteri(u32 target, u32 name, s32 value) { glTexParameterf(target, name, static_cast<f32>(value)); }

void glTexEnvfv(u32 target, u32 name, const f32* values) {
  const auto copy = first_of(values, name == GL_TEXTURE_ENV_COLOR ? 4 : 1);
  command([=](host_context& gl) { set_environment(gl, target, name, copy); });
}

void glTexEnvi(u32 target, u32 name, s32 value) { glTexEnvfv(target, name, gl_vector{static_cast<f32>(value)}.data()); }

void glTexGenfv(u32 coordinate, u32 name, const f32* values) {
  const auto copy = first_of(values, name == GL_OBJECT_PLANE ? 4 : 1);
  command([=](host_context& gl) { set_generation(gl, coordinate, name, copy); });
}

void glTexGeni(u32 coordinate, u32 name, s32 value) {
  glTexGenfv(coordinate, name, gl_vector{static_cast<f32>(value)}.data());
}

}  // namespace hxr
