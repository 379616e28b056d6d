/*
 * Maps byte offsets in the window's frame-buffer views to pixels, and moves rows between a
 * caller's bytes and the pixel processor. Both directions start in locate, which finds the view,
 * line and first column, or reports a fault and gives nothing. Storing then builds a fragment per
 * pixel, while loading takes the buffer and eye from the FBC register and cuts the word down to
 * what the view shows.
 */
#include "standin/device/views.h"

#include <optional>

#include "device/bytes.h"
#include "device/numbers.h"
#include "standin/faults.h"

namespace hxr::standin {
namespace {

// The planes come first, in the order of a colour word's bytes.
constexpr std::array views{fb_plane_view::red, fb_plane_view::green, fb_plane_view::blue,
                           fb_plane_view::x,   fb_pixel_view,        fb_wide_view};

struct view_row {
  usize pixel_bytes;
  u32 plane_shift;  // of a one-byte view
  s32 x, y;
};

std::optional<view_row> locate(usize offset, usize bytes) {
  for (u32 i = 0; i < views.size(); ++i) {
    // An offset below the view's start wraps to a huge number, so the next test rejects it as
    // well.
    const usize at = offset - views[i].offset;
    if (at >= views[i].bytes()) continue;
    const auto pixel_bytes = static_cast<usize>(views[i].pixel_bytes);
    const auto row_bytes = static_cast<usize>(views[i].row_bytes());
    if (at % pixel_bytes != 0 || bytes % pixel_bytes != 0) {
      fault("a frame-buffer row splits a pixel");
    } else if (bytes > row_bytes - at % row_bytes) {
      fault("a frame-buffer row crosses the edge of the screen");
    } else {
      // In a four-byte view, an offset of one row plus 8 bytes gives x = 2, y = 1. The shift runs
      // 0, 8, 16, 24 over the four planes and has no use in wider views.
      return view_row{pixel_bytes, 8 * i, static_cast<s32>(at % row_bytes / pixel_bytes),
                      static_cast<s32>(at / row_bytes)};
    }
    return std::nullopt;
  }
  fault("a frame-buffer row lies in no view");
  return std::nullopt;
}

fragment fragment_of(const view_row& row, s32 x, const u8* pixel) {
  // The last value covers just the plane's own byte, 0xff0000 for blue.
  if (row.pixel_bytes == 1) return {x, row.y, pack_index(*pixel), 0, 0xffU << row.plane_shift};
  // In the four-byte view these two are the same word.
  return {x, row.y, load_big_endian<u32>(pixel + row.pixel_bytes - sizeof(u32)), load_big_endian<u32>(pixel)};
}

u32 selected_word(board& device, const register_bank& regs, s32 x, s32 y) {
  const u32 select = regs.field<fbc::read_select>(reg::FBC);
  // Depth and stencil are chosen before the eye is looked at, so the stereo setting has no effect
  // on them.
  if (select == fbc::read_select::c) return device.pixels.depth_stencil(x, y);
  const bool right =
      device.config.stereo && regs.field<fbc::stereo_buffer_enable>(reg::FBC) == fbc::stereo_buffer_enable::right;
  return u32{device.pixels.x_plane(x, y)} << alpha_shift |
         device.pixels.color(select == fbc::read_select::b ? color_buffer::b : color_buffer::a, x, y,
                             right ? stereo_eye::right : stereo_eye::left);
}

}  // namespace

void store_view_row(pixel_processor& pixels, usize offset, std::span<const u8> bytes) {
  const auto row = locate(offset, bytes.size());
  if (!row) return;
  pixels.draw([&] {
    s32 x = row->x;
    for (usize at = 0; at < bytes.size(); at += row->pixel_bytes) pixels.write(fragment_of(*row, x++, &bytes[at]));
  });
}

void load_view_row(board& device, const register_bank& regs, usize offset, std::span<u8> bytes) {
  const auto row = locate(offset, bytes.size());
  if (!row) return;
  // selected_word takes no lock itself, so one is held here for the whole row. A row that locate
  // refused has already returned, with `bytes` as the caller passed them.
  const auto held = device.pixels.lock();
  s32 x = row->x;
  for (usize at = 0; at < bytes.size(); at += row->pixel_bytes, ++x) {
    const u32 word = selected_word(device, regs, x, row->y);
    if (row->pixel_bytes == 1) {
      bytes[at] = static_cast<u8>(word >> row->plane_shift);
    } else if (row->pixel_bytes == sizeof(u32)) {
      store_big_endian(&bytes[at], word);
    } else {
      // Big-endian order puts depth and stencil in bytes 0 to 3 and the selected word in bytes 4
      // to 7, the layout that fragment_of reads.
      store_big_endian(&bytes[at], u64{device.pixels.depth_stencil(x, row->y)} << 32 | word);
    }
  }
}

}  // namespace hxr::standin
