// The pipeline's record of one texture object in one context, and the slots that keep it.
//
// A record hangs from the host's object, so only the host can find them all. It must call `delete_texture` for every
// context that has a record of an object, on the thread that owns that context, before it frees the object and before
// it destroys the context. It changes an object under the object's mutex, and calls no slot while it holds that.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

inline constexpr u32 tile_shift = 4;
inline constexpr u32 tile_size = 1U << tile_shift;  // texels along a side
inline constexpr s32 log2_of_zero = -2147483647;

struct tex_level {
  u32 stored_width = 0, stored_height = 0;  // with the border
  u32 width = 0, height = 0;
  u32 border = 0;
  // The texels in the device's format while tiles are built from them: the host's own, or those of `converted`.
  const u8* image = nullptr;
  buffer<u8> converted;
};

// The tiles of one mipmap level.
struct tile_level {
  s32 level = 0;
  u32 tile_count = 0;
  buffer<u8> tile_buffer;  // their trees, `tree_bytes` apart; empty in an untiled texture
  u32 tree_bytes = 0;
  s32 levels_below = 0;
  u32 bursts_per_tile = 0;
  u32 words_per_burst = 0;
  u32 texels_per_burst = 0;
};

enum class tiling : u8 {
  not_resident = 0,
  tiled = 1,    // its trees lie ready in memory
  untiled = 2,  // each load gathers its tile from the host's image
};

struct tex_private {
  u32 tex_name = 0;
  u32 tex_dims = 0;
  gl_texture* tex_object = nullptr;

  // The base level. A resident texture has at least one tile each way.
  u32 tex_width = 0, tex_height = 0;
  f32 half_texel_s = 0, half_texel_t = 0;
  u32 tiles_across = 0, tiles_down = 0;
  s32 tiles_across_log2 = 0, tiles_down_log2 = 0;
  u32 image_type = 0, image_format = 0;  // of the application's data
  u32 requested_format = 0, base_format = 0;

  // The device's format. A texel of several bytes is a big-endian number.
  u32 tex_format = 0;  // `base_format` until the texture is resident
  u32 texel_class = 0;
  u32 tile_format = 0, notile_format = 0, notile_burst_texels = 0;
  u32 border_color = 0;  // packed
  u32 fill_texel = 0;

  u32 level_count = 0;  // up to the level defined last
  buffer<tex_level> level_images;

  tiling tile_mode = tiling::not_resident;
  bool image_changed = false;
  buffer<tile_level> tile_levels;

  u32 wrap_s = GL_REPEAT, wrap_t = GL_REPEAT;
  u32 min_filter = GL_NEAREST_MIPMAP_LINEAR, mag_filter = GL_LINEAR;

  usize level_slots() const { return level_images.size(); }
};

constexpr bool is_mipmapped(u32 min_filter) { return min_filter != GL_NEAREST && min_filter != GL_LINEAR; }

// Images and colour tables that the application gave in another form are the host's to draw with.
constexpr bool device_takes_client_data(u32 format, u32 type) {
  return !is_packed_pixel_type(type) && format != GL_BGR && format != GL_BGRA;
}

// The device has one- and two-dimensional textures only.
inline bool is_flat(const gl_texture& texobj) { return texobj.dimension <= 2; }

// Whether an image has texels, in a size that the tile arithmetic is good for.
bool has_texels(const gl_tex_image& image);

// The callers of these hold the object's mutex.

// The context's record of an object, or null.
inline tex_private* private_of(const gl_context* gl, const gl_texture& texobj) {
  return texobj.private_data[gl->ctx_index];
}
// The same, made with OpenGL's default parameters if there is none. Null only without memory.
tex_private* ensure_private(const gl_context* gl, gl_texture& texobj);
// Whether the object's base image is still of the size and format that the record knows.
bool knows_base_image(const tex_private& tex);
// Copies a level's sizes from the host's image. The record has a slot for it.
void record_level(tex_private& tex, u32 level);
// Each takes one parameter from the object, and sets `image_changed` if the tiles depend on the change.
void follow_wrap_s(tex_private& tex);
void follow_wrap_t(tex_private& tex);
void follow_border_color(tex_private& tex);
void follow_min_filter(tex_private& tex);
// Takes over the sizes and parameters that the record was not told of: other contexts change the object too. The work
// does not depend on the texture's size. False when there is no base image, or no memory.
bool follow_object(tex_private& tex);

// Slots.

namespace proxy_answer {
inline constexpr u32 too_large = 1, fits = 3;
}  // namespace proxy_answer

u32 tka_hxr_tex_size_1D(gl_context* gl, u32, u32, u32, u32, u32 width);
u32 tka_hxr_tex_size_2D(gl_context* gl, u32, u32, u32, u32, u32 width, u32 height);
void tka_hxr_texture1D(gl_context* gl, gl_texture* texobj, s32 level, u32 format, u32 type, const void*, u32 unit);
void tka_hxr_texture2D(gl_context* gl, gl_texture* texobj, s32 level, u32 format, u32 type, const void*, u32 unit);
void tka_hxr_copy_texture1D(gl_context* gl, gl_texture* texobj, s32 level, s32, s32, u32 unit);
void tka_hxr_copy_texture2D(gl_context* gl, gl_texture* texobj, s32 level, s32, s32, u32 unit);
void tka_hxr_sub_texture1D(gl_context* gl, gl_texture* texobj, s32, s32, s32, u32, u32, const void*, u32 unit);
void tka_hxr_sub_texture2D(gl_context* gl, gl_texture* texobj, s32, s32, s32, s32, s32, u32, u32, const void*,
                           u32 unit);
void tka_hxr_copy_sub_texture1D(gl_context* gl, gl_texture* texobj, s32, s32, s32, s32, s32, u32 unit);
void tka_hxr_copy_sub_texture2D(gl_context* gl, gl_texture* texobj, s32, s32, s32, s32, s32, s32, s32, u32 unit);
void tka_hxr_delete_texture(gl_context* gl, gl_texture* texobj);

}  // namespace hxr
