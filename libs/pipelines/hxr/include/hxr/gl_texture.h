// The host's texture objects. Contexts share them.
#pragma once

#include "hxr/types.h"

namespace hxr {

struct gl_tex_image {
  // Bytes A, B, G, R; one or two bytes a texel for luminance, alpha, intensity and luminance-alpha.
  const u8* texels;
  u32 stored_width, stored_height;  // with the border
  u32 width, height;
  u32 border;
  u32 requested_format;
  u32 base_format;
};

struct gl_texture {
  static constexpr u32 cube_map = 4;  // as a dimension

  u32 name;
  u32 dimension;
  u32 wrap_s, wrap_t;
  u32 min_filter, mag_filter;
  f32 border_color[4];
  f32 min_lod, max_lod;
  s32 base_level, max_level;
  u8 has_border;
  f32 lod_bias[3];
  f32 filter_bias[4];
  f32 filter_scale[4];
  s32 last_level;
  gl_tex_image* images;        // levels 0 to last_level
  tex_private** private_data;  // the pipeline's; one for each gl_context::ctx_index
  host_mutex mutex;            // guards the object and its private records
};

struct gl_color_table {
  const u8* entries;  // bytes A, B, G, R
  s32 entry_count;
};

}  // namespace hxr
