// Rectangles of the screen, for the device model, the window system and the host alike.
#pragma once

#include <algorithm>

#include "device/layout.h"
#include "hxr/gl_drawable.h"

namespace hxr::standin {

// Window coordinates, with the origin at the bottom left.
struct window_rect {
  s32 x, y, width, height;
};

inline constexpr clip_rect whole_screen{0, screen_size - 1, 0, screen_size - 1};

constexpr bool is_empty(const clip_rect& r) { return r.x0 > r.x1 || r.y0 > r.y1; }
constexpr bool contains(const clip_rect& r, s32 x, s32 y) { return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1; }

constexpr clip_rect intersection(const clip_rect& a, const clip_rect& b) {
  return {std::max(a.x0, b.x0), std::min(a.x1, b.x1), std::max(a.y0, b.y0), std::min(a.y1, b.y1)};
}

clip_rect bounds_of(const screen_box& box);

// The part of `rect` that lies in the window at `box`.
clip_rect on_screen(const window_rect& rect, const screen_box& box);

}  // namespace hxr::standin
