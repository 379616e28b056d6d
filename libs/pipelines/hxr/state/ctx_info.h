// The pipeline's record of a context, and the ways from the host's record to the pipeline's own.
#pragma once

#include <array>
#include <span>

#include "device/fifo.h"
#include "hxr/gl_context.h"
#include "state/dc_state.h"
#include "state/dp_info.h"
#include "state/drawable_info.h"
#include "state/engine_params.h"
#include "state/fp_traps.h"
#include "state/prim_info.h"
#include "state/tess_state.h"

namespace hxr {

// Work that waits for the next begin, where it runs in this order.
enum class validate : u32 {
  view = 0x01,
  lights = 0x02,
  front_material = 0x04,
  back_material = 0x08,
  clip_planes = 0x10,
  render_level = 0x20,
  x_source = 0x40,
  fog = 0x80,
  all = 0xff,
};

// The parts of validate::view.
enum class view_part : u32 {
  mc_to_cc = 0x01,
  viewport = 0x02,
  inverse_projection = 0x04,
  normal_matrix = 0x08,
  eye_vector_fit = 0x10,
  projection = 0x20,
  eye = 0x40,
  texture_matrix = 0x80,
  all = 0xff,
};

// Any of these makes the next device-coordinate begin choose its renderers again.
enum class dc_change : u32 {
  level = 0xffff,
  primitive = 0x10000,
  shade_model = 0x40000,
  line_stipple = 0x80000,
  line_width = 0x100000,
  vertex_source = 0x200000,
  arrays = 0x400000,
  buffer_format = 0x800000,
  color_source = 0x1000000,
  depth_output = 0x2000000,
  alpha = 0x4000000,
  view_clip = 0x8000000,
  all = 0xffffffff,
};

enum class bp_flag : u32 { buffering = 1, in_display_list = 2, all = 3 };
enum class blend_flag : u32 { on_device = 1, constant_alpha = 2, all = 3 };
enum class lloop_part : u32 { normal = 1, color = 2, position = 8, all = 11 };
// What the choice of a parser depends on besides the data's layout.
enum class parser_condition : u32 {
  header_per_vertex = 0x01,
  triangle_list = 0x02,
  line_stipple = 0x04,
  scaled_alpha = 0x08,
  all = 0x0f,
};
// Vertex fields that a streamed format does not feed.
enum class fco_fill : u32 { alpha = 1U << ELEM_COLOR3F, z = 1U << ELEM_VERTEX2F, all = alpha | z };

enum class stereo_eye : u32 { none = 0, left = 1, right = 2, both = 3 };

constexpr u32 fbc_stereo_field(stereo_eye eye) { return static_cast<u32>(eye) * fbc::stereo_buffer_enable::left; }

// The images of the registers that several parts of the pipeline rewrite, with their values in a new context.
struct register_images {
  u32 fg_color = 0;  // without the material's alpha
  u32 blend_ctl = 0;
  u32 blend_color0 = 0;
  u32 blend_color1 = 0;
  u32 fbcmp = fbcmp::all_pass;
  u32 dither_ctl = 0;
  u32 fbc = fbc::rgbx_off | fbc::y_channel::off | fbc::z_channel::off | fbc::stereo_buffer_enable::both |
            fbc::read_select::a | fbc::write_buffer_enable::a;
  u32 ppc = ppc::y_channel_source::constant | ppc::z_channel_source::variable | ppc::transparent_background::enable |
            ppc::viewport_clip::disable | ppc::alpha_blend::disable | ppc::depth_cue::disable |
            ppc::auxiliary_clip::disable;
  u32 raster_op = raster_op::copy_all;
  u32 alpha_test = 0;
  u32 stcntl = stcntl::keep_all;
  u32 index_mask = index_mask::all;
  u32 plane_mask = plane_mask::rgb;
};

// The clip registers of one pass: two view-clip rectangles, then four auxiliary ones.
struct vclip_record {
  std::array<u32, 4> view;
  std::array<u32, 8> aux;
};

// Overlay emulation keeps one index for "transparent", so that drawing with it must use another.
struct overlay_emulation {
  bool on = false;
  u32 transparent = 0;
  u32 substitute = 0;

  u32 visible_index(u32 index) const { return on && index == transparent ? substitute : index; }
};

struct stipple_pattern {
  stipple_pattern() { rows.fill(~0U); }

  bool enabled = false;
  std::array<u32, 32> rows;
};

using color_table = std::array<u32, 256>;

inline constexpr s32 no_primitive = -1;
inline constexpr u64 no_format = ~u64{0};

struct tess_func_set;

struct ctx_info {
  ctx_info() = default;
  ctx_info(const ctx_info&) = delete;  // it points into itself
  ctx_info& operator=(const ctx_info&) = delete;
  ~ctx_info() = default;

  // Its binding.
  bool usable = false;  // initialisation found a mapping of the device
  bool first_make_current = true;
  thr_info* cur_thr_info = nullptr;
  bool overlay_drawable = false;
  overlay_emulation sov_state;
  drawable_info no_window;  // stands in while the drawable is a pixmap
  fp_traps traps;

  // Deferred work.
  flags<validate> validate_mask;
  flags<view_part> view_dirty;
  flags<dc_change> dc_dirty = dc_change::all;

  // Classes and modes.
  std::array<prim_class_info, 3> classes;
  std::array<prim_mode_info, prim_mode_count> modes;
  prim_seq_table_set prim_seq_tables{};

  // The primitive whose registers are loaded.
  s32 cur_prim = no_primitive;
  s32 last_prim = no_primitive;
  render_level cur_level = render_level::engine;
  prim_class_info* cur_class = classes.data();
  const prim_seq_entry* cur_prim_seq = nullptr;
  flags<bp_flag> bp_flags;
  bool cg_open = false;  // between a compressed-geometry begin that accepted and its end
  u32 list_depth = 0;    // display lists can call display lists

  // Immediate mode.
  f32 global_alpha = 1;
  bool color_overwritten = false;
  u32 prim_vertex_count = 0;
  struct {
    u8 current = 1;
    u8 previous = 1;
  } edge_flags;
  std::array<f32, 4> cur_texcoord{};
  struct {
    flags<lloop_part> saved_mask;
    std::array<f32, 3> saved_position{};
    std::array<f32, 3> saved_normal{};
    std::array<f32, 4> saved_color{};
  } lloop_save;
  u64 map_vertex4_bits = 0;  // element_mask::evaluator1 and evaluator2

  // Host buffers and arrays: the parsers, and what they were chosen for.
  buffer_parser* buffer_func = nullptr;
  array_parser* array_func = nullptr;
  u32 mode_stamp = 0;
  bool arrays_changed = false;
  bool force_prim_reload = false;
  u64 last_buffer_format = 0;
  u64 last_buffer_format2 = 0;
  flags<parser_condition> parser_conditions;
  flags<fco_fill> fco_fill_flags;
  u32 fco_record_bytes = sizeof(f32);  // of the packed buffer format that `fco` describes
  struct {
    u32 stride = 0;
    const void* const* pointer_location = nullptr;  // the host's own pointer, which may move between draws
  } fco_array;

  // Fragment operations.
  register_images shadow_regs;
  // Set by whoever stores another word into fg_color or its twin const_color, where lit primitives expect the front
  // material's alpha.
  bool fg_color_borrowed = false;
  u32 clear_color = 0;
  u32 clear_depth = depth_stencil::depth_one;
  u32 clear_stencil = 0;
  bool depth_test_on = false;  // these two stay set: the planes may hold something
  bool stencil_test_on = false;
  bool blend_active = false;
  flags<blend_flag> blend_flags;
  bool fog_rgba = false;
  std::array<u32, 14> fog_regs{};  // five breakpoints, five values, four slopes
  stipple_pattern stipple_source;
  stipple_pattern area_pattern;

  // The geometry engine's parameters.
  light_info_rec light_info;
  material_info_rec material_info;
  view_info_rec view_info;
  clip_planes_info_rec clip_planes_info;

  // Buffers and view clipping.
  struct {
    bool draw_front = false, draw_back = false;
    bool read_front = false, read_back = false;
    stereo_eye draw_eye = stereo_eye::none;
    stereo_eye read_eye = stereo_eye::none;
  } buffer_select;
  u8* read_base = nullptr;
  vclip_record vclip_image{};
  bool vclip_multipass = false;
  u32 vclip_count = 0;
  buffer<vclip_record> vclip_records;

  // Textures.
  bool texturing_on = false;
  gl_texture* cur_texobj = nullptr;
  u32 tex_param_word = 1;
  f32 depth_const = 0;
  s32 tex_clut_size = 256;  // as the application gave it; `tex_clut` is always stretched to 256
  bool tex_clut_loadable = true;
  color_table tex_clut{};
  color_table identity_clut{};
  u32 tex_vertex_words = 0;
  const tess_func_set* tess_funcs = nullptr;
  tess_state tess;

  // Device coordinates.
  u32 line_stipple_word = 0;
  f32 dc_line_width = 0;
  bool z_needed = false;
  bool dc_smooth_family = false;  // the chosen renderers store the channel registers with each vertex
  const dc_output_table* dc_saved_table = nullptr;
  dc_strip_state_rec dc_strip_state;

  // Pixel operations.
  u32 raster_copy_type = 0;
  buffer<u8> scratch;

  // Dispatch, rebuilt at every make-current. The rows are indexed by render level.
  ptab general_ptab{}, lines_ptab{}, lloop_ptab{};
  using begin_row = std::array<entry_point<u32>, 4>;
  struct {
    begin_row buffered, array, immediate;
  } begin_table{};
  std::array<entry_point<>, 4> end_table{};

  prim_class_info& points() { return classes[0]; }
  prim_class_info& lines() { return classes[1]; }
  prim_class_info& polygons() { return classes[2]; }
  std::span<prim_mode_info> polygon_modes() { return std::span(modes).subspan(GL_TRIANGLES); }

  // Each makes the next begin choose again: its buffer parser, or its array parser as well.
  void forget_buffer_format() { last_buffer_format = last_buffer_format2 = no_format; }
  void forget_parsers() {
    forget_buffer_format();
    arrays_changed = true;
  }

  bool primitive_loaded() const { return cur_prim != no_primitive; }
  bool drawing(u32 mode) const { return cur_prim == static_cast<s32>(mode); }
  // With none loaded, that of the last one; points before the first.
  prim_mode_info& cur_mode() {
    return modes[static_cast<usize>(primitive_loaded() ? cur_prim : std::max(last_prim, 0))];
  }
};

inline ctx_info& context_of(const gl_context* gl) { return *gl->ctx_info_ptr; }
// False for a context whose initialisation found no memory or no mapping: its record may not be touched.
inline bool is_usable(const gl_context* gl) { return gl->ctx_info_ptr != nullptr && gl->ctx_info_ptr->usable; }
inline dp_info& device_of(const gl_context* gl) { return *gl->device->dp_info; }
inline fifo fifo_of(gl_context* gl) { return {gl->dev_base, gl->fifo_free}; }

// The window being drawn. A pixmap is drawn by the host, which still reports changes of state: they see a blank record.
inline drawable_info& window_of(const gl_context* gl) {
  drawable_info* window = gl->draw_drawable != nullptr ? gl->draw_drawable->drawable_info_ptr : nullptr;
  return window != nullptr ? *window : context_of(gl).no_window;
}

inline drawable_info& read_window_of(const gl_context* gl) {
  drawable_info* window = gl->read_drawable != nullptr ? gl->read_drawable->drawable_info_ptr : nullptr;
  return window != nullptr ? *window : window_of(gl);
}

inline bool is_rgba(const gl_context* gl) { return window_of(gl).rgba_visual; }

}  // namespace hxr
