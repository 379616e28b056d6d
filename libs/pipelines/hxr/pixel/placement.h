// Where an image lies on the screen, and where the screen's pixels lie in memory.
#pragma once

#include "device/numbers.h"
#include "state/ctx_info.h"
#include "window/rects.h"

namespace hxr {

constexpr s32 width_of(const clip_rect& r) { return r.x1 - r.x0 + 1; }
constexpr s32 height_of(const clip_rect& r) { return r.y1 - r.y0 + 1; }

// Visits what each rectangle of the list shows of `area`, in list order.
template <class Visit>
void for_each_piece(const clip_list& clips, const clip_rect& area, Visit visit) {
  for (const clip_rect& clip : clips.view()) {
    clip_rect piece{};
    if (tka_hxr_intersect(&clip, &area, &piece)) visit(piece);
  }
}

// An image, whose first row is its bottom one. It may lie anywhere; only `visible` is on the screen.
struct placement {
  s64 left, bottom;  // the screen position of its first pixel
  clip_rect visible;

  // From the first pixel to the bottom left one of a visible piece.
  isize offset_of(const clip_rect& piece, s32 row_stride, s32 pixel_bytes) const {
    return (bottom - piece.y1) * row_stride + (piece.x0 - left) * pixel_bytes;
  }
};

// x and y are OpenGL's window coordinates.
constexpr placement place(const screen_box& window, s64 x, s64 y, s32 width, s32 height) {
  const s64 left = window.x + x;
  const s64 bottom = s64{window.y} + window.height - 1 - y;
  return {left, bottom, on_screen(left, bottom - height + 1, width, height)};
}

// The host's raster position lies this far from the device's sample points.
inline constexpr f32 raster_offset = 0.49F;

// The pixel of a window coordinate that has had that offset. What no integer holds is out of every image's reach.
inline s64 pixel_at(f32 coordinate) {
  constexpr f32 almost_half = 0.49999F;
  constexpr f32 limit = 2147483648.0F;
  constexpr s64 nowhere = s64{1} << 40;
  const f32 rounded = coordinate + almost_half;
  return rounded > -limit && rounded < limit ? to_s32(rounded) : nowhere;
}

inline placement place_at_raster_position(const gl_context* gl, s32 width, s32 height) {
  return place(window_of(gl).win_rect, pixel_at(gl->raster_pos[0] - raster_offset),
               pixel_at(gl->raster_pos[1] + raster_offset), width, height);
}

// A view of the frame buffer in one thread's mapping.
struct surface {
  u8* base;
  s32 pixel_bytes;

  s32 pitch() const { return screen_size * pixel_bytes; }
  u8* at(s32 x, s32 y) const { return base + isize{y} * pitch() + isize{x} * pixel_bytes; }
  u8* top_left(const clip_rect& r) const { return at(r.x0, r.y0); }
  u8* bottom_left(const clip_rect& r) const { return at(r.x0, r.y1); }
  s32 row_bytes(const clip_rect& r) const { return width_of(r) * pixel_bytes; }
};

inline surface surface_of(const gl_context* gl, const fb_view& view) {
  return {gl->dev_base + view.offset, view.pixel_bytes};
}

}  // namespace hxr
