// The vector toward a local viewer, which the engine takes to be linear in the position on the screen.
#pragma once

#include "hxr/types.h"

namespace hxr {

// Fits (kx x + bx, ky y + by, s) over the window from (x0, y0) to (x1, y1), with x and y in units of 1024 pixels, and
// gives kx, ky, bx, by and s in the direction format. Returns 0 when the vector gets too short at a corner for the
// engine to normalise. `eye` is left divided by its w.
u32 hxr_calc_dc_to_eye_vec(const f32 clip_to_eye[16], s32 x0, s32 y0, s32 x1, s32 y1, f32 eye[4], u32 out[5],
                           s32 negate);

// The column vector `v` multiplied by the column-major `m`.
void vec_x_mat(const f32 v[4], const f32 m[16], f32 out[4]);

// Each divides by the last component.
HXR_EXPORT void normalize_4(f32 v[4]);
HXR_EXPORT void normalize_3(f32 v[3]);

// Raises `*max` to the length of a fitted vector at (x, y).
HXR_EXPORT void vec_len(f32 kx, f32 ky, f32 x, f32 y, f32 bx, f32 by, f32 s, f32* max);
// Raises `*max_abs` to the largest term of its x and y, and lowers `*min_length` to its length.
HXR_EXPORT void vec_range(f32 kx, f32 ky, f32 x, f32 y, f32 bx, f32 by, f32 s, f32* max_abs, f32* min_length);

}  // namespace hxr
