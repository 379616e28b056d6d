/*
 * Fills in the state that a context starts with. `set_defaults` serves the constructor and writes
 * the fields directly, raising no dirty bits, since the pipeline has not yet been told of the
 * context. Fields not named here keep the value they were initialized with.
 * `set_defaults_for_window` needs a drawable, so it runs later, when the context is first made
 * current.
 */
#include "standin/host/defaults.h"

#include <algorithm>

namespace hxr::standin {
namespace {

void set_vertex_defaults(host_context& gl) {
  std::ranges::fill(gl.current_color, 1.0F);
  // Only the components that are 1 are written, which makes the normal (0, 0, 1) and the texture
  // coordinate (0, 0, 0, 1).
  gl.current_index = gl.current_normal[2] = gl.current_texcoord[3] = gl.global_alpha_factor = 1;
  gl.current_edge_flag = 1;
  gl.current_replacement_code = RC_RESTART;
  gl.map_grid1 = {0, 1, 1};
  gl.map_grid2 = {0, 1, 1, 0, 1, 1};

  // The base reaches the arrays through this pointer, which leads to a member of the same context.
  gl.vertex_arrays = &gl.arrays;
  gl.arrays.vertex_desc = gl.arrays.color_desc = gl.arrays.texcoord_desc = {nullptr, 4, GL_FLOAT, 0};
  gl.arrays.normal_desc = {nullptr, 3, GL_FLOAT, 0};
  gl.arrays.index_desc = {nullptr, GL_FLOAT, GL_FLOAT, 0};
  gl.arrays.rc_type = GL_UNSIGNED_INT;

  gl.render_mode = GL_RENDER;
  gl.matrix_mode = GL_MODELVIEW;
  // Each stack starts with one matrix, because `model_view`, `projection` and `texture_matrix`
  // read the top without checking for an empty stack.
  gl.matrix_stacks.fill({identity_matrix});
  gl.max_clip_planes = max_user_clip_planes;
  gl.clip_planes = gl.eye_planes;
}

void set_lighting_defaults(host_context& gl) {
  gl.lights.fill({{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0, {0, 0, 1}, {0, 0, -1}, 0, 180, 1, 0, 0});
  // Light 0 differs from the others, as OpenGL has it: its diffuse and specular colors are white.
  // This has to follow the fill, which would overwrite it.
  std::ranges::fill(gl.lights[0].diffuse, 1.0F);
  std::ranges::fill(gl.lights[0].specular, 1.0F);
  gl.host_lights = gl.lights.data();
  gl.light_enables = gl.lights_enabled.data();
  std::ranges::fill(gl.model_ambient, 0.2F);
  std::ranges::fill(
      gl.host_material,
      host_face_material{{0.2F, 0.2F, 0.2F, 1}, {0.8F, 0.8F, 0.8F, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0, {0, 1, 1}});
  gl.color_control = GL_SINGLE_COLOR;
  gl.color_material_face = GL_FRONT_AND_BACK;
  gl.color_material_mode = GL_AMBIENT_AND_DIFFUSE;
  gl.shade_model = GL_SMOOTH;
  gl.fog_mode = GL_EXP;
  gl.fog_density = gl.fog_end = 1;
}

void set_rasterization_defaults(host_context& gl) {
  gl.point_size = gl.line_stipple_factor = 1;
  gl.point_attenuation[0] = gl.line_width = 1;
  // Cut to 16 bits this is 0xffff, a line without gaps. The polygon stipple below is solid in the
  // same way.
  gl.line_stipple_pattern = static_cast<u16>(~0U);
  gl.polygon_mode_front = gl.polygon_mode_back = GL_FILL;
  gl.cull_face_mode = GL_BACK;
  gl.front_face = GL_CCW;
  for (auto& row : gl.polygon_stipple) std::ranges::fill(row, static_cast<u8>(~0U));

  gl.texgen_s_mode = gl.texgen_t_mode = GL_EYE_LINEAR;
  // The s plane becomes (1, 0, 0, 0) and the t plane (0, 1, 0, 0).
  gl.object_plane_s[0] = gl.object_plane_t[1] = 1;
  gl.tex_env_mode = GL_MODULATE;
  gl.max_tex_levels = texture_levels;

  std::ranges::fill(gl.raster_color, 1.0F);
  std::ranges::fill(gl.pixel_scale, 1.0F);
  std::ranges::fill(gl.pixel_zoom, 1.0F);
  gl.depth_scale = 1;
}

void set_fragment_defaults(host_context& gl) {
  gl.alpha_func = gl.stencil_func = GL_ALWAYS;
  gl.stencil_value_mask = gl.stencil_writemask = ~0U;
  gl.stencil_fail_op = gl.stencil_zfail_op = gl.stencil_zpass_op = GL_KEEP;
  gl.depth_func = GL_LESS;
  // One times the source plus zero times the destination is the source, so enabling blending alone
  // changes no color.
  gl.blend_sfactor = GL_ONE;
  gl.blend_dfactor = GL_ZERO;
  gl.blend_equation = GL_FUNC_ADD;
  gl.logic_op_mode = GL_COPY;
  gl.dither_enabled = gl.depth_writemask = 1;
  std::ranges::fill(gl.color_writemask, 1);
  gl.index_writemask = all_index_planes;
  gl.clear_depth_value = 1;
}

}  // namespace

void set_defaults(host_context& gl) {
  set_vertex_defaults(gl);
  set_lighting_defaults(gl);
  set_rasterization_defaults(gl);
  set_fragment_defaults(gl);
}

// `draw_drawable` must be set. A window of 640 by 480 gives a viewport and a scissor of (0, 0,
// 640, 480), wherever it is on the screen, as both are relative to the window.
void set_defaults_for_window(host_context& gl) {
  const screen_box& box = gl.draw_drawable->win_rect;
  gl.viewport_rect = {0, 0, static_cast<f32>(box.width), static_cast<f32>(box.height)};
  gl.scissor_rect = {0, 0, box.width, box.height};
  gl.draw_buffer_mode = gl.read_buffer_mode = gl.draw_drawable->visual->double_buffered != 0 ? GL_BACK : GL_FRONT;
}

}  // namespace hxr::standin
