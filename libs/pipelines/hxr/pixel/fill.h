// The device's fill engine, which writes whatever the pixel processor has been set up to write.
#pragma once

#include "hxr/gl_drawable.h"
#include "state/dp_info.h"

namespace hxr {

// The fastest way that the caller's set-up allows. A rectangle too small for it takes a slower one.
enum class fill_mode : u32 {
  block = 0,  // pixel by pixel
  fast = 1,   // a few rows by 32 or 64 pixels at a time
  page = 2,   // whole pages of frame-buffer memory, in every channel; the edges as `fast`
};

// Fills what lies on the screen of the rectangle.
void hxr_fast_fill(fill_mode mode, fifo queue, const dp_info& dp, const clip_rect& rectangle);

}  // namespace hxr
