/*
 * Ties a window of the window system to the drawable record that the pipeline reads. The
 * constructor fills the record and registers it with the device. After that the window system only
 * raises a serial, and `revalidate` leads through `catch_up`, which copies the new box and
 * rectangles, to the context that draws here.
 */
#include "standin/host/window.h"

#include <utility>

#include "standin/host/context.h"

namespace hxr::standin {
namespace {

gl_visual visual_for(const window_options& options) {
  return {.double_buffered = options.double_buffered,
          .stereo = options.stereo,
          .depth = options.planes == window_planes::true_color ? 24U : 8U,
          .stencil_bits = options.stencil_bits,
          .depth_bits = options.depth_bits,
          .transparent_index = options.transparent_index};
}

}  // namespace

host_window::host_window(host_device& device, const window_options& options)
    : gl_drawable{}, planes(options.planes), system(device.windows, options), visual_(visual_for(options)) {
  has_entries = 1;
  entries = entries_.data();
  not_window = options.pixmap ? 1 : 0;
  xnp_lock_rec = options.pixmap ? nullptr : &system;
  visual = &visual_;
  drawable_device = &device;
  revalidate = [](gl_drawable* drawable, u32 entry) { of(drawable).tell_context(entry); };
  // The window's own constructor has moved its serial to 1, against 0 here, so this call fills in
  // box and clips before the device gets the record.
  catch_up(0);
  device.create_drawable(this);
}

host_window::~host_window() {
  if (destroy_proc != nullptr) destroy_proc(this);
}

void host_window::swap_buffers() {
  host_context* gl = current_context();
  if (swap_proc != nullptr) swap_proc(this, gl != nullptr && gl->draw_drawable == this ? gl : nullptr);
}

void host_window::catch_up(u32 entry) {
  if (std::exchange(system_serial_, *system.clip_serial_ptr) != *system.clip_serial_ptr) {
    const screen_box& box = system.box();
    // The first take-over, at serial 0, is no resize. The flag is ORed so that a later change
    // without one does not erase it.
    resized_ |= change_serial != 0 && (box.width != win_rect.width || box.height != win_rect.height);
    win_rect = box;
    rects_ = system.visible();
    // Points into `rects_`, so it must be set again after each assignment there.
    own_clips = {static_cast<s32>(rects_.size()), 0, rects_.data()};
    ++change_serial;
  }
  entries_.at(entry).seen_serial = change_serial;
}

void host_window::tell_context(u32 entry) {
  catch_up(entry);
  host_context* gl = entry != 0 ? static_cast<host_device*>(drawable_device)->context_at(entry - 1) : nullptr;
  // Leaving before the exchange below keeps a resize pending until a context that draws here comes
  // by.
  if (gl == nullptr || gl->draw_drawable != this) return;
  gl->update_clip_list();
  const u32 size = std::exchange(resized_, false) ? window_change::size : 0;
  gl->dp_procs.update_win_bounds(gl, window_change::system_state | size, 0);
}

}  // namespace hxr::standin
