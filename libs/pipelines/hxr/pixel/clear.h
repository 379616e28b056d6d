// glClear, by the device's fill engine.
#pragma once

#include "hxr/gl_context.h"

namespace hxr {

void tka_hxr_clear(gl_context* gl, u32 mask);

}  // namespace hxr
