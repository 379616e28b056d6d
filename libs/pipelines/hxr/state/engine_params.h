// A context's copies of the geometry engine's parameters. A record that is a packet has the packet's layout.
#pragma once

#include <array>

#include "device/formats.h"
#include "hxr/gl_context.h"

namespace hxr {

using vector3 = std::array<f32, 3>;
using matrix4 = std::array<f32, 16>;  // column-major

// Three words in a format of device/formats.h.
using device_color = std::array<u32, 3>;
using device_direction = std::array<u32, 3>;

// In a light's two records and a clip plane's, `offset` says where in the engine's memory the other words go.
struct light_record {
  u32 offset;
  device_direction direction;    // toward a light at infinity
  device_direction half_vector;  // between that and a viewer at infinity
  device_color diffuse, specular;
};

// What a light with a position has besides.
struct local_light_record {
  u32 offset;
  u32 kind;           // local_light_kind
  vector3 spot_axis;  // against the beam
  vector3 position;
  f32 constant_attenuation, linear_attenuation, quadratic_attenuation;
  f32 cos_cutoff;
  u32 spot_exponent;  // spec_power
  vector3 ambient;
};

struct light_list_record {
  u32 local_count;
  u32 light_words;
  u32 slots_high, slots_low;  // a light_slot for each light, in the order in which they were sent
  u32 infinite_count;
};

struct light_info_rec {
  u32 light_enabled_mask = 0;
  u32 local_light_mask = 0;
  u32 spot_mask = 0;
  bool lighting_on = false;
  bool inverse_failed = false;  // the projection has no inverse, or the eye vector no fit
  vector3 scene_ambient{};
  u32 infinite_viewer = 0;
  std::array<u32, 2> two_side_words{};
  std::array<light_record, max_lights> light_records{};
  std::array<local_light_record, max_lights> local_light_records{};
  u32 lighting_mode = 0;
  light_list_record light_list{};
};

struct material_record {
  device_color emission, ambient, diffuse, specular;
};

struct material_term {
  vector3 scene_ambient;
  u32 shininess;  // spec_power
};

struct index_terms {
  u32 ambient, diffuse, specular;
};

struct index_material_record {
  u32 zero;
  index_terms front, back;
};

struct material_info_rec {
  material_record front_material{}, back_material{};
  material_term front_term{}, back_term{};
  index_material_record index_material{};
  u32 front_alpha_word = 0;  // the diffuse alpha as a byte, in bits 24-31
  u32 back_alpha_word = 0;
  u32 cull_code = 0;
  u32 color_material_word = 0;
  bool color_material_alpha = false;  // the current colour stands for a diffuse colour, and so gives the alpha
};

struct viewport_transform {
  f32 scale_x, scale_y, scale_z;
  f32 offset_x, offset_y, offset_z;
};

struct view_info_rec {
  u32 persp_flag = 0;
  matrix4 clip_to_eye{};
  std::array<f32, 6> eye_words{};
  viewport_transform viewport_words{};
  matrix4 texture_matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  matrix4 mc_to_cc{};
  f32 viewport_class = 0;  // while it is not 0, the viewport includes the polygon offset
  f32 offset_units = 0;    // that offset, in device depth
  bool offset_units_given = false;
};

struct clip_plane_record {
  u32 offset;
  std::array<f32, 4> plane;  // in model coordinates
};

struct clip_planes_info_rec {
  static constexpr u32 plane_words = 4;

  constexpr clip_planes_info_rec() {
    for (u32 i = 0; i < max_user_clip_planes; ++i) planes[i].offset = i * plane_words;
  }

  u32 enabled = 0;
  u32 count = 0;
  u32 enabled_mask = 0;
  std::array<clip_plane_record, max_user_clip_planes> planes{};
};

}  // namespace hxr
