// What the device does for the fragments that the host's rasterizer writes.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// Tells the host which of its fragment stages to leave to the device, and in how many clip passes to draw.
void tka_hxr_setup_fragment_ops(gl_context* gl);

// The host calls this before each of those passes.
void tka_hxr_set_vclip_sr_callback(gl_context* gl, u32 pass);

}  // namespace hxr
