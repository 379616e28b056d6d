// The layout of `device_window`, the mapping of the device file.
#pragma once

#include "hxr/types.h"

namespace hxr {

inline constexpr usize device_window_bytes = 0x7006000;
inline constexpr s32 screen_size = 2048;  // pixels each way

// One way of seeing the frame buffer. A store into a view is a fragment at that pixel; a load gives the buffer that
// FBC's read select names.
struct fb_view {
  usize offset;
  s32 pixel_bytes;

  constexpr s32 row_bytes() const { return screen_size * pixel_bytes; }
  constexpr usize bytes() const { return usize{screen_size} * static_cast<usize>(row_bytes()); }
  // From the start of the view.
  constexpr isize offset_of(s32 x, s32 y) const { return isize{y} * row_bytes() + isize{x} * pixel_bytes; }
};

namespace fb_plane_view {
inline constexpr fb_view red{0x0000000, 1};
inline constexpr fb_view green{0x0400000, 1};
inline constexpr fb_view blue{0x0800000, 1};
inline constexpr fb_view x{0x0c00000, 1};
}  // namespace fb_plane_view

// Big-endian words: A, B, G, R in address order, or the stencil over 28 bits of depth.
inline constexpr fb_view fb_pixel_view{0x1000000, 4};
// The depth and stencil word, then the colour word.
inline constexpr fb_view fb_wide_view{0x2000000, 8};

namespace depth_stencil {
inline constexpr u32 depth_mask = 0x0fffffff;
inline constexpr u32 depth_one = 0x0ff80000;  // depth 1.0
inline constexpr u32 stencil_shift = 28;
inline constexpr u32 stencil_max = 15;
}  // namespace depth_stencil

inline constexpr usize register_file = 0x4000000;
inline constexpr usize register_file_bytes = 0x4000;

// The geometry engine's vertex state. Read-only, and valid only while the device is idle.
namespace ge_readback {
inline constexpr usize slot_word = 0x7005d64;  // bits 4-7 of each byte name the slot of a held vertex
inline constexpr usize assembly_status = 0x7005d70;
inline constexpr usize vertex_records = 0x7005d80;
inline constexpr u32 current_slot = 9;  // the last: the current vertex

inline constexpr u32 owed_mask = 0x3;  // of assembly_status: vertices that the triangle or quad still lacks
inline constexpr u32 segment_open = 0x4;
inline constexpr u32 state_mask = 0xf;
inline constexpr u32 nothing_held = 0x8;
inline constexpr u32 half_pair = 0x40;  // a quad strip holds the first vertex of its next pair

struct vertex_record {
  u32 header;
  f32 position[3];
  s32 color[4];   // 1.0 is 4095 << 2; an index has six bits of fraction
  u32 normal[3];  // signed, in the low half; 1.0 is 16383
  u32 unused[5];
};
static_assert(sizeof(vertex_record) == 64);
static_assert(vertex_records + (current_slot + 1) * sizeof(vertex_record) == device_window_bytes);
}  // namespace ge_readback

}  // namespace hxr
