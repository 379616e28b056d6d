// The host's side of a context. The OpenGL state that the pipeline reads is in the base; the rest is here.
#pragma once

#include <bit>

#include "hxr/dirty_bits.h"
#include "hxr/host_calls.h"
#include "standin/host/levels.h"
#include "standin/host/share_group.h"
#include "standin/host/vertex_state.h"
#include "standin/host/window.h"

namespace hxr::standin {

// What the pipeline has asked for one class of primitives.
struct class_settings {
  render_level level = render_level::engine;
  u32 stages = ~0U;  // swp_stage
  bool buffered = false;
};

// Floats that tkaDrd... calls hand out.
struct derived_transforms {
  gl_matrix mc_to_cc, cc_to_ec, normal;
  std::array<f32, 6> engine_viewport, rasterizer_viewport;
  gl_vector eye_direction, eye_position, plane;
};

class host_context : public gl_context {
 public:
  explicit host_context(host_device& on, host_context* share_with = nullptr);
  host_context(const host_context&) = delete;
  host_context& operator=(const host_context&) = delete;
  ~host_context();

  static host_context& of(gl_context* gl) { return *static_cast<host_context*>(gl); }

  // On the calling thread. 0, or the pipeline's error, which leaves the thread without a context.
  u32 make_current(host_window& draw, host_window* read = nullptr);

  host_device& owner() const { return *static_cast<host_device*>(device); }
  host_window& window() const { return host_window::of(draw_drawable); }

  // Has the pipeline evaluate what the dirty words name, and clears them.
  void evaluate();
  void changed(u32 gl_context::*dirty_word, u32 bits) {
    this->*dirty_word |= bits;
    evaluate();
  }
  void texture_changed(u32 dirty_texture_bits) {
    dirty_texture_params[0] |= dirty_texture_bits;
    changed(&gl_context::dirty_texture, 1);
  }

  // Keeps the first error, for glGetError.
  void set_error(u32 code) {
    if (error == GL_NO_ERROR) error = code;
  }

  // Derives `scissor_box` and the clip list from the window and the scissor.
  void update_clip_list();

  // The pipeline installs its own tables for a primitive that the device takes call by call.
  bool device_takes_vertices() const { return dispatch != host_dispatch; }
  bool inside_primitive() const { return vertices.collecting || device_takes_vertices(); }
  void take_dispatch_back();

  // For one bit of render_class.
  class_settings& settings(u32 class_code) { return classes[static_cast<usize>(std::countr_zero(class_code))]; }

  const u8* wide_pixel(s32 x, s32 y) const {
    return special_buffer + isize{y} * special_row_bytes + isize{x} * fb_wide_view.pixel_bytes;
  }

  const gl_matrix& model_view() const { return matrix_stacks[0].back(); }
  const gl_matrix& projection() const { return matrix_stacks[1].back(); }
  const gl_matrix& texture_matrix() const { return matrix_stacks[2].back(); }

  // OpenGL state.
  u32 error = GL_NO_ERROR;
  std::array<std::vector<gl_matrix>, 3> matrix_stacks;  // in the order of the matrix modes
  f32 depth_near = 0, depth_far = 1;
  f32 fog_index = 0;
  window_rect scissor_rect{};
  std::array<host_light, max_lights> lights{};
  std::array<u8, max_lights> lights_enabled{};
  f32 eye_planes[max_user_clip_planes][4]{};
  vertex_array_state arrays{};

  // What the pipeline has asked for.
  std::array<class_settings, std::bit_width(render_class::all)> classes;
  const dc_output_table* dc_table = nullptr;
  s32 dc_batch_size = 0;
  struct {
    f32 scale_x, scale_y, scale_z, offset_x, offset_y;
    u32 depth_min, depth_max;
  } dc_transform{};
  f32 color_scale = 1;
  u8* special_buffer = nullptr;  // the wide view of the frame buffer
  u32 special_row_bytes = 0;
  u32 software_passes = 0;  // 0: one, without a call
  entry_point<u32> before_software_pass = nullptr;

  std::shared_ptr<share_group> group;
  derived_transforms derived_floats{};
  vertex_state vertices;
  texture_state textures;
  pixel_state pixels;

 private:
  void install_dispatch_tables();

  std::vector<clip_rect> clip_rects_;
  clip_list clips_{};
  bool has_been_current_ = false;
  bool changes_held_back_ = false;
  aux_table inside_aux_{}, outside_aux_{};
  dispatch_record dispatch_record_{};
  const ptab* dispatch_mirror_ = nullptr;
  aux_table* aux_dispatch_mirror_ = nullptr;
  std::array<host_pipeline*, prim_mode_count> pipelines_{};
};

// The calling thread's, or null.
host_context* current_context();
void release_current_context();

}  // namespace hxr::standin
