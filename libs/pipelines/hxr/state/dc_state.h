// What the device-coordinate renderers of a context keep from one call to the next.
#pragma once

#include "hxr/dc_output.h"

namespace hxr {

struct dc_strip_state_rec {};

}  // namespace hxr
