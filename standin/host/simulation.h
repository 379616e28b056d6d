// Joins the host to a simulated device.
#pragma once

#include "standin/driver/simulated_device.h"
#include "standin/host/device.h"

namespace hxr::standin {

inline device_options options_for(simulated_device& hardware) {
  return {.path = hardware.path(), .paint_x_plane = [&hardware](const clip_rect& rect, u8 value, u8 mask) {
            hardware.pixels.paint_x_plane({rect.x0, rect.y0, rect.x1, rect.y1}, value, mask);
          }};
}

}  // namespace hxr::standin
