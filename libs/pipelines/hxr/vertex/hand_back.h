// Reading the geometry engine's vertex state back, so that the host can go on where the device has stopped.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// The device's current colour or index, normal and replacement code.
void tka_hxr_get_prim_state(gl_context* gl, u32, u32, host_vertex_state* state);

// Gives the rest of an open immediate-mode primitive to the host, with the vertices that the engine still holds. The
// drawable is unlocked afterwards, and `dispatch` is the host's.
void tka_hxr_handle_punt(gl_context* gl);

}  // namespace hxr
