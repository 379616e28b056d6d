// The stores that open a textured batch.
#pragma once

#include "texture/records.h"

namespace hxr {

// Puts the device into textured drawing, and gives the resident `tex` the format codes of its loads. Overwrites
// prim_attr and prim_code.
void output_header(gl_context* gl, ctx_info& ci, tex_private& tex);

}  // namespace hxr
