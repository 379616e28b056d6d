// Texture objects of any size and with any levels missing, and the state of texturing.
#include "tests/fuzz/hostile_host.h"

namespace hxr::fuzz {
namespace {

using standin::texture_object;

// clang-format off
constexpr u32 internal_formats[] = {
    GL_RGBA, GL_RGB, GL_LUMINANCE, GL_ALPHA, GL_INTENSITY, GL_LUMINANCE_ALPHA, GL_RGB4, GL_LUMINANCE4_ALPHA4,
    GL_R3_G3_B2, GL_RGBA2, GL_RGBA4, GL_RGB5_A1, GL_RGB10_A2, 1, 2, 3, 4};
// clang-format on

u32 target_of(u32 dimensions) { return dimensions == 1 ? GL_TEXTURE_1D : GL_TEXTURE_2D; }
// Dimensions are 1 or 2 and nothing else. Other functions rely on that when they subtract 1 to
// index the bound objects.
u32 any_dimensions(input& in) { return in.one_in(4) ? 1 : 2; }
// Tame sizes are powers of two from 1 to 64. Wild ones run from 0 to 99, so zero and sizes that
// are no power of two occur.
u32 any_size(input& in) { return in.wild() ? in.below(100) : 1U << in.below(7); }
u32 any_unit(input& in) { return in.wild() ? in.below(max_texture_units) : 0; }
u32 any_format(input& in) { return in.wild() ? GL_BGRA : GL_RGBA; }
u32 any_type(input& in) { return in.wild() ? GL_UNSIGNED_BYTE_3_3_2 : GL_UNSIGNED_BYTE; }

// Not as the stand-in would, an object may texture although it is incomplete.
void report_objects(host_context& gl, input& in) {
  standin::choose_active_texture(gl);
  if (!in.one_in(4) && (gl.tex_enables.texture_1d | gl.tex_enables.texture_2d | gl.tex_enables.cube_map) != 0)
    gl.tex_active[0] = gl.textures.bound[gl.tex_enables.texture_2d].get();
  gl.changed(&gl_context::dirty_texture_objects, 1);
}

// Gives the bound object one level and then tells the driver. The record is completed first,
// because the slots are passed the object and no pixels.
void define_level(host_context& gl, u32 dimensions, u32 level, u32 width, u32 height, u32 format, input& in) {
  const auto& object = gl.textures.bound[dimensions - 1];
  const u32 border = in.wild() ? 1 : 0;
  if (dimensions == 1) height = 1;
  // The first pair of sizes includes the border and the second does not: a width of 16 with a
  // border of 1 is stored as 18 and 16. A 1D image gets no border in height, which stays 1.
  standin::texture_image image{.layout = {nullptr, width + 2 * border, height + (dimensions == 1 ? 0 : 2 * border),
                                          width, height, border, format, standin::base_format_of(format)},
                               .texels = {},
                               .client_format = GL_RGBA,
                               .client_type = GL_UNSIGNED_BYTE};
  standin::unpack_texture_image(image, nullptr, 1);
  // The address is taken once unpacking is done, and the layout is copied to the object before the
  // image is moved away.
  image.layout.texels = image.texels.data();
  object->layouts[level] = image.layout;
  object->levels[level] = std::move(image);
  // Only ever grows, so redefining a small level does not hide the larger ones already there.
  object->last_level = std::max(object->last_level, static_cast<s32>(level));
  object->has_border = object->layouts[0].border != 0 && in.flag();  // as if another context had added it
  // The count of definitions goes up and the same number is noted under the object, so the two
  // agree after each new level.
  gl.textures.known[object] = ++object->definitions;

  const dp_procs& slots = gl.dp_procs;
  // One time in eight the level is reported as a copy from the frame buffer instead of an upload.
  // The record is the same for both.
  if (in.one_in(8)) {
    (dimensions == 1 ? slots.copy_texture1D : slots.copy_texture2D)(&gl, object.get(), static_cast<s32>(level), 0, 0,
                                                                    any_unit(in));
  } else {
    in_order{dimensions == 1 ? slots.texture1D : slots.texture2D,
             &gl,
             object.get(),
             static_cast<s32>(level),
             any_format(in),
             any_type(in),
             nullptr,
             any_unit(in)};
  }
}

void define_pyramid(host_context& gl, u32 dimensions, input& in) {
  const u32 format = in.one_of(internal_formats);
  // Now and then the width is multiplied by 4, which makes 64 into 256 and gives long, flat
  // textures.
  const u32 width = any_size(in) << (in.one_in(16) ? 2 : 0), height = any_size(in);
  // Goes on until the longer side has shrunk to nothing: 16 by 4 has levels 0 to 4, and the
  // shorter side stays at 1 from level 2 on. Level 0 is visited even if both sides are zero. A
  // wild draw leaves out a level, the first included, so pyramids can have holes.
  for (u32 level = 0; level == 0 || std::max(width, height) >> level != 0; ++level)
    if (!in.wild())
      define_level(gl, dimensions, level, std::max(width >> level, 1U), std::max(height >> level, 1U), format, in);
}

void set_parameter(u32 target, input& in) {
  // Values pass as floats, which hold whole numbers up to 2^24 exactly, so the enumerants arrive
  // unchanged.
  const auto set = [&](u32 name, u32 value) { glTexParameterf(target, name, static_cast<f32>(value)); };
  switch (in.below(8)) {
    // Two of eight draws go to the minification filter and three to the wrap modes, which the
    // default handles.
    case 0:
    case 1:
      return set(GL_TEXTURE_MIN_FILTER,
                 in.enumerant({GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                               GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR}));
    case 2:
      return set(GL_TEXTURE_MAG_FILTER, in.enumerant({GL_NEAREST, GL_NEAREST, GL_LINEAR, GL_LINEAR_SHARPEN_SGIS}));
    case 3:
      return glTexParameterfv(target, GL_TEXTURE_BORDER_COLOR, in.components(4).data());
    case 4:
      // These names take numbers instead of enumerants, so the value can be negative or
      // fractional, even for the base and maximum level.
      in_order{glTexParameterf, target,
               in.one_of({GL_TEXTURE_MIN_LOD, GL_TEXTURE_MAX_LOD, GL_TEXTURE_BASE_LEVEL, GL_TEXTURE_MAX_LEVEL,
                          GL_TEXTURE_LOD_BIAS_S_SGIX}),
               in.parameter()};
      return;
    default:
      // The wrap names for S and T are consecutive, so adding 0 or 1 selects the coordinate.
      in_order{set, GL_TEXTURE_WRAP_S + in.below(2), in.enumerant({GL_CLAMP, GL_CLAMP, GL_REPEAT, GL_CLAMP_TO_EDGE})};
  }
}

// Reports a change without making one: the object's record stays as it is, sizes are zero and
// pixels are null. The level is drawn without regard to which ones are defined, so the driver may
// be told of one that is missing.
void report_edit(host_context& gl, texture_object& object, input& in) {
  const dp_procs& slots = gl.dp_procs;
  const s32 level = in.integer(0, 3);
  const u32 unit = any_unit(in);
  switch (in.below(5)) {
    case 0:
      return slots.sub_texture1D(&gl, &object, level, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, unit);
    case 1:
      return slots.sub_texture2D(&gl, &object, level, 0, 0, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, unit);
    case 2:
      return slots.copy_sub_texture1D(&gl, &object, level, 0, 0, 0, 0, unit);
    case 3:
      return slots.copy_sub_texture2D(&gl, &object, level, 0, 0, 0, 0, 0, 0, unit);
    default:
      return slots.texture2D(&gl, &object, level, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, unit);
  }
}

void load_color_table(host_context& gl, input& in) {
  // Half of the draws are powers of two from 1 to 512. The rest are small counts, with -1 and 0
  // among them.
  const s32 entries = in.flag() ? 1 << in.below(10) : in.between(-1, 40);
  // A negative count gets an empty block, while the table below still carries the number as drawn.
  // The block must outlive the call, since the table merely points to it.
  block colors(static_cast<usize>(std::max(entries, 0)) * sizeof(u32), 0);
  const gl_color_table table{colors.data(), entries};
  in_order{gl.dp_procs.tex_color_table, &gl, &table, any_format(in), any_type(in)};
}

}  // namespace

// All that it takes for the device to texture, which chance would seldom bring together.
void start_texturing(hostile_host& host, input& in) {
  host_context& gl = host.gl();
  const u32 dimensions = any_dimensions(in);
  // The mode, the levels, the parameters and the enable all come before report_objects, which
  // chooses the active texture from what they have set.
  gl.imm_mode = imm_mode_device_texture;
  define_pyramid(gl, dimensions, in);
  for (u32 left = in.below(3); left > 0; --left) set_parameter(target_of(dimensions), in);
  glEnable(target_of(dimensions));
  report_objects(gl, in);
  // Half of the draws keep the projection. The others get a perspective one, under which w varies
  // with depth and texture coordinates need the division by it.
  if (in.flag()) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1, 1, -1, 1, 0.5, 4);
}

void change_texture(hostile_host& host, input& in) {
  host_context& gl = host.gl();
  const u32 dimensions = any_dimensions(in);
  // Just four names, so that binding and deleting often hit the same objects. Zero is OpenGL's
  // default texture, which glDeleteTextures silently ignores.
  const u32 name = in.below(4);
  switch (in.below(8)) {
    case 0:
      glBindTexture(target_of(dimensions), name);
      break;
    case 1:
      glDeleteTextures(1, &name);
      break;
    case 2:
      // std::ref passes on the context and the input themselves, so the draws inside define_level
      // continue from where these end. The level is drawn apart from the size, so a level can have
      // a size that does not fit its neighbors.
      in_order{
          define_level, std::ref(gl), dimensions, in.below(8), any_size(in), any_size(in), in.one_of(internal_formats),
          std::ref(in)};
      break;
    case 3:
      report_edit(gl, *gl.textures.bound[dimensions - 1], in);
      break;
    case 4:
      gl.dp_procs.tex_size_1D(&gl, 0, 0, 0, 0, in.word());
      gl.dp_procs.tex_size_2D(&gl, 0, 0, 0, 0, 1, in.word());
      break;
    default:
      set_parameter(target_of(dimensions), in);
  }
  // The cases break instead of returning so that each change ends with this report, even one that
  // deleted the bound texture.
  report_objects(gl, in);
}

void change_texturing(hostile_host& host, input& in) {
  host_context& gl = host.gl();
  // Drawn once, before the switch, so that the mode, the plane and the enable in the last case
  // refer to the same coordinate, S or T.
  const u32 coordinate = in.below(2);
  switch (in.below(6)) {
    case 0:
      return glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE,
                       static_cast<s32>(in.enumerant({GL_MODULATE, GL_DECAL, GL_BLEND, GL_REPLACE, GL_ADD})));
    case 1:
      return glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, in.components(4).data());
    case 2:
      return load_color_table(gl, in);
    case 3:
      gl.imm_mode = in.flag() ? imm_mode_device_texture : 0;
      // The second entry gets the unnamed 1D object or nothing. The mode and this entry are both
      // written before the hint slot is called, which receives only the context.
      gl.tex_active[1] = in.one_in(4) ? gl.textures.unnamed[0].get() : nullptr;
      return gl.dp_procs.hint(&gl);
    default:
      // Generation is fully set up before it is enabled: first the mode, then the plane it uses.
      glTexGeni(GL_S + coordinate, GL_TEXTURE_GEN_MODE, static_cast<s32>(in.enumerant({GL_OBJECT_LINEAR})));
      glTexGenfv(GL_S + coordinate, GL_OBJECT_PLANE, in.components(4).data());
      return glEnable(GL_TEXTURE_GEN_S + coordinate);
  }
}

}  // namespace hxr::fuzz
