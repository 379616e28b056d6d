#include <cstring>
#include <vector>

#include "bench/harness.h"
#include "device/fields.h"
#include "device/layout.h"
#include "hxr/host_imaging.h"

namespace hxr::bench {
namespace {

constexpr s32 side = 1024;
constexpr s32 row_bytes = 4 * side;
constexpr s32 pitch = fb_pixel_view.row_bytes();

// A window of that size, and an image with room for four bytes a pixel.
struct image_rig : plain_memory_rig {
  image_rig() : plain_memory_rig({.box = {0, 0, side, side}}) { glWindowPos2i(0, 0); }

  u8* screen_row(s32 y) const { return base + fb_pixel_view.offset + fb_pixel_view.offset_of(0, y); }
  u8* image_row(s32 y) { return &image[static_cast<usize>(y * row_bytes)]; }

  void copy_to_screen() {
    for (s32 y = 0; y < side; ++y) copy(screen_row(side - 1 - y), image_row(y));
  }
  void copy_from_screen() {
    for (s32 y = 0; y < side; ++y) copy(image_row(side - 1 - y), screen_row(y));
  }

  // The library's own memcpy: for a size that it knows, the compiler would put in a slower one.
  static void copy(u8* to, const u8* from) {
    usize bytes = row_bytes;
    benchmark::DoNotOptimize(bytes);
    std::memcpy(to, from, bytes);
    benchmark::ClobberMemory();
  }

  std::vector<u8> image = std::vector<u8>(usize{side} * row_bytes, 0x5a);
};

void compare_draw(benchmark::State& state, u32 format) {
  image_rig rig;
  compare(
      state, [&] { glDrawPixels(side, side, format, GL_UNSIGNED_BYTE, rig.image.data()); },
      [&] { rig.copy_to_screen(); });
}

}  // namespace

HXR_BENCH(swap_rows) {
  image_rig rig;
  auto* swap = reinterpret_cast<rectangle_copy*>(rig.host->exported("qm_gswap_m2f"));
  compare(
      state, [&] { swap(rig.screen_row(side - 1), -pitch, row_bytes, side, rig.image.data(), row_bytes); },
      [&] { rig.copy_to_screen(); });
}

// The library does not export qm_gswap_3_4, but a GL_RGB image in an uncovered window is one call of it.
HXR_BENCH(widen_rows) { compare_draw(state, GL_RGB); }

HXR_BENCH(draw_rgba) { compare_draw(state, GL_RGBA); }
HXR_BENCH(draw_bgr) { compare_draw(state, GL_BGR); }

HXR_BENCH(read_rgb) {
  image_rig rig;
  rig.copy_to_screen();  // until they are written, the pages of a sparse file are all one page
  compare(
      state, [&] { glReadPixels(0, 0, side, side, GL_RGB, GL_UNSIGNED_BYTE, rig.image.data()); },
      [&] { rig.copy_from_screen(); });
}

HXR_BENCH(glyphs) {
  constexpr s32 count = 1000, per_line = 100, glyph_width = 8, glyph_height = 13, font_size = 96;
  image_rig rig;
  gl_context* gl = rig.gl;

  const std::vector<s32> width(count, glyph_width), height(count, glyph_height);
  const std::vector<f32> origin(count, 0);
  std::vector<f32> xmove, ymove;
  std::vector<const u8*> rows;
  for (s32 i = 0; i < count; ++i) {
    const bool ends_line = i % per_line == per_line - 1;
    xmove.push_back(ends_line ? -glyph_width * (per_line - 1) : glyph_width);
    ymove.push_back(ends_line ? glyph_height : 0);
    rows.push_back(rig.image.data() + i * 7 % font_size * glyph_height);
  }

  compare(
      state,
      [&] {
        gl->dp_procs.raster_begin(gl, raster_op_code::bitmap, GL_COLOR_INDEX, GL_BITMAP);
        gl->dp_procs.bitmaps(gl, count, width.data(), height.data(), origin.data(), origin.data(), xmove.data(),
                             ymove.data(), rows.data());
        gl->dp_procs.raster_end(gl, raster_op_code::bitmap);
      },
      [&] {
        u8* window = rig.base;
        f32 x = 0, y = 0;
        for (usize i = 0; i < count; x += xmove[i], y += ymove[i], ++i) {
          bare_store(window, reg::bitmap_origin, bitmap::point(static_cast<s32>(x), side - 1 - static_cast<s32>(y)));
          bare_store(window, reg::bitmap_count, width[i]);
          bare_store(window, reg::bitmap_step, bitmap::row_up);
          for (const u8 row : std::span(rows[i], static_cast<usize>(height[i])))
            bare_store(window, reg::bitmap_data, u32{row} << 24);
        }
      });
}

}  // namespace hxr::bench
