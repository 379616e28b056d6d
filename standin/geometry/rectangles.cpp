/*
 * Converts window boxes and bottom-left rectangles into inclusive screen clip rectangles, working
 * in s64 so that extreme sizes clamp instead of overflowing.
 */
#include "standin/geometry/rectangles.h"

#include <algorithm>
#include <limits>

namespace hxr::standin {
namespace {

s32 narrowed(s64 value) {
  return static_cast<s32>(std::clamp<s64>(value, std::numeric_limits<s32>::min(), std::numeric_limits<s32>::max()));
}

}  // namespace

clip_rect bounds_of(const screen_box& box) {
  return {box.x, narrowed(s64{box.x} + box.width - 1), box.y, narrowed(s64{box.y} + box.height - 1)};
}

clip_rect on_screen(const window_rect& rect, const screen_box& box) {
  const s64 left = s64{box.x} + rect.x;
  // Flips y: with box.y 100 and box.height 50, rect.y 0 gives screen row 149, the window's lowest.
  const s64 bottom = s64{box.y} + box.height - 1 - rect.y;
  return intersection(
      {narrowed(left), narrowed(left + rect.width - 1), narrowed(bottom - rect.height + 1), narrowed(bottom)},
      bounds_of(box));
}

}  // namespace hxr::standin
