/*
 * Shows a window's back buffer by exchanging its two buffer indices and posting a lookup-table
 * entry built from the new front. A window that uses xnp has its display, read and write buffers
 * set as well, under the drawable lock.
 */
#include "state/threads.h"
#include "window/buffer_select.h"
#include "window/lock.h"
#include "window/swap.h"

namespace hxr {

void tka_hxr_update_wlut_entry(dp_info* dp, drawable_info* window) {
  constexpr u32 plain_wid_mask = 0x1f;

  thr_info* entry = tka_hxr_get_thr_info(dp);
  if (entry == nullptr || !window->has_wid || dp->no_wlut) return;
  // Everything drawn so far must reach the buffer before it is shown.
  fifo_of(*entry).idle_wait();

  // The window id is cut down with the window's own mask on a device that masks ids, and with the
  // plain one elsewhere.
  const wlut_item item{.kind = wlut_item::window_entry,
                       .wid = window->wid & (dp->masks_wids() ? window->wid_mask : plain_wid_mask),
                       .attr = window->front().wlut_attr,
                       .source = window->front().wlut_source};
  wlut_post post{.flags = dp->no_vblank ? wlut_post::at_once : 0, .count = 1, .items = &item};
  bus::control(entry->fd, device_request::wlut_post, &post);
}

void tka_hxr_swap_buffers(gl_drawable* drawable, gl_context* gl) {
  drawable_info* window = drawable->drawable_info_ptr;
  // Equal indices leave nothing to exchange, and without a window id there is no entry to rewrite.
  if (window->front_mpg == window->back_mpg || !window->has_wid) return;
  // Must come before the update, which reads the attributes of the front buffer.
  std::swap(window->front_mpg, window->back_mpg);

  if (window->dp->use_xnp) {
    const drawable_lock lock(drawable, gl != nullptr ? gl->drawable_entry : 0);
    tka_hxr_update_wlut_entry(window->dp, window);
    xnp_draw_db_display(window->xnp_handle, window->front_mpg, 0, 0);
    xnp_draw_db_read(window->xnp_handle, window->front_mpg, 0, 0);
    xnp_draw_db_write(window->xnp_handle, window->front_mpg, 0, 0);
  } else {
    tka_hxr_update_wlut_entry(window->dp, window);
  }

  // The context's buffer choice was made with the old indices, so it is worked out again, after
  // the lock is released.
  if (gl != nullptr && is_usable(gl)) tka_hxr_eval_buffers(gl);
}

}  // namespace hxr
