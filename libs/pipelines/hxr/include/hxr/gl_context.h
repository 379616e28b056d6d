// The host's record of a context: the OpenGL state that the pipeline reads, and the slots that it fills.
#pragma once

#include "hxr/dp_procs.h"
#include "hxr/gl_device.h"
#include "hxr/gl_drawable.h"
#include "hxr/gl_enums.h"

namespace hxr {

inline constexpr u32 max_lights = 32;
inline constexpr u32 max_user_clip_planes = 16;
inline constexpr u32 max_texture_units = 8;

// Bits of `vertex_source`, which otherwise is a stamp that moves when the source of vertices changes.
namespace vertex_source_bit {
inline constexpr u32 arrays = 2;
inline constexpr u32 any_arrays = 6;
}  // namespace vertex_source_bit

// The `imm_mode` under which textured immediate-mode polygons stay on the device.
inline constexpr u32 imm_mode_device_texture = 0x81d3;

// In eye coordinates.
struct host_light {
  f32 ambient[4], diffuse[4], specular[4];
  f32 w;
  f32 position[3];  // with w = 0, the direction toward the light
  f32 spot_direction[3];
  f32 spot_exponent;
  f32 spot_cutoff;  // degrees
  f32 constant_attenuation, linear_attenuation, quadratic_attenuation;
};

struct host_face_material {
  f32 ambient[4], diffuse[4], specular[4], emission[4];
  f32 shininess;
  f32 color_indexes[3];
};

// The host's dispatch table for the calls that no ptab serves. The pipeline knows its first slot only.
struct aux_table {
  entry_point<> end;
};

struct dispatch_record {
  const void* unused;
  aux_table* aux_dispatch;
  const ptab* dispatch;
};

struct host_pipeline;

struct gl_context {
  // The current dispatch tables. The host keeps each in three places, which change together.
  const ptab* dispatch;
  aux_table* aux_dispatch;
  const ptab** dispatch_mirror;
  aux_table** aux_dispatch_mirror;
  dispatch_record* dispatch_rec;
  aux_table* begin_aux_dispatch;  // aux_dispatch between glBegin and glEnd
  const ptab* host_dispatch;      // and the two tables outside
  aux_table* host_aux_dispatch;

  // Kept here for the pipeline.
  u8* dev_base;   // the calling thread's mapping of the device
  s32 fifo_free;  // FIFO entries believed free; 0 in a new context
  ctx_info* ctx_info_ptr;
  u32 device_param_a, device_param_b, device_param_c;  // written once; their meaning is the host's

  gl_device* device;
  gl_drawable* draw_drawable;
  gl_drawable* read_drawable;  // may be null
  u32 drawable_entry;
  const clip_list* clip_list_ptr;  // the draw drawable's visible region, cut by the scissor box
  u32 ctx_index;
  struct shared_lists* shared_lists;
  u8 rgba_mode;

  // What has changed since the last call of eval_attributes (dirty_bits.h). The host clears them.
  u32 dirty_state;
  u32 dirty_state2;
  u32 dirty_xform;
  u32 dirty_lights;
  u16 dirty_light_params[max_lights];
  u32 dirty_clip;
  u32 dirty_texture;
  u32 dirty_texture_params[max_texture_units];
  u32 dirty_texture_objects;

  // The primitive being begun.
  u32 begin_hook_flag;
  entry_point<> begin_hook;
  u32 begin_hook_word;
  u32 prim_type;
  host_pipeline* const* pipeline_by_type;
  host_pipeline* cur_pipeline;
  u32 vertex_source;
  u64 buffer_format;
  u64 buffer_element_mask;
  const vertex_array_state* vertex_arrays;
  u32 imm_mode;
  u32 render_mode;

  // Current attributes.
  f32 current_color[4];
  f32 current_index;
  f32 current_normal[3];
  f32 current_texcoord[4];
  u8 current_edge_flag;
  u32 current_replacement_code;
  u8 global_alpha_enabled;
  f32 global_alpha_factor;

  // Evaluators.
  u8 map1_vertex4_enabled, map2_vertex4_enabled;
  u8 map_color_enables[4];
  struct {
    f32 u_start, u_end;
    s32 u_steps;
  } map_grid1;
  struct {
    f32 u_start, u_end;
    s32 u_steps;
    f32 v_start, v_end;
    s32 v_steps;
  } map_grid2;

  // Transformation and clipping.
  u32 matrix_mode;
  struct {
    f32 x, y, width, height;
  } viewport_rect;
  u32 max_clip_planes;
  u32 clip_plane_enables;
  const f32 (*clip_planes)[4];

  // Lighting.
  u8 lighting_enabled;
  u8 normalize_enabled;
  const u8* light_enables;  // max_lights of each
  const host_light* host_lights;
  f32 model_ambient[3];
  u8 local_viewer;
  u8 two_side;
  u32 color_control;
  host_face_material host_material[2];  // front, back
  u8 color_material_enabled;
  u32 color_material_face, color_material_mode;
  u32 shade_model;

  // Fog.
  u8 fog_enabled;
  u32 fog_mode;
  f32 fog_density, fog_start, fog_end;
  f32 fog_color[3];

  // Points and lines.
  s32 point_size;
  u8 point_smooth_enabled;
  f32 point_attenuation[3];
  f32 line_width;
  u8 line_smooth_enabled;
  u8 line_stipple_enabled;
  u16 line_stipple_pattern;
  s32 line_stipple_factor;

  // Polygons.
  u32 polygon_mode_front, polygon_mode_back;
  u8 cull_enabled;
  u32 cull_face_mode;
  u32 front_face;
  struct {
    u8 point, line, fill;
  } poly_offset_enables;
  f32 polygon_offset_factor, polygon_offset_units;
  f32 polygon_offset_window;  // the offset in window depth
  u8 polygon_stipple_enabled;
  u8 polygon_stipple[32][4];
  u8 polygon_smooth_enabled;

  // Texture unit 0.
  struct {
    u8 texture_1d, texture_2d, texture_3d, cube_map;
  } tex_enables;
  gl_texture* tex_active[max_texture_units];  // what each unit textures with, or null
  u8 texgen_s_enabled, texgen_t_enabled;
  u32 texgen_s_mode, texgen_t_mode;
  f32 object_plane_s[4], object_plane_t[4];
  u32 tex_env_mode;
  f32 tex_env_color[4];
  u8 tex_clut_enabled;
  u32 max_tex_levels;

  // Fragment operations.
  u8 scissor_enabled;
  screen_box scissor_box;  // cut to the window
  u8 alpha_test_enabled;
  u32 alpha_func;
  f32 alpha_ref;
  u8 stencil_test_enabled;
  u32 stencil_func, stencil_param, stencil_value_mask;
  u32 stencil_fail_op, stencil_zfail_op, stencil_zpass_op;
  u8 depth_test_enabled;
  u32 depth_func;
  u8 occlusion_test_enabled;
  u8 blend_enabled;
  u32 blend_sfactor, blend_dfactor, blend_equation;
  f32 alt_alpha;  // of the constant blend colour
  u8 dither_enabled;
  u8 logic_op_enabled, color_logic_op_enabled;
  u32 logic_op_mode;

  // The frame buffer.
  u32 draw_buffer_mode, read_buffer_mode;
  u8 color_writemask[4];
  u32 index_writemask;
  u8 depth_writemask;
  u32 stencil_writemask;
  f32 clear_color_value[4];
  f32 clear_index_value;
  f64 clear_depth_value;
  u32 stencil_clear_value;

  // Pixel operations.
  f32 raster_pos[3];    // window coordinates
  f32 raster_color[4];  // or the index, in the first
  f32 pixel_scale[4], pixel_bias[4];
  f32 depth_scale, depth_bias;
  f32 pixel_zoom[2];
  s32 index_shift, index_offset;
  u8 map_color, map_stencil;
  u32 pixel_transfer_flags;
  u8 pixel_sw_enable;
  render_level pixel_render_level;  // as last set for render_class::pixels

  struct dp_procs dp_procs;
};

}  // namespace hxr
