// Arithmetic on rectangles of the screen.
#pragma once

#include <algorithm>
#include <array>

#include "device/layout.h"
#include "hxr/gl_drawable.h"

namespace hxr {

inline constexpr clip_rect empty_rect{0, -1, 0, -1};
inline constexpr clip_rect whole_screen{0, screen_size - 1, 0, screen_size - 1};

constexpr bool is_empty(const clip_rect& r) { return r.x0 > r.x1 || r.y0 > r.y1; }

// False, with empty_rect, when the two share no pixel.
constexpr bool tka_hxr_intersect(const clip_rect* a, const clip_rect* b, clip_rect* out) {
  *out = {std::max(a->x0, b->x0), std::min(a->x1, b->x1), std::max(a->y0, b->y0), std::min(a->y1, b->y1)};
  if (!is_empty(*out)) return true;
  *out = empty_rect;
  return false;
}

constexpr clip_rect intersection(const clip_rect& a, const clip_rect& b) {
  clip_rect shared{};
  tka_hxr_intersect(&a, &b, &shared);
  return shared;
}

// What lies on the screen of the box with this top left corner and size, however far off it is.
constexpr clip_rect on_screen(s64 x, s64 y, s64 width, s64 height) {
  const auto near = [](s64 at) { return static_cast<s32>(std::clamp<s64>(at, -1, screen_size)); };
  return intersection({near(x), near(x + width - 1), near(y), near(y + height - 1)}, whole_screen);
}

constexpr clip_rect on_screen(const screen_box& box) { return on_screen(box.x, box.y, box.width, box.height); }

// The pieces of `r` outside `cut`: above, left, right, below. False, with `count` unwritten, when they do not overlap.
// Here alone x1 and y1 are exclusive.
bool subtract_rect(const clip_rect* r, const clip_rect* cut, clip_rect pieces[4], u32* count);

// Describes a list as its bounding rectangle less at most `max_holes` holes, for which `holes` has room. False when
// that takes more holes, or memory that cannot be had.
bool tka_hxr_compute_exclusion_list(const clip_list* list, u32 max_holes, clip_rect* bound, clip_list* holes);

}  // namespace hxr
