// The brackets around a primitive at each render level, and around a display list. From a begin that keeps its
// primitive to the end, the drawable is locked and floating-point traps are off.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// The geometry engine: host buffers, immediate mode, vertex arrays.
void tka_hxr_begin(gl_context* gl, u32 mode);
void tka_hxr_begin_imm(gl_context* gl, u32 mode);
void tka_hxr_begin_va(gl_context* gl, u32 mode);
void tka_hxr_end(gl_context* gl);
void tka_hxr_end_imm(gl_context* gl);
void tka_hxr_end_va(gl_context* gl);

// The device's rasterizer.
void tka_hxr_begin_dc_buf(gl_context* gl, u32 mode);
void tka_hxr_begin_dc_imm(gl_context* gl, u32 mode);
void tka_hxr_end_dc(gl_context* gl);

// The host's rasterizer, which ends with tka_hxr_end_dc or, in immediate mode, tka_hxr_end_imm.
void tka_hxr_begin_sr_buf(gl_context* gl, u32 mode);
void tka_hxr_begin_sr_imm(gl_context* gl, u32 mode);

void tka_hxr_call_list_begin(gl_context* gl);
void tka_hxr_call_list_end(gl_context* gl);

}  // namespace hxr
