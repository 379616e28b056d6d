// The choice of the renderers through which the host draws in device coordinates.
#pragma once

#include "hxr/dc_output.h"

namespace hxr {

// Hands the host the table and the batch size that suit the state and the primitive mode, and returns that table.
// Leaves the kind of its colour in the current class's `flat_color` and the context's `dc_smooth_family`. The renderers
// store packed colours into const_color, so every level-1 begin has to set `fg_color_borrowed`.
const dc_output_table* tka_jvr_recompute_dc_output(gl_context* gl, u32 mode);

// Makes the rasterizer draw points, lines or triangles, as the polygon mode of `face` says.
void tka_jvr_face_output(gl_context* gl, u32 face);

}  // namespace hxr
