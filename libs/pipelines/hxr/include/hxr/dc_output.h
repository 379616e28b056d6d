// How the host hands over vertices that it has transformed, lit and clipped itself.
#pragma once

#include "hxr/types.h"

namespace hxr {

// x and y in pixels times 65536; z from 0 to 0x3fe00000; w is not read.
struct dc_vertex {
  f32 x, y, z, w;
};

namespace buf_flag {
inline constexpr u32 start = 1;        // the batch opens its primitive
inline constexpr u32 continued = 2;    // the primitive goes on in the next batch
inline constexpr u32 reset_lstip = 8;  // the line stipple starts afresh
}  // namespace buf_flag

struct dc_buffer {
  const u32* rc_codes;  // triangle lists: a replacement code for each vertex of the call
  s32 rc_stride;        // in bytes
  const f32* depth_offsets;
};

// Draws `batches` batches that lie back to back. A colour is four floats or one index; `cstride` is in bytes.
using dc_renderer = void (*)(gl_context* gl, s32 batches, const s32* counts, const dc_vertex* vertices,
                             const f32* colors, s32 cstride, const u32* flags, const dc_buffer* buffer);

struct dc_output_table {
  dc_renderer points;
  dc_renderer lines;
  dc_renderer line_strip;
  dc_renderer line_loop;
  dc_renderer triangles;
  dc_renderer triangle_strip;
  dc_renderer triangle_fan;
  dc_renderer triangle_list;
  dc_renderer quads;
  dc_renderer quad_strip;
  dc_renderer polygon;
  dc_renderer triangle_strip_zoffset;
  dc_renderer triangle_fan_zoffset;
  dc_renderer triangle_list_zoffset;
  dc_renderer quad_strip_zoffset;
  entry_point<u32> face_output;
};
HXR_ASSERT_SLOT(dc_output_table, triangle_list, 7);
HXR_ASSERT_SLOT(dc_output_table, triangle_strip_zoffset, 11);
HXR_ASSERT_SLOT(dc_output_table, face_output, 15);

}  // namespace hxr
