// The frame buffer: the one part of the device that all mappings share.
#pragma once

#include <mutex>

#include "standin/geometry/rectangles.h"

namespace hxr::standin {

enum class color_buffer { a, b };
enum class stereo_eye { left, right };

// Starts as zeros. Coordinates must lie on the screen. Hold the lock while another thread may be drawing.
class screen {
 public:
  screen();
  screen(const screen&) = delete;
  screen& operator=(const screen&) = delete;
  ~screen();

  // 0x00BBGGRR. A device without stereo has only the left eye.
  u32& color(color_buffer buffer, s32 x, s32 y, stereo_eye eye = stereo_eye::left);
  // The stencil over 28 bits of depth.
  u32& depth_stencil(s32 x, s32 y);
  // Window IDs and the overlay.
  u8& x_plane(s32 x, s32 y);

  // For the window system: takes the lock itself, and leaves out what is off the screen.
  void paint_x_plane(const clip_rect& rect, u8 value, u8 mask = 0xff);

  [[nodiscard]] std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }

 private:
  struct planes;

  planes* planes_;
  std::mutex mutex_;
};

}  // namespace hxr::standin
