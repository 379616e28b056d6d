// The host's side of pixel operations.
#pragma once

#include "hxr/types.h"

namespace hxr::standin {

// What a context keeps.
struct pixel_state {
  s32 unpack_alignment = 4;  // texture images go by it too
};

// What a window keeps.
struct window_pixel_state {};

}  // namespace hxr::standin
