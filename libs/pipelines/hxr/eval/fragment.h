// The per-fragment operations, as registers of the pixel processor.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

void tka_hxr_eval_alpha(gl_context* gl);
void tka_hxr_eval_global_alpha(gl_context* gl);

void tka_hxr_eval_blend(gl_context* gl);
void tka_hxr_eval_blend_colors(gl_context* gl);  // these registers carry the fog colour
void tka_hxr_eval_logic_op(gl_context* gl);
void tka_hxr_eval_dither(gl_context* gl);

void tka_hxr_eval_depth_test(gl_context* gl);
void tka_hxr_eval_depth_func(gl_context* gl);
void tka_hxr_eval_depth_mask(gl_context* gl);
void tka_hxr_eval_occlusion_test(gl_context* gl);

void tka_hxr_eval_stencil_enable(gl_context* gl);
void tka_hxr_eval_stencil_params(gl_context* gl);
void tka_hxr_eval_stencil_func(gl_context* gl);
void tka_hxr_eval_stencil_op(gl_context* gl);
void tka_hxr_eval_stencil_mask(gl_context* gl);
// Stores `value` into stcntl and leaves the register's image alone.
void tka_hxr_stcntl_write(gl_context* gl, const void*, u32 value);

void tka_hxr_eval_color_mask(gl_context* gl);
void tka_hxr_eval_index_mask(gl_context* gl);

// These only keep the words that the next clear fills with.
void tka_hxr_eval_clear_color(gl_context* gl);
void tka_hxr_eval_clear_index(gl_context* gl);
void tka_hxr_eval_clear_depth(gl_context* gl);
void tka_hxr_eval_clear_stencil(gl_context* gl);

}  // namespace hxr
