// Which pixel operations the pipeline does itself.
#pragma once

#include "hxr/gl_context.h"

namespace hxr {

// render_level::engine when the pipeline can do the operation under the present state, else render_level::host.
render_level choose_raster_level(const gl_context* gl, raster_op_code op, u32 format, u32 type);

inline bool reads_pixmap(const gl_context* gl) {
  return gl->read_drawable != nullptr && gl->read_drawable->not_window != 0;
}

}  // namespace hxr
