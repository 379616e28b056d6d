// OpenGL's lighting equation, in eye coordinates.
#pragma once

#include <vector>

#include "standin/geometry/vectors.h"

namespace hxr::standin {

struct light_source {
  vec4 ambient, diffuse, specular;
  vec4 position;  // with w 0, the direction toward the light
  bool spot = false;
  vec4 spot_direction;
  f64 spot_exponent = 0;
  f64 cos_cutoff = -1;
  f64 constant_attenuation = 1, linear_attenuation = 0, quadratic_attenuation = 0;
};

struct surface_material {
  vec4 emission, ambient, diffuse, specular;
  f64 shininess = 0;
};

struct light_scene {
  vec4 ambient;
  bool local_viewer = false;
  std::vector<light_source> lights;  // the enabled ones
};

// The clamped colour, with the diffuse alpha. The normal is used as it is; negate it for a back face.
vec4 lit_color(const light_scene& scene, const surface_material& material, vec4 eye_position, vec4 normal);

}  // namespace hxr::standin
