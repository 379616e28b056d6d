// Fitting OpenGL's fog, a function of the distance from the eye, with five points over device depth.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// Each fills `f` with fog factors and `z` with the depths at which they hold, neither yet clamped.
void fit_fog(gl_context* gl, f32 f[fog_points], f32 z[fog_points]);  // for the current mode and projection
void tka_hxr_linear_ortho_fog(gl_context* gl, f32 f[fog_points], f32 z[fog_points]);
void tka_hxr_exp2_perspective_fog(gl_context* gl, f32 f[fog_points], f32 z[fog_points]);

}  // namespace hxr
