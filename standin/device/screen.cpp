/*
 * Keeps the colour, depth, stencil and x planes in one anonymous memory mapping. The accessors
 * hand out references into it and take no lock, while `paint_x_plane` locks for itself.
 */
#include "standin/device/screen.h"

#include <sys/mman.h>

#include <array>
#include <new>

namespace hxr::standin {

struct screen::planes {
  template <class T>
  using plane = std::array<std::array<T, screen_size>, screen_size>;

  std::array<std::array<plane<u32>, 2>, 2> color;  // by eye, then by buffer
  plane<u32> depth_stencil;
  plane<u8> x;
};

// Fresh pages are zero and cost nothing until they are touched, which keeps a device cheap to make.
screen::screen() {
  void* memory =
      mmap(nullptr, sizeof(planes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  // `mmap` reports failure by this value, not by null.
  if (memory == MAP_FAILED) throw std::bad_alloc();
  planes_ = static_cast<planes*>(memory);
}

screen::~screen() { munmap(planes_, sizeof(planes)); }

u32& screen::color(color_buffer buffer, s32 x, s32 y, stereo_eye eye) {
  // `at` checks both indices; a negative coordinate turns into a huge one and throws.
  return planes_->color[static_cast<usize>(eye)][static_cast<usize>(buffer)].at(y).at(x);
}

u32& screen::depth_stencil(s32 x, s32 y) { return planes_->depth_stencil.at(y).at(x); }
u8& screen::x_plane(s32 x, s32 y) { return planes_->x.at(y).at(x); }

void screen::paint_x_plane(const clip_rect& rect, u8 value, u8 mask) {
  // The mutex is not recursive, so the caller must not hold the lock already.
  const auto held = lock();
  const clip_rect part = intersection(rect, whole_screen);
  // Both edges of the rectangle are included.
  for (s32 y = part.y0; y <= part.y1; ++y) {
    for (s32 x = part.x0; x <= part.x1; ++x) x_plane(x, y) = static_cast<u8>((x_plane(x, y) & ~mask) | (value & mask));
  }
}

}  // namespace hxr::standin
