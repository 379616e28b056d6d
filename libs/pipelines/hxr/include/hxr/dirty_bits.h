// The bits of a context's dirty words. A name that covers several bits stands for changes that the pipeline treats
// alike.
#pragma once

#include "hxr/types.h"

namespace hxr {

namespace dirty_state {
inline constexpr u32 viewport = 0x3;
inline constexpr u32 front_face = 1U << 2;
inline constexpr u32 cull_face = 0x3U << 3;
inline constexpr u32 polygon_mode = 1U << 5;
inline constexpr u32 polygon_offset = 1U << 6;
inline constexpr u32 polygon_offset_enable = 0x7U << 7;
inline constexpr u32 alpha = 0x3U << 10;
inline constexpr u32 blend = 0xfU << 12;
inline constexpr u32 logic_op = 0x3U << 16;
inline constexpr u32 depth_func = 1U << 18;
inline constexpr u32 depth_test = 1U << 19;
inline constexpr u32 stencil_func = 1U << 20;
inline constexpr u32 stencil_op = 1U << 21;
inline constexpr u32 stencil_enable = 1U << 22;
}  // namespace dirty_state

namespace dirty_state2 {
inline constexpr u32 shade_model = 1;
inline constexpr u32 lighting_enable = 0x7U << 1;  // with the normalisation of normals
inline constexpr u32 model_ambient = 1U << 4;
inline constexpr u32 local_viewer = 1U << 5;
inline constexpr u32 two_side = 1U << 6;
inline constexpr u32 color_control = 1U << 7;
inline constexpr u32 fog_color = 1U << 8;
inline constexpr u32 fog_index = 1U << 9;
inline constexpr u32 fog_density = 1U << 10;
inline constexpr u32 fog_start = 1U << 11;
inline constexpr u32 fog_end = 1U << 12;
inline constexpr u32 fog_mode = 1U << 13;
inline constexpr u32 fog_enable = 1U << 14;
inline constexpr u32 polygon_smooth = 1U << 15;
inline constexpr u32 polygon_stipple = 1U << 16;
inline constexpr u32 area_pattern = 1U << 17;  // the enable of the polygon stipple
inline constexpr u32 line_width = 1U << 18;
inline constexpr u32 line_smooth = 1U << 19;
inline constexpr u32 line_pattern = 0x3U << 20;
inline constexpr u32 point_size = 1U << 22;
inline constexpr u32 point_smooth = 1U << 23;
inline constexpr u32 point_parameters = 0xfU << 24;
}  // namespace dirty_state2

namespace dirty_xform {
inline constexpr u32 model_view = 1;
inline constexpr u32 projection = 1U << 1;
inline constexpr u32 arrays = 0x3U << 3;
inline constexpr u32 global_alpha = 0x3U << 10;
}  // namespace dirty_xform

// An entry of dirty_light_params, read when the light's bit is set in dirty_lights.
namespace dirty_light {
inline constexpr u16 enable = 1;
inline constexpr u16 ambient = 1U << 1;
inline constexpr u16 diffuse = 1U << 2;
inline constexpr u16 specular = 1U << 3;
inline constexpr u16 position = 1U << 4;
inline constexpr u16 constant_attenuation = 1U << 5;
inline constexpr u16 linear_attenuation = 1U << 6;
inline constexpr u16 quadratic_attenuation = 1U << 7;
inline constexpr u16 spot_direction = 1U << 8;
inline constexpr u16 spot_exponent = 1U << 9;
inline constexpr u16 spot_cutoff = 1U << 10;
}  // namespace dirty_light

namespace dirty_clip {
constexpr u32 equation(u32 plane) { return 1U << plane; }
constexpr u32 enable(u32 plane) { return 1U << (plane + 16); }
}  // namespace dirty_clip

// An entry of dirty_texture_params, read when the unit's bit is set in dirty_texture.
namespace dirty_texture {
inline constexpr u32 enable = 1;
inline constexpr u32 color_table = 1U << 1;
inline constexpr u32 matrix = 1U << 2;
constexpr u32 gen_enable(u32 coordinate) { return 1U << (3 + coordinate); }
constexpr u32 gen_params(u32 coordinate) { return 1U << (7 + coordinate); }
inline constexpr u32 env_mode = 1U << 11;
inline constexpr u32 env_color = 1U << 12;
inline constexpr u32 environment = 0x3ffffU << 11;  // those two, and the sixteen parameters of GL_COMBINE
}  // namespace dirty_texture

}  // namespace hxr
