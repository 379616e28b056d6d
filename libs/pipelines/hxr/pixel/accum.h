// The accumulation buffer. The device has none: the host keeps it in memory and does the arithmetic.
#pragma once

#include "hxr/gl_context.h"

namespace hxr {

// Makes sure that the draw drawable has one. A failure is reported as GL_OUT_OF_MEMORY.
bool tka_hxr_accum_buf_alloc(gl_context* gl);
void tka_hxr_accum_buf_free(drawable_info* window);

void tka_hxr_accum(gl_context* gl, u32 op, f32 value);

}  // namespace hxr
