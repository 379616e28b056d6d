// Conversions of rows between the formats of images and the frame buffer's pixels.
#pragma once

#include "device/bus.h"
#include "hxr/host_imaging.h"

namespace hxr {

// Rows may have any alignment. Each destination pixel is stored once and whole, since in the frame buffer it is a
// fragment.
struct row_kernel {
  using function = void(u8* to, const u8* from, usize pixels);

  s32 from_bytes, to_bytes;  // of a pixel
  function* plain;
  function* vector = nullptr;  // the same bytes, on a processor that has_vector_unit()
};

bool has_vector_unit();

namespace kernel {
extern const row_kernel reverse;  // GL_RGBA, either way
// Into the frame buffer. What has no alpha gets 255.
extern const row_kernel from_bgra, from_rgb, from_bgr, from_red, from_green, from_blue;
extern const row_kernel from_stencil;  // for fb_wide_view
// Out of it. The x plane is no alpha, so only to_alpha delivers it. to_opaque_abgr may work in place.
extern const row_kernel to_rgb, to_bgr, to_bgra, to_opaque_abgr, to_alpha, to_luminance, to_luminance_alpha;
extern const row_kernel to_stencil_byte, to_stencil_uint, to_stencil_float;
extern const row_kernel to_depth_byte, to_depth_uint, to_depth_float;
}  // namespace kernel

// The rows of one side of a rectangle copy, in the frame buffer or in memory.
template <class Byte>
struct rows_of {
  Byte* first;
  s32 stride;

  Byte* operator[](s32 row) const { return first + isize{row} * stride; }
};

// Hands `move` one row of each side as plain memory.
template <class Move>
void move_row(u8* to, usize to_bytes, const u8* from, usize from_bytes, Move move) {
  bus::read_row(from, from_bytes, [&](const u8* in) { bus::write_row(to, to_bytes, [&](u8* out) { move(out, in); }); });
}

void convert_rows(const row_kernel& kernel, rows_of<u8> to, rows_of<const u8> from, s32 columns, s32 rows);

// These two reverse the bytes of each 32-bit pixel.
HXR_EXPORT rectangle_copy qm_gswap_m2f;
HXR_EXPORT rectangle_copy qm_gswap_f2m;
// Widens GL_RGB, with an alpha of 255; `row_bytes` counts the destination's.
rectangle_copy qm_gswap_3_4;

}  // namespace hxr
