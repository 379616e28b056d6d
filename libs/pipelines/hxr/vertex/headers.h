// The words that open a primitive, and the writers that put a header before each vertex.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// A mode's hdr_func.
void tka_hxr_output_points_hdr(gl_context* gl);
void tka_hxr_output_line_hdr(gl_context* gl);
void tka_hxr_output_tri_strip_hdr(gl_context* gl);
void tka_hxr_output_hollow_tri_strip_hdr(gl_context* gl);

void tka_hxr_output_xhr(gl_context* gl, u32 header);

// `v` may have any alignment. The _lpat forms restart the line stipple before a vertex that starts a segment.
void tka_hxr_output_vertex2fv_flag(gl_context* gl, const void* v, u32 header);
void tka_hxr_output_vertex3fv_flag(gl_context* gl, const void* v, u32 header);
void tka_hxr_output_vertex2fv_flag_lpat(gl_context* gl, const void* v, u32 header);
void tka_hxr_output_vertex3fv_flag_lpat(gl_context* gl, const void* v, u32 header);
void tka_hxr_output_evalcoord1fv_flag(gl_context* gl, const f32* u, u32 header);
void tka_hxr_output_evalcoord2fv_flag(gl_context* gl, const f32* uv, u32 header);

// Loads the rows of an enabled pattern.
void tka_hxr_output_area_pattern(gl_context* gl, const stipple_pattern* pattern);

}  // namespace hxr
