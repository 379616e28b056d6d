// What the tests of the pixel path share. The default window lies at (101, 57) and is 256 x 192.
#pragma once

#include <span>

#include "tests/support/fixture.h"

namespace hxr::test {

using bytes = std::vector<u8>;

inline constexpr u32 PPC = 0x1000080, FBC = 0x1000095, ROP = 0x1000096, FBCMP = 0x1000097, ALPHA = 0x1000086,
                     STCNTL = 0x10000cf, FG_COLOR = 0x1000082, CONST_COLOR = 0x1000882, STENCIL_REF = 0x1000884,
                     CONST_Z = 0x1000885, DRAW_OP = 0x10008c0;

inline const rig_options index_window{.window = {.planes = window_planes::color_index}};
inline const rig_options stereo_window{.board = {.stereo = true}, .window = {.stereo = true}};

// An emulated overlay whose transparent index is 7, with the substitute 200.
inline rig_options emulated_overlay() {
  return {.window = {.planes = window_planes::overlay, .double_buffered = false, .adjust_device_info = [](auto& info) {
                       info.transparency = xnp_transparency::emulated_overlay;
                       info.sov_transparent = 7;
                       info.sov_substitute = 200;
                     }}};
}

// No two neighbours alike, whichever way they are taken.
inline bytes noise(usize count, u32 seed = 1) {
  bytes result(count);
  for (u8& byte : result) byte = static_cast<u8>((seed = seed * 1664525 + 1013904223) >> 24);
  return result;
}

inline bool contains(std::span<const window_rect> rects, s32 x, s32 y) {
  for (const window_rect& r : rects) {
    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
  }
  return false;
}

struct pixel_test : bare_test {
  void SetUp() override { start(); }

  // With rows that have no padding.
  void start(const rig_options& options = {}) {
    rig::start(options);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  }

  // The screen position of a window pixel, and what it holds in the planes that the rig does not show.
  s32 screen_x(s32 x) { return window->system.box().x + x; }
  s32 screen_y(s32 y) { return window->system.box().y + window->system.box().height - 1 - y; }
  u8& x_plane_at(s32 x, s32 y) { return hardware->pixels.x_plane(screen_x(x), screen_y(y)); }
  u32& right_eye_at(s32 x, s32 y) {
    return hardware->pixels.color(standin::color_buffer::b, screen_x(x), screen_y(y), standin::stereo_eye::right);
  }

  // Gives each pixel of a corner of the window a colour of its own.
  static u32 pattern(s32 x, s32 y, bool front = false) {
    return (static_cast<u32>(x * 7 + y * 29 + (front ? 100 : 1)) & 0xff) | static_cast<u32>(x << 8 | y << 16);
  }
  void paint_pattern(s32 width, s32 height) {
    for (s32 y = 0; y < height; ++y)
      for (s32 x = 0; x < width; ++x)
        for (const bool front : {false, true}) color_at(x, y, front) = pattern(x, y, front);
  }

  // Stops at the first pixel of the corner for which `actual(x, y)` is not `expected(x, y)`.
  template <class Actual, class Expected>
  static void expect_pixels(s32 width, s32 height, Actual actual, Expected expected) {
    for (s32 y = 0; y < height; ++y)
      for (s32 x = 0; x < width; ++x) ASSERT_EQ(u32{actual(x, y)}, u32{expected(x, y)}) << "at " << x << ", " << y;
  }
  template <class Expected>
  void expect_colors(s32 width, s32 height, Expected expected, bool front = false) {
    expect_pixels(
        width, height, [&](s32 x, s32 y) { return color_at(x, y, front); }, expected);
  }

  // The accesses to the frame buffer since the last take.
  usize take_row_count() {
    using kind = bus_event::kind;
    return static_cast<usize>(std::ranges::count_if(take_accesses(device()), [](const bus_event& access) {
      return access.what == kind::row_store || access.what == kind::row_load;
    }));
  }

  // The registers that an operation borrows must be found again by the next primitive.
  void expect_images_restored() {
    EXPECT_EQ(device().value_of(reg::FBC), ci->shadow_regs.fbc);
    EXPECT_EQ(device().value_of(reg::FBCMP), ci->shadow_regs.fbcmp);
    EXPECT_EQ(device().value_of(reg::stcntl), ci->shadow_regs.stcntl);
    EXPECT_EQ(device().value_of(reg::alpha_test), ci->shadow_regs.alpha_test);
  }
};

}  // namespace hxr::test
