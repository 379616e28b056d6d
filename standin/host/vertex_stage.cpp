/*
 * Takes a primitive's vertices from model space to eye and clip space and gives each a front and a
 * back colour. The matrices and the enabled lights are gathered once per primitive, while
 * materials are looked up per vertex and face, since they can change between vertices. The results
 * keep the order of the input.
 */
#include "standin/host/vertex_stage.h"

#include <numbers>

#include "standin/geometry/lighting.h"
#include "standin/host/materials.h"

namespace hxr::standin {
namespace {

light_source source_of(const host_light& light) {
  // A cutoff of exactly 180 means that the light shines all round, so it is no spot. Any other
  // angle is kept as its cosine: 60 degrees gives 0.5.
  constexpr f32 no_cutoff = 180;
  return {.ambient = vec4_of(light.ambient),
          .diffuse = vec4_of(light.diffuse),
          .specular = vec4_of(light.specular),
          .position = vec3_of(light.position, light.w),
          .spot = light.spot_cutoff != no_cutoff,
          .spot_direction = unit(vec3_of(light.spot_direction)),
          .spot_exponent = light.spot_exponent,
          .cos_cutoff = std::cos(light.spot_cutoff * std::numbers::pi / 180),
          .constant_attenuation = light.constant_attenuation,
          .linear_attenuation = light.linear_attenuation,
          .quadratic_attenuation = light.quadratic_attenuation};
}

light_scene scene_of(const host_context& gl) {
  light_scene scene{vec3_of(gl.model_ambient), gl.local_viewer != 0, {}};
  for (u32 i = 0; i < max_lights; ++i) {
    if (gl.light_enables[i]) scene.lights.push_back(source_of(gl.host_lights[i]));
  }
  return scene;
}

// Materials recorded with the vertex take precedence over the context's. A term that follows the
// current colour uses the vertex's colour instead, but shininess never does.
surface_material material_of(const host_context& gl, u32 face, const collected_vertex& vertex) {
  const host_face_material& given = (vertex.materials ? vertex.materials->data() : gl.host_material)[face - GL_FRONT];
  const auto term = [&](const f32* own, u32 name) {
    return vec4_of(follows_color(gl, face, name) ? vertex.color.data() : own);
  };
  return {term(given.emission, GL_EMISSION), term(given.ambient, GL_AMBIENT), term(given.diffuse, GL_DIFFUSE),
          term(given.specular, GL_SPECULAR), given.shininess};
}

}  // namespace

std::vector<clip_vertex> transform_and_light(const host_context& gl, const collected_primitive& primitive) {
  const mat4 model_view = mat4_of(gl.model_view().data());
  const mat4 projection = mat4_of(gl.projection().data());
  // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: doubling x
  // turns (1, 1, 0) into (0.5, 1, 0). Without an inverse, normals stay as given.
  const mat4 normal_matrix = transposed(mat4_of(inverted(gl.model_view()).value_or(identity_matrix).data()));
  const light_scene scene = scene_of(gl);
  const vec4 global_alpha{1, 1, 1, gl.global_alpha_enabled ? gl.global_alpha_factor : 1};
  // In the other modes the edge flag is ignored and every edge counts as a boundary.
  const bool has_edge_flags =
      primitive.mode == GL_TRIANGLES || primitive.mode == GL_QUADS || primitive.mode == GL_POLYGON;

  std::vector<clip_vertex> result;
  for (const collected_vertex& given : primitive.vertices) {
    clip_vertex& vertex = result.emplace_back();
    vertex.eye = model_view * vec4_of(given.position.data());
    vertex.clip = projection * vertex.eye;
    vertex.edge = given.edge_flag || !has_edge_flags;

    vec4 normal = direction(normal_matrix * vec3_of(given.normal.data()));
    // Without this, a model-view matrix that scales by 2 halves the normal and so alters the
    // lighting.
    if (gl.normalize_enabled) normal = unit(normal);
    const auto color_of = [&](u32 face, vec4 facing) -> vec4 {
      // In index mode the colour carries the index in its first component, without lighting or
      // clamping.
      if (!gl.rgba_mode) return {given.index};
      if (!gl.lighting_enabled) return saturate(vec4_of(given.color.data()) * global_alpha);
      return saturate(lit_color(scene, material_of(gl, face, given), vertex.eye, facing) * global_alpha);
    };
    vertex.color = color_of(GL_FRONT, normal);
    // The back is lit with the reversed normal and its own material. With one-sided lighting it
    // copies the front.
    vertex.back_color = gl.two_side ? color_of(GL_BACK, -normal) : vertex.color;
  }
  return result;
}

}  // namespace hxr::standin
