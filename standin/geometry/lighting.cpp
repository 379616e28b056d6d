/*
 * Computes the colour of a vertex from a material and a scene's lights, in eye coordinates.
 * lit_color starts with emission and scene ambient, adds the contribution of each light in turn,
 * and limits the sum once at the end, so partial sums may go beyond the range.
 */
#include "standin/geometry/lighting.h"

#include <algorithm>

namespace hxr::standin {
namespace {

// What distance and the spot's cone leave of a positional light.
f64 strength(const light_source& light, vec4 to_light) {
  const f64 distance = length3(to_light);
  // With attenuations 1, 0.5 and 0.25 at distance 2 this is 1 + (0.5 + 0.5) * 2 = 3, leaving a
  // third of the light.
  const f64 falloff =
      light.constant_attenuation + (light.linear_attenuation + light.quadratic_attenuation * distance) * distance;
  if (!light.spot) return 1 / falloff;
  const f64 cosine = dot3(-unit(to_light), unit(light.spot_direction));
  // A negative cosine can pass a negative cutoff, and pow could make NaN of it, hence the max.
  return cosine < light.cos_cutoff ? 0 : std::pow(std::max(cosine, 0.0), light.spot_exponent) / falloff;
}

vec4 contribution(const light_source& light, const surface_material& material, vec4 position, vec4 normal,
                  vec4 to_viewer) {
  const bool distant = light.position.w == 0;
  const vec4 to_light = distant ? light.position : light.position * (1 / light.position.w) - position;

  vec4 color = light.ambient * material.ambient;
  // A surface turned away gets the ambient part and no highlight.
  if (const f64 facing = dot3(normal, unit(to_light)); facing > 0) {
    const f64 highlight = std::max(dot3(normal, unit(unit(to_light) + to_viewer)), 0.0);
    color = color + light.diffuse * material.diffuse * facing +
            light.specular * material.specular * std::pow(highlight, material.shininess);
  }
  return distant ? color : color * strength(light, to_light);
}

}  // namespace

vec4 lit_color(const light_scene& scene, const surface_material& material, vec4 eye_position, vec4 normal) {
  const vec4 position = eye_position.w == 0 ? eye_position : eye_position * (1 / eye_position.w);
  const vec4 to_viewer = scene.local_viewer ? -unit(position) : vec4{0, 0, 1, 0};
  vec4 color = material.emission + scene.ambient * material.ambient;
  for (const light_source& light : scene.lights)
    color = color + contribution(light, material, position, normal, to_viewer);
  // Alpha is the material's diffuse alpha alone, replacing what the sums left there.
  color.w = material.diffuse.w;
  return saturate(color);
}

}  // namespace hxr::standin
