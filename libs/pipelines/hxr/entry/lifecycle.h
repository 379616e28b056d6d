// The lives of devices, contexts and windows. tka_dp_init leads to the first four, and they to the rest.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

u32 tka_hxr_device_init(u32, const char* path, u32 thread_count, u32, u32 format, s32 extra, gl_device_desc* desc,
                        dp_info** result);
u32 tka_hxr_create_context(gl_context* gl);
u32 tka_hxr_create_drawable(gl_drawable* drawable);
void tka_hxr_free_dp_info(gl_device* device);

// The pipeline keeps no state that the host would have to save.
HXR_EXPORT u32 tka_hxr_get_state_count();

// Null when there is no memory. That context, like one that found no mapping, can be destroyed but not made current.
ctx_info* tka_hxr_init_context(gl_context* gl);
void tka_hxr_context_destroy(gl_context* gl);
void tka_hxr_get_device_maximums(gl_context* gl, device_limits* limits);

void tka_hxr_destroy_drawable(gl_drawable* drawable);

}  // namespace hxr
