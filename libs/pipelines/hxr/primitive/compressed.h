// Compressed geometry, which the device's decompression unit takes as it is.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// Leaves the drawable locked and a function in the `cg_draw` slot or, when the device cannot draw the stream, neither.
// The last two arguments are for tkaDrdQcToCc.
void tka_hxr_cg_begin(gl_context* gl, u32 kind, u32 prim_class, u32 flags, u32, const void* host_a, const void* host_b);
void tka_hxr_cg_draw(gl_context* gl, u32 nbytes, const u8* data);
void tka_hxr_cg_draw_2pass(gl_context* gl, u32 nbytes, const u8* data);
void tka_hxr_cg_end(gl_context* gl);

const char* tka_hxr_cg_get_version(gl_context* gl);

}  // namespace hxr
