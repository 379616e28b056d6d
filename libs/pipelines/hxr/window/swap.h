// Which buffer of a window is displayed. A swap copies no pixels: it rewrites the window's lookup-table entry.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

void tka_hxr_update_wlut_entry(dp_info* dp, drawable_info* window);
void tka_hxr_swap_buffers(gl_drawable* drawable, gl_context* gl_or_null);

}  // namespace hxr
