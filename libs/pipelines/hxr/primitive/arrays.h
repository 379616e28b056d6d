// The application's vertex arrays on their way to the geometry engine.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

void tka_hxr_process_draw_arrays(gl_context* gl, const vertex_array_state* arrays, s32 first, s32 count);
void tka_hxr_process_multi_draw_arrays(gl_context* gl, const vertex_array_state* arrays, const s32* firsts,
                                       const s32* counts, s32 primcount);
void tka_hxr_process_draw_elements(gl_context* gl, u32 mode, s32 count, u32 type, const void* indices);
// `count` elements from `first` on are rows of `width`, and each two neighbouring rows a strip.
void tka_hxr_process_draw_mesh_arrays(gl_context* gl, u32 mode, s32 first, s32 count, s32 width);

// Chooses `array_func` for the current mode, and loads `fco` if that parser streams.
void tka_hxr_array_changed(gl_context* gl);

// Element by element.
array_parser tka_hxr_parse_arrays;
elements_parser tka_hxr_parse_elements;

// The array hook of GL_LINE_LOOP.
array_parser tka_hxr_output_lloop_array;

}  // namespace hxr
