// The window system: where windows lie, how much of them shows, their window IDs and their grabs. It does not stack
// windows; whoever owns one says what covers it.
#pragma once

#include <bitset>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "standin/device/screen.h"

namespace hxr {

struct xnp_connection {};

namespace standin {

enum class window_planes { true_color, color_index, overlay };

struct window_options {
  screen_box box{101, 57, 256, 192};
  window_planes planes = window_planes::true_color;
  bool double_buffered = true;
  bool stereo = false;
  u32 depth_bits = 28;
  u32 stencil_bits = 4;
  u32 transparent_index = 0;
  bool pixmap = false;

  // How the window system answers.
  s16 wids_granted = 1;  // 0 refuses the grab
  bool grants_back_buffer = true;
  std::function<void(xnp_device_info&)> adjust_device_info{};
};

class system_window;

class window_system : public xnp_connection {
 public:
  // Windows share ID 0 until they grab one, of which `first_wid` is the first.
  static constexpr u32 covering_wid = 1, first_wid = 2, wid_count = 16;

  // Without a screen, window IDs are granted but not painted.
  explicit window_system(screen* x_plane) : x_plane_(x_plane) {}

  system_window* find(u32 id);

 private:
  friend class system_window;

  screen* x_plane_;
  std::mutex mutex_;
  std::bitset<wid_count> taken_wids_;
  std::vector<system_window*> windows_;  // by id, from 1; null once closed
};

class system_window : public xnp_drawable {
 public:
  system_window(window_system& system, const window_options& options);
  system_window(const system_window&) = delete;
  system_window& operator=(const system_window&) = delete;
  ~system_window();

  // Each of these reaches the host and the pipeline at the next drawable lock.
  void set_visible(std::span<const window_rect> rects);
  void set_visible_on_screen(std::span<const clip_rect> rects);  // taken as they are, however wild
  void move(const screen_box& box);                              // all of it that is on the screen then shows
  void touch() { ++serial_; }                                    // after a change of `device_info`

  bool grab_wid(bool grab);

  window_system& system() const { return system_; }
  u32 id() const { return id_; }
  const screen_box& box() const { return box_; }
  const std::vector<clip_rect>& visible() const { return visible_; }
  const xnp_wid_info& wids() const { return wids_; }
  bool grants_back_buffer() const { return grants_back_buffer_; }
  bool locked() const { return lock_depth != 0 || lock_word_ != 0; }

  xnp_device_info device_info{};
  bool withholds_device_info = false;
  u32 displayed_buffer = 0;

 private:
  void paint_wid(const clip_rect& rect, u32 wid) const;
  void paint_wids() const;

  window_system& system_;
  u32 id_ = 0;
  screen_box box_{};
  std::vector<clip_rect> visible_;
  s16 wids_granted_;
  bool grants_back_buffer_;
  bool has_wid_plane_;
  xnp_wid_info wids_{};
  u32 serial_ = 0;
  u32 lock_word_ = 0;
};

}  // namespace standin
}  // namespace hxr
