// Arithmetic that the library exports for others. The pipeline's own inverses come from the host.
#pragma once

#include "hxr/types.h"

namespace hxr {

// These return 1, or 0 with `out` untouched for a matrix that is singular or not finite. Either storage order will do.
HXR_EXPORT u32 tka_hxr_invert_matrixf(const f32 in[16], f32 out[16]);
HXR_EXPORT u32 tka_hxr_invert_matrixd(const f64 in[16], f64 out[16]);

// Replaces the row-major `a` by its LU factors, and records the row that was the pivot of each column. Returns 1 or 0
// likewise.
HXR_EXPORT u32 tka_hxr_lu_decomposition(f64 a[16], u32 pivots[4]);
// The inverse of the matrix that was so decomposed.
HXR_EXPORT void tka_hxr_lu_backsubstitution(const f64 lu[16], const u32 pivots[4], f64 out[16]);

// The direction, colour and spec_power formats of device/formats.h.
HXR_EXPORT u32 convert_to_fixed_xyz(f32 x);
HXR_EXPORT u32 convert_to_fixed_rgb(f32 x);
HXR_EXPORT u32 convert_to_spec_power(f32 x);

}  // namespace hxr
