// Rectangles of the screen, for the device model, the window system and the host alike.
#pragma once

#include "hxr/gl_drawable.h"
#include "window/rects.h"

namespace hxr::standin {

// Window coordinates, with the origin at the bottom left.
struct window_rect {
  s32 x, y, width, height;
};

constexpr bool contains(const clip_rect& r, s32 x, s32 y) { return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1; }

clip_rect bounds_of(const screen_box& box);

// The part of `rect` that lies in the window at `box`.
clip_rect on_screen(const window_rect& rect, const screen_box& box);

}  // namespace hxr::standin
