// The device driver's ioctls and their records.
#pragma once

#include <array>

#include "hxr/types.h"

namespace hxr {

enum class device_request : u32 {
  wlut_post = 0x4620,    // a wlut_post
  attributes = 0x4650,   // fills a driver_record
  information = 0x4655,  // fills a driver_record
  draw_active = 0x4667,  // an int holding 1; returns when drawing may go on
};

// A record that the driver fills, in big-endian 32-bit words whatever the processor.
using driver_record = std::array<u8, 256>;

namespace device_information {
inline constexpr usize flags_word = 4;
inline constexpr u32 stereo = 1;
inline constexpr u32 high_resolution = 2;
}  // namespace device_information

namespace device_attribute {
inline constexpr usize device_id_word = 2;
inline constexpr u32 board_mask = 0xffff000;
inline constexpr u32 masked_wid_board = 0x236e << 12;  // its window IDs take a mask and a shift
inline constexpr usize features_word = 4;
inline constexpr u32 no_page_fill = 2;
}  // namespace device_attribute

// One entry of the window lookup table: which planes the pixels of a window ID display.
struct wlut_item {
  static constexpr u32 window_entry = 3;

  u32 kind;
  u32 wid;
  u32 attr;
  u32 source;
};

struct wlut_post {
  static constexpr u32 at_once = 0x10000000;  // without waiting for the vertical retrace

  u32 flags;
  u32 count;
  const wlut_item* items;
};

}  // namespace hxr
