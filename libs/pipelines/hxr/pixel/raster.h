// The bracket around every pixel operation. It chooses between the device and the host, locks the drawables and loads
// the registers, so that the operations themselves do none of this.
#pragma once

#include "hxr/gl_context.h"

namespace hxr {

// A copy passes GL_COLOR, GL_DEPTH or GL_STENCIL as its type.
void tka_hxr_raster_begin(gl_context* gl, raster_op_code op, u32 format, u32 type);
void tka_hxr_raster_end(gl_context* gl, raster_op_code op);

// For the host's own copy, when it needs the colour read buffer selected.
void tka_hxr_copypixel_sr_callback(gl_context* gl);

// The raster position is the host's affair: these do nothing.
void tka_hxr_raster_pos_begin(gl_context* gl);
void tka_hxr_raster_pos_end(gl_context* gl);
void tka_hxr_raster_pos(gl_context* gl);
HXR_EXPORT void tka_jvr_raspos_begin(gl_context* gl);
HXR_EXPORT void tka_jvr_raspos_end(gl_context* gl);
HXR_EXPORT void tka_jvr_raspos(gl_context* gl);

}  // namespace hxr
