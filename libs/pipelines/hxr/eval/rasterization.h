// How points, lines and polygons are drawn, and whether the device can draw them so.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// Every class.
void tka_hxr_eval_shade_model(gl_context* gl);
void tka_hxr_eval_render_mode(gl_context* gl);
void tka_hxr_eval_map_vertex4(gl_context* gl);

void tka_hxr_eval_point_size(gl_context* gl);
void tka_hxr_eval_point_smooth(gl_context* gl);
void tka_hxr_eval_point_parameters(gl_context* gl);
void tka_hxr_eval_point_shape(gl_context* gl);

void tka_hxr_eval_line_width(gl_context* gl);
void tka_hxr_eval_line_smooth(gl_context* gl);
void tka_hxr_eval_line_pattern(gl_context* gl);

void tka_hxr_eval_polygon_mode(gl_context* gl);
void tka_hxr_eval_cull_face(gl_context* gl);
void tka_hxr_eval_front_face(gl_context* gl);
// Whether the two faces need a pass each.
HXR_EXPORT void tka_hxr_eval_surf_2pass(gl_context* gl);

// With `units_given` 0 the offset comes from the host's figure in window depth. The enable keeps the last choice.
void tka_hxr_eval_polygon_offset(gl_context* gl, u32 units_given);
void tka_hxr_eval_polygon_offset_enable(gl_context* gl);

void tka_hxr_eval_polygon_stipple(gl_context* gl);
void tka_hxr_eval_area_pattern(gl_context* gl);  // the stipple's enable, or the window has moved
void tka_hxr_eval_polygon_smooth(gl_context* gl);

}  // namespace hxr
