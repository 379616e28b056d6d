// A context's copies of the geometry engine's parameters. A record that is a packet has the packet's layout.
#pragma once

#include <array>

#include "hxr/gl_context.h"

namespace hxr {

using matrix4 = std::array<f32, 16>;  // column-major

struct light_info_rec {
  bool lighting_on = false;
};

struct material_info_rec {
  u32 front_alpha_word = 0;  // the diffuse alpha as a byte, in bits 24-31
  u32 back_alpha_word = 0;
  u32 cull_code = 0;
};

struct viewport_transform {
  f32 scale_x, scale_y, scale_z;
  f32 offset_x, offset_y, offset_z;
};

struct view_info_rec {
  u32 persp_flag = 0;
  viewport_transform viewport_words{};
  matrix4 texture_matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  matrix4 mc_to_cc{};
  f32 viewport_class = 0;  // while it is not 0, the viewport includes the polygon offset
};

struct clip_planes_info_rec {};

}  // namespace hxr
