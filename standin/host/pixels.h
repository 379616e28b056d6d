// The host's side of pixel operations.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "hxr/types.h"

namespace hxr::standin {

// What a context keeps.
struct pixel_state {
  s32 pack_alignment = 4, unpack_alignment = 4;
  std::array<f32, 4> clear_accum{};

  // What the pipeline has asked for.
  std::array<f64, 2> transform_zoom{1, 1};
  entry_point<> select_read_buffer = nullptr;

  // For tests: what a fuller host could do to the pipeline.
  // The application's own transform, a scale in x and y about the raster position.
  std::array<f64, 2> own_transform{1, 1};
  std::optional<s32> transfers_granted;  // those after them fail
  s32 transfer_loss = 0;                 // columns and rows by which a child image falls short
};

// What a window keeps.
struct window_pixel_state {
  std::vector<std::array<f32, 4>> accumulation;  // top row first
  s32 accumulation_width = 0, accumulation_height = 0;
  bool refuses_buffers = false;  // for tests
};

}  // namespace hxr::standin
