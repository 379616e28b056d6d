/*
 * Keeps a private record of each texture object for each context, and notes when the tiles built
 * from it no longer match. The entry points for new images go through define_level, which records
 * sizes and formats; those for partial edits go through mark_edited, which only sets
 * image_changed. follow_object later brings a record into line with its object, and make_resident
 * rebuilds the tiles if image_changed is set. Records are reached through the object's
 * private_data, indexed by context, and the object's mutex guards them.
 */
#include <bit>
#include <optional>

#include "device/numbers.h"
#include "state/threads.h"
#include "texture/formats.h"

namespace hxr {
namespace {

constexpr u32 max_texture_size = 8192;
constexpr u32 max_border = 1;

struct client_data {
  u32 format, type;
};

// Rounds down to a power of two: 8 gives 3, and so does 15. Zero has no exponent and gets
// log2_of_zero.
s32 exponent_of(u32 n) { return n == 0 ? log2_of_zero : static_cast<s32>(std::bit_width(n)) - 1; }

// A size of 0 counts as 1, which avoids a division by zero. A width of 64 gives 0.5 / 64 =
// 0.0078125.
f32 half_texel(u32 size) { return static_cast<f32>(0.5 / std::max(size, 1U)); }

u32 packed_border_color(const gl_texture& texobj) {
  const f32* color = texobj.border_color;
  return pack_color(color[0], color[1], color[2], color[3]);
}

bool has_base_image(const gl_texture& texobj) { return texobj.last_level >= 0 && has_texels(texobj.images[0]); }

// Needs last_level to be 0 or more; has_base_image or the range check in define_level sees to that
// first.
usize levels_held(const gl_texture& texobj) { return static_cast<usize>(texobj.last_level) + 1; }

// A new base level makes the record forget the others.
bool record_base_image(tex_private& tex, u32 dims) {
  const gl_texture& texobj = *tex.tex_object;
  const gl_tex_image& base = texobj.images[0];
  const bool one_row = dims == 1;
  tex.tex_dims = dims;
  tex.tex_width = base.width;
  tex.tex_height = one_row ? 1 : base.height;
  tex.half_texel_s = half_texel(tex.tex_width);
  tex.half_texel_t = half_texel(tex.tex_height);
  // An image smaller than a tile gets 0 here, and create_tile_structures raises it to 1. The
  // exponents below are taken from the unraised count.
  tex.tiles_across = tex.tex_width >> tile_shift;
  tex.tiles_down = one_row ? 1 : tex.tex_height >> tile_shift;
  tex.tiles_across_log2 = exponent_of(tex.tiles_across);
  tex.tiles_down_log2 = exponent_of(tex.tiles_down);
  tex.requested_format = base.requested_format;
  tex.base_format = tex.tex_format = base.base_format;
  tex.image_changed = true;
  // Stays 0 if the allocation below fails, so knows_base_image rejects the record and the next
  // follow_object tries again.
  tex.level_count = 0;
  return tex.level_images.allocate(levels_held(texobj));
}

// Stops at the first level without a usable image, so the levels counted have no gaps.
bool record_all_images(tex_private& tex) {
  const gl_texture& texobj = *tex.tex_object;
  if (!record_base_image(tex, texobj.dimension)) return false;
  while (tex.level_count < tex.level_slots() && has_texels(texobj.images[tex.level_count]))
    record_level(tex, tex.level_count++);
  return true;
}

// Every record of an object lies below this in its table of records.
u32 record_slots(const gl_context* gl) { return device_of(gl).texture_record_slots.load(std::memory_order_relaxed); }

// The context has just made a record at its index.
void note_record_slot(const gl_context* gl) {
  std::atomic<u32>& slots = device_of(gl).texture_record_slots;
  u32 known = slots.load(std::memory_order_relaxed);
  // An atomic maximum: a failed exchange reloads `known`, and the loop ends once it exceeds this
  // context's index. With 2 known, context 4 raises it to 5; a higher value set by another thread
  // stays.
  while (known <= gl->ctx_index && !slots.compare_exchange_weak(known, gl->ctx_index + 1, std::memory_order_relaxed)) {
  }
}

// The trees of the other contexts hold the texels as they were, and a new image of the same size, border and format
// looks to them like the one they know. An untiled record gathers its tiles from the host's image at every load.
void mark_sharers_changed(const gl_context* gl, gl_texture& texobj) {
  const u32 slots = record_slots(gl);
  for (u32 index = 0; index < slots; ++index) {
    tex_private* tex = texobj.private_data[index];
    // A context that has not used the object has no record in its slot. The caller marks its own
    // record itself and must hold the object's mutex throughout.
    if (index != gl->ctx_index && tex != nullptr && tex->tile_mode != tiling::untiled) tex->image_changed = true;
  }
}

// What cannot be recorded for lack of memory is taken from the object by the next batch.
void define_level(gl_context* gl, gl_texture* texobj, u32 unit, u32 dims, s32 level, std::optional<client_data> data) {
  if (unit != 0) return;
  const host_lock lock(&texobj->mutex);
  if (level < 0 || level > texobj->last_level) return;
  mark_sharers_changed(gl, *texobj);
  tex_private* tex = ensure_private(gl, *texobj);
  if (tex == nullptr) return;

  // Copies from the framebuffer bring no client data, so the format and type noted earlier stay.
  if (level == 0 && data) {
    tex->image_format = data->format;
    tex->image_type = data->type;
  }
  tex->image_changed = true;
  // Level 0 starts the record over with new dimensions, while a higher level only needs room
  // beside those already held.
  if (level == 0 ? record_base_image(*tex, dims) : tex->level_images.grow(levels_held(*texobj))) {
    record_level(*tex, static_cast<u32>(level));
    // The count follows the level defined last, so levels 0, 1 and 2 defined in turn make it 3.
    tex->level_count = static_cast<u32>(level) + 1;
  } else {
    // A count of 0 makes knows_base_image fail, which sends follow_object back to the object's own
    // images.
    tex->level_count = 0;
  }
}

// An edit changes texels but not sizes, so the record itself stays valid. If this context has no
// record, none is made.
void mark_edited(gl_context* gl, gl_texture* texobj, u32 unit) {
  if (unit != 0) return;
  const host_lock lock(&texobj->mutex);
  mark_sharers_changed(gl, *texobj);
  if (tex_private* tex = private_of(gl, *texobj)) tex->image_changed = true;
}

u32 answer_proxy(const gl_context* gl, u32 size) {
  // With 11 levels the limit is 2^10 + 2 = 1026, border included. The clamp keeps the shift within
  // 0 to 32, and the 64-bit operands leave room for the largest.
  const u64 limit = (u64{1} << (std::clamp(gl->max_tex_levels, 1U, 33U) - 1)) + u64{2} * max_border;
  return size > limit ? proxy_answer::too_large : proxy_answer::fits;
}

}  // namespace

// The stored size may exceed the inner one by a border on both sides: a width of 64 passes with 64
// to 66 stored. Tiles are built or sent only from images that pass here.
bool has_texels(const gl_tex_image& image) {
  const auto fits = [](u32 size, u32 stored) {
    return size >= 1 && size <= max_texture_size && stored >= size && stored <= size + 2 * max_border;
  };
  return image.texels != nullptr && image.border <= max_border && fits(image.width, image.stored_width) &&
         fits(image.height, image.stored_height);
}

tex_private* ensure_private(const gl_context* gl, gl_texture& texobj) {
  // A reference to the slot, so the assignment below hands the new record to the object's table.
  // It stays there until tka_hxr_delete_texture takes it out. A failed allocation leaves the slot
  // null for a later attempt.
  tex_private*& tex = texobj.private_data[gl->ctx_index];
  if (tex != nullptr) return tex;
  tex = make_owned<tex_private>().release();
  if (tex != nullptr) {
    tex->tex_name = texobj.name;
    tex->tex_object = &texobj;
    note_record_slot(gl);
  }
  return tex;
}

// Compares shape and format only; changed texels are tracked by image_changed. The test for a zero
// count comes first, as level_images[0] may not exist then.
bool knows_base_image(const tex_private& tex) {
  if (tex.level_count == 0 || !has_base_image(*tex.tex_object)) return false;
  const gl_tex_image& image = tex.tex_object->images[0];
  const tex_level& known = tex.level_images[0];
  return image.width == known.width && image.height == known.height && image.stored_width == known.stored_width &&
         image.stored_height == known.stored_height && image.border == known.border &&
         image.requested_format == tex.requested_format && image.base_format == tex.base_format;
}

void record_level(tex_private& tex, u32 level) {
  const gl_tex_image& image = tex.tex_object->images[level];
  tex.level_images[level] = {
      image.stored_width, image.stored_height, image.width, image.height, image.border, nullptr, {}};
}

void follow_wrap_s(tex_private& tex) {
  // The exchange stores the new mode and returns the old one for the comparison. Trees hold texels
  // from beyond the tile's edge, chosen by the wrap mode, so a new mode needs new trees.
  if (std::exchange(tex.wrap_s, tex.tex_object->wrap_s) != tex.tex_object->wrap_s) tex.image_changed = true;
}

void follow_wrap_t(tex_private& tex) {
  if (std::exchange(tex.wrap_t, tex.tex_object->wrap_t) != tex.tex_object->wrap_t) tex.image_changed = true;
}

// The colour is kept in full and again as a texel of the texture's format. Trees may contain the
// latter, hence the rebuild.
void follow_border_color(tex_private& tex) {
  tex.border_color = packed_border_color(*tex.tex_object);
  if (const texel_format* format = format_for(tex.tex_format)) tex.fill_texel = format->pack(tex.border_color);
  tex.image_changed = true;
}

void follow_min_filter(tex_private& tex) {
  // Must come before the assignment, which overwrites the old filter. Going from GL_NEAREST to
  // GL_LINEAR keeps the trees; only a switch to or from mipmapping changes which levels are
  // needed.
  if (is_mipmapped(tex.min_filter) != is_mipmapped(tex.tex_object->min_filter)) tex.image_changed = true;
  tex.min_filter = tex.tex_object->min_filter;
}

// Call with the object's mutex held. False means that the object has no usable base image or that
// memory ran out.
bool follow_object(tex_private& tex) {
  const gl_texture& texobj = *tex.tex_object;
  follow_wrap_s(tex);
  follow_wrap_t(tex);
  follow_min_filter(tex);
  tex.mag_filter = texobj.mag_filter;
  if (tex.border_color != packed_border_color(texobj)) follow_border_color(tex);
  return knows_base_image(tex) || (has_base_image(texobj) && record_all_images(tex));
}

u32 tka_hxr_tex_size_1D(gl_context* gl, u32, u32, u32, u32, u32 width) { return answer_proxy(gl, width); }

// The longer side decides, since both are held to the same limit.
u32 tka_hxr_tex_size_2D(gl_context* gl, u32, u32, u32, u32, u32 width, u32 height) {
  return answer_proxy(gl, std::max(width, height));
}

void tka_hxr_texture1D(gl_context* gl, gl_texture* texobj, s32 level, u32 format, u32 type, const void*, u32 unit) {
  define_level(gl, texobj, unit, 1, level, client_data{format, type});
}

void tka_hxr_texture2D(gl_context* gl, gl_texture* texobj, s32 level, u32 format, u32 type, const void*, u32 unit) {
  define_level(gl, texobj, unit, 2, level, client_data{format, type});
}

void tka_hxr_copy_texture1D(gl_context* gl, gl_texture* texobj, s32 level, s32, s32, u32 unit) {
  define_level(gl, texobj, unit, 1, level, std::nullopt);
}

void tka_hxr_copy_texture2D(gl_context* gl, gl_texture* texobj, s32 level, s32, s32, u32 unit) {
  define_level(gl, texobj, unit, 2, level, std::nullopt);
}

// This and the next three ignore the edited region: the whole record is marked, and its tiles are
// rebuilt together.
void tka_hxr_sub_texture1D(gl_context* gl, gl_texture* texobj, s32, s32, s32, u32, u32, const void*, u32 unit) {
  mark_edited(gl, texobj, unit);
}

void tka_hxr_sub_texture2D(gl_context* gl, gl_texture* texobj, s32, s32, s32, s32, s32, u32, u32, const void*,
                           u32 unit) {
  mark_edited(gl, texobj, unit);
}

void tka_hxr_copy_sub_texture1D(gl_context* gl, gl_texture* texobj, s32, s32, s32, s32, s32, u32 unit) {
  mark_edited(gl, texobj, unit);
}

void tka_hxr_copy_sub_texture2D(gl_context* gl, gl_texture* texobj, s32, s32, s32, s32, s32, s32, s32, u32 unit) {
  mark_edited(gl, texobj, unit);
}

void tka_hxr_delete_texture(gl_context* gl, gl_texture* texobj) {
  const host_lock lock(&texobj->mutex);
  // Owns the record from here on and frees it on return, before the lock declared above is
  // released. Records of other contexts stay in their slots.
  const owned<tex_private> tex(std::exchange(texobj->private_data[gl->ctx_index], nullptr));
  ctx_info& ci = context_of(gl);
  if (ci.cur_texobj == texobj) ci.cur_texobj = nullptr;
  // A later record could be given the same address, and stale keys would then take it for the one
  // cached.
  if (ci.tess.tile_cache_keys.texture == tex.get()) ci.tess.tile_cache_keys = {};
}

}  // namespace hxr
