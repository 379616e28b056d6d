// Which buffers and eyes a context draws and reads, as fields of FBC.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

void tka_hxr_eval_draw_buffer(gl_context* gl);
void tka_hxr_eval_read_buffer(gl_context* gl);

// Sends FBC with the channels and write enables of the buffers being drawn.
void tka_hxr_eval_buffers(gl_context* gl);

// Points frame-buffer loads, and `read_base`, at GL_COLOR, GL_DEPTH, GL_STENCIL, GL_RED, GL_GREEN or GL_BLUE of the
// read buffer, and waits until they are safe. FBC no longer holds its image afterwards.
void tka_hxr_set_fb_read_base(gl_context* gl, u32 kind, bool use_read_drawable);
// The same for the host's rasterizer, which reads and writes the eye being drawn.
void tka_hxr_set_read_buffer_for_sr(gl_context* gl);

HXR_EXPORT u32 tka_hxr_get_read_buffer(const drawable_info* window, const ctx_info* ci);   // FBC's read select
HXR_EXPORT u32 tka_hxr_get_write_buffer(const drawable_info* window, const ctx_info* ci);  // its colour write enables

}  // namespace hxr
