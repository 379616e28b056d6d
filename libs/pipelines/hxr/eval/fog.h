// Fog, as the pixel processor's table of the fog factor over depth.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

void tka_hxr_eval_fog_enable(gl_context* gl);
void tka_hxr_eval_fog_params(gl_context* gl, u32 name);

// The deferred step: fits the table to the fog function and the projection, and loads it.
void tka_hxr_eval_fog(gl_context* gl);

// Clamps the five factors `f` and depths `z` to [0, 1] where they lie, and makes `fog_regs` of them.
void tka_hxr_set_fog_vars(ctx_info* ci, f32 f[fog_points], f32 z[fog_points]);
HXR_EXPORT void tka_hxr_output_fog_params(gl_context* gl);

}  // namespace hxr
