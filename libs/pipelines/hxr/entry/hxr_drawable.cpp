/*
 * Gives a window its record when the host creates it and releases what the record holds when the
 * window goes. Creation takes the ids first, then allocates the buffers its visual asks for, then
 * refreshes the device information under the lock, and last installs the destroy and swap
 * procedures. Destruction frees buffers and ends the grabs only under XNP and for a drawable that
 * is not shared.
 */
#include "entry/lifecycle.h"
#include "pixel/accum.h"
#include "window/buffers.h"
#include "window/lock.h"
#include "window/swap.h"

namespace hxr {

// Without memory the window gets no record, and no context can be made current on it.
u32 tka_hxr_create_drawable(gl_drawable* drawable) {
  if (drawable->not_window != 0) return 0;
  drawable_info* window = drawable->drawable_info_ptr = make_owned<drawable_info>().release();
  if (window == nullptr) return 0;

  const gl_visual& visual = *drawable->visual;
  dp_info* dp = drawable->drawable_device->dp_info;
  window->dp = dp;
  window->drawable = drawable;
  window->clips = &drawable->own_clips;
  // Depths 24 and 32 count as RGBA; any other, such as 8, does not.
  window->rgba_visual = visual.depth == 24 || visual.depth == 32;
  window->xnp_handle = drawable->xnp_lock_rec;
  window->xnp_display = xnp_draw_display(window->xnp_handle);
  window->xnp_id = xnp_draw_id(window->xnp_handle);

  tka_hxr_init_mpg_info(dp, window);
  if (visual.double_buffered != 0) tka_hxr_alloc_unique_wid(drawable, dp, window);
  set_up_color_buffers(dp, window);
  if (visual.depth_bits != 0) tka_hxr_alloc_zbuffer(dp, window);
  if (visual.stencil_bits != 0) tka_hxr_alloc_stencil_buffer(dp, window);
  window->stereo = visual.stereo != 0;
  if (window->stereo) XXnpDrawGrabStereo(window->xnp_display, window->xnp_id, 1);
  {
    const drawable_lock lock(drawable);
    tka_hxr_update_devinfo(nullptr, dp, window);
  }
  tka_hxr_update_wlut_entry(dp, window);

  drawable->destroy_proc = tka_hxr_destroy_drawable;
  drawable->swap_proc = tka_hxr_swap_buffers;
  drawable->transparent_index_proc = tka_hxr_get_transparent_index;
  return 0;
}

void tka_hxr_destroy_drawable(gl_drawable* drawable) {
  if (drawable->drawable_info_ptr == nullptr || drawable->not_window != 0) return;
  // Owns the record from here on, so it is deleted on return whichever branch runs. The drawable's
  // pointer to it is cleared before that.
  const owned<drawable_info> window(drawable->drawable_info_ptr);
  if (window->dp->use_xnp && drawable->shared == 0) {
    tka_hxr_accum_buf_free(window.get());
    tka_hxr_free_stencil_buffer(window.get());
    if (window->has_wid) XXnpGrabWids(window->xnp_display, window->xnp_id, 0);
    if (window->stereo) XXnpDrawGrabStereo(window->xnp_display, window->xnp_id, 0);
  }
  drawable->drawable_info_ptr = nullptr;
}

}  // namespace hxr
