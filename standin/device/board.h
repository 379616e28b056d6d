// What the mappings of one device have in common.
#pragma once

#include <atomic>
#include <limits>

#include "standin/device/screen.h"

namespace hxr::standin {

struct board_config {
  u32 device_id = 0;  // device_attribute::masked_wid_board is the one that differs
  bool stereo = false;
  bool high_resolution = false;
  bool no_page_fill = false;
  u32 hw_caps = 0x20000000;
  bool record = false;  // keep a trace for each mapping
  bool draw = true;     // otherwise the protocol is followed and checked, but no pixel changes
  // Past this many, the geometry engine's vertices are still paced through the FIFO but no longer read, so that a
  // run that has had its fill of work ends in bounded time.
  u64 most_vertices = std::numeric_limits<u64>::max();
};

struct board {
  explicit board(const board_config& settings) : config(settings) {}

  board_config config;  // may be changed while no other thread uses the device
  screen pixels;
  std::atomic<u64> engine_vertices = 0;
  std::atomic<u64> rasterizer_vertices = 0;
};

}  // namespace hxr::standin
