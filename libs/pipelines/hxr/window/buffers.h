// Where the buffers of a window lie on the device, and what is negotiated with the window system to get them.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

void tka_hxr_init_mpg_info(dp_info* dp, drawable_info* window);
void tka_hxr_alloc_unique_wid(gl_drawable* drawable, dp_info* dp, drawable_info* window);
// Describes the front buffer to the host, and the back buffer, which without a window ID is the same one.
void set_up_color_buffers(dp_info* dp, drawable_info* window);
void tka_hxr_alloc_back_buffer(dp_info* dp, drawable_info* window);
void tka_hxr_alloc_zbuffer(dp_info* dp, drawable_info* window);
void tka_hxr_alloc_stencil_buffer(dp_info* dp, drawable_info* window);
void tka_hxr_free_stencil_buffer(drawable_info* window);

// Reads again whether the window may be clipped by its ID and, for a context, its overlay emulation.
void tka_hxr_update_devinfo(gl_context* gl_or_null, dp_info* dp, drawable_info* window);

u32 tka_hxr_get_transparent_index(gl_drawable* drawable, gl_drawable* other_or_null, u32* result);

}  // namespace hxr
