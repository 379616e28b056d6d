// The host's side of a window or pixmap.
#pragma once

#include "standin/host/device.h"
#include "standin/host/pixels.h"

namespace hxr::standin {

class host_window : public gl_drawable {
 public:
  explicit host_window(host_device& device, const window_options& options = {});
  host_window(const host_window&) = delete;
  host_window& operator=(const host_window&) = delete;
  ~host_window();

  static host_window& of(gl_drawable* drawable) { return *static_cast<host_window*>(drawable); }

  void set_visible(const std::vector<window_rect>& rects) { system.set_visible(rects); }
  bool emulates_overlay() const { return system.device_info.transparency == xnp_transparency::emulated_overlay; }

  void swap_buffers();
  bool is_rgba() const { return planes == window_planes::true_color; }

  // Takes over what the window system has changed, and notes that the context with this entry has seen it.
  void catch_up(u32 entry);

  const window_planes planes;
  system_window system;
  window_pixel_state pixels;

 private:
  void tell_context(u32 entry);

  gl_visual visual_;
  std::vector<clip_rect> rects_;
  u32 system_serial_ = 0;
  bool resized_ = false;
  std::array<drawable_change_entry, max_contexts + 1> entries_{};  // the first is for locks without a context
};

}  // namespace hxr::standin
