// Bringing a context, its window and the device into step.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// Binds the context to the calling thread and its drawable, and leaves all deferred work pending. It sends no OpenGL
// state: the next two do.
u32 tka_hxr_make_current(gl_context* gl);
// Puts back what another context may have changed on the device.
u32 tka_hxr_use_context(gl_context* gl, u32 window_changes, u32 argument);
// Evaluates all state anew.
void tka_hxr_sync_attrs(gl_context* gl);

void tka_hxr_update_win_bounds(gl_context* gl, u32 window_changes, u32);

void tka_hxr_flush(gl_context* gl);
void tka_hxr_finish(gl_context* gl);
// Whether a fragment has passed since the last call.
u32 tka_hxr_occlusion_test_result(gl_context* gl);

}  // namespace hxr
