// What the device-coordinate renderers of a context keep from one call to the next.
#pragma once

#include <array>

#include "hxr/dc_output.h"

namespace hxr {

// Red, green, blue and alpha, or an index in the first.
using dc_color = std::array<f32, 4>;

// Meaningful only between two batches of one primitive.
struct dc_strip_state_rec {
  u32 dc_owed_count = 0;  // vertices that the next triangle lacks
  dc_vertex dc_first_vertex{};
  dc_color dc_first_color{};
  std::array<dc_vertex, 2> dc_prev_vertex{};
  std::array<dc_color, 2> dc_prev_color{};
  u32 deferred_start = 0;  // the buf_flag of an opening batch that was empty, for the first that is not
};

}  // namespace hxr
