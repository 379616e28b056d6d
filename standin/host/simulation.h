// Joins the host to a simulated device.
#pragma once

#include "standin/driver/simulated_device.h"
#include "standin/host/device.h"

namespace hxr::standin {

inline device_options options_for(simulated_device& hardware) {
  return {.path = hardware.path(), .pixels = &hardware.pixels};
}

}  // namespace hxr::standin
