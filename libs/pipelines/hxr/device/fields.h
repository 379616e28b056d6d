// The fields and values of the registers.
//
// PPC, FBC, FBCMP, TPPCR, unit_control and fifo_status ignore a field that is written as zero. So one field can be
// stored alone, and a register's image, whose fields are all non-zero, restores everything.
#pragma once

#include "device/registers.h"

namespace hxr {

// Gives one field of a register image a new value: set_field<ppc::depth_cue>(image, ppc::depth_cue::enable).
template <class Field>
constexpr void set_field(u32& image, u32 value) {
  image = (image & ~Field::mask) | value;
}

// The test of the alpha, stencil and depth units.
struct compare {
  static constexpr u32 always = 0, gt = 1, eq = 2, ge = 3, never = 4, le = 5, ne = 6, lt = 7;
};

// clang-format off
// Pixel processor control. The channels are colour, x (alpha or window ID), y (stencil) and z (depth).
namespace ppc {
struct color_channel_source { static constexpr u32 mask = 0x3, variable = 0x2, constant = 0x3; };
struct x_channel_source { static constexpr u32 mask = 0xc, wid = 0x4, variable = 0x8, constant = 0xc; };
struct y_channel_source { static constexpr u32 mask = 0x30, variable = 0x20, constant = 0x30; };
struct z_channel_source { static constexpr u32 mask = 0xc0, variable = 0x80, constant = 0xc0; };
struct transparent_background { static constexpr u32 mask = 0x300, disable = 0x200, enable = 0x300; };
struct area_pattern { static constexpr u32 mask = 0xc00, disable = 0x800, enable = 0xc00; };
struct viewport_clip { static constexpr u32 mask = 0x3000, disable = 0x1000, clip_2d = 0x2000, clip_3d = 0x3000; };
struct alpha_blend { static constexpr u32 mask = 0xc000, disable = 0x8000, enable = 0xc000; };
struct depth_cue { static constexpr u32 mask = 0x30000, disable = 0x20000, enable = 0x30000; };
struct auxiliary_clip { static constexpr u32 mask = 0xc0000, disable = 0x40000, aux_sub = 0x80000, aux_add = 0xc0000; };
struct wid_select { static constexpr u32 mask = 0xc00000, masked = 0x800000; };
}  // namespace ppc

// Frame buffer control. Buffers a and b hold colour, buffer c depth and stencil.
namespace fbc {
template <u32 Shift>
struct channel { static constexpr u32 mask = 3U << Shift, off = 1U << Shift, on = 2U << Shift, use_mask = mask; };
using r_channel = channel<0>;
using g_channel = channel<2>;
using b_channel = channel<4>;
using x_channel = channel<6>;
using y_channel = channel<8>;
using z_channel = channel<10>;
struct stereo_buffer_enable { static constexpr u32 mask = 0x3000, left = 0x1000, right = 0x2000, both = 0x3000; };
struct read_select { static constexpr u32 mask = 0xc000, a = 0x4000, b = 0x8000, c = 0xc000; };
struct write_buffer_enable {
  static constexpr u32 mask = 0xe0000000, a = 0x20000000, b = 0x40000000, c = 0x80000000;
  static constexpr u32 ab = a | b, ac = a | c, bc = b | c, abc = a | b | c;
};
inline constexpr u32 masked_wid_board = 0x100000;  // goes with the channels on that board
inline constexpr u32 separate_wid = 0x200000;  // goes with a page fill under such window IDs

inline constexpr u32 rgbx_mask = r_channel::mask | g_channel::mask | b_channel::mask | x_channel::mask;
inline constexpr u32 rgbx_off = r_channel::off | g_channel::off | b_channel::off | x_channel::off;
inline constexpr u32 rgbx_on = r_channel::on | g_channel::on | b_channel::on | x_channel::on;
}  // namespace fbc

// Frame buffer compare.
namespace fbcmp {
template <u32 Shift>
struct magnitude {
  static constexpr u32 enable = 0x80;  // above the three bits of the test
  static constexpr u32 of(u32 test) { return (enable | test) << Shift; }
  static constexpr u32 mask = of(7), always = of(compare::always), gt = of(compare::gt), eq = of(compare::eq),
                       ge = of(compare::ge), never = of(compare::never), le = of(compare::le), ne = of(compare::ne),
                       lt = of(compare::lt);
};
template <u32 Shift>
struct match {
  static constexpr u32 mask = 0x83U << Shift, always = 0x80U << Shift, never = 0x81U << Shift, eq = 0x82U << Shift,
                       ne = 0x83U << Shift;
};
using ab_compare = magnitude<0>;
using match_ab = match<8>;  // the window ID
using z_compare = magnitude<16>;
using match_c = match<24>;  // the stencil

inline constexpr u32 all_pass = ab_compare::always | match_ab::always | z_compare::always | match_c::always;
}  // namespace fbcmp

// Texture control.
namespace tppcr {
struct texture_function {
  static constexpr u32 mask = 0x3f,
      rep_lum = 0x20, rep_alp = 0x21, rep_int = 0x22, rep_lum_alp = 0x23, rep_rgb = 0x24, rep_rgba = 0x25,
      mod_lum = 0x26, mod_alp = 0x27, mod_int = 0x28, mod_lum_alp = 0x29, mod_rgb = 0x2a, mod_rgba = 0x2b,
      ble_lum = 0x2c, ble_alp = 0x2d, ble_int = 0x2e, ble_lum_alp = 0x2f, ble_rgb = 0x30, ble_rgba = 0x31,
      dec_rgb = 0x32, dec_rgba = 0x33;
};
struct texture_magnification { static constexpr u32 mask = 0xc0, bilinear = 0x80, nearest = 0xc0; };
struct texture_minification { static constexpr u32 mask = 0x300, bilinear = 0x200, nearest = 0x300; };
struct texture_mipmap { static constexpr u32 mask = 0xc00, level_0 = 0x400, nearest = 0x800, interpolate = 0xc00; };
struct projection { static constexpr u32 mask = 0x3000, perspective = 0x2000, orthographic = 0x3000; };
struct texture_wf_z { static constexpr u32 mask = 0x30000, send_z = 0x20000, send_wf = 0x30000; };
}  // namespace tppcr

namespace unit_control {
struct geometry { static constexpr u32 mask = 0x3, on = 0x3; };
struct decompression { static constexpr u32 mask = 0xc, on = 0xc; };
struct texture { static constexpr u32 mask = 0x30, off = 0x20, on = 0x30; };
}  // namespace unit_control

namespace fifo_status {
inline constexpr u32 free_entries = 0xfff, engine_busy = 0x1000000, pixels_busy = 0x2000000;
struct occlusion_result { static constexpr u32 mask = 0x30000, clear = 0x20000, seen = 0x30000; };
struct occlusion_test { static constexpr u32 mask = 0xc0000, off = 0x80000, on = 0xc0000; };
}  // namespace fifo_status

namespace drain_status {
inline constexpr u32 count = 0xfff, drained = 128, decompression_ready = 0x100000, pattern_ready = 0x200000;
}  // namespace drain_status

namespace hw_caps {
inline constexpr u32 cg_level_shift = 28;
}  // namespace hw_caps

// A corner of a view or auxiliary clip rectangle; bounds are inclusive.
namespace view_clip {
inline constexpr u32 coordinate_mask = 0x7ff, y_shift = 16;
inline constexpr u32 empty_min = 0x10001, empty_max = 0;
}  // namespace view_clip

namespace wid_match_mask {
inline constexpr u32 shift = 24, all = 0xff000000;
}  // namespace wid_match_mask

namespace alpha_test {
inline constexpr u32 reference_mask = 0xff, compare_shift = 16;
inline constexpr u32 pass_all = compare::always << compare_shift;
}  // namespace alpha_test

namespace blend_ctl {
inline constexpr u32 zero = 0, one = 1, one_minus_alpha = 2, alpha = 3;  // a factor
inline constexpr u32 source_shift = 0, destination_shift = 2, base = 0x10;
}  // namespace blend_ctl

namespace blend_color {
inline constexpr u32 component_bits = 9, component_mask = 0x1ff;  // signed; red is the lowest
}  // namespace blend_color

namespace raster_op {
inline constexpr u32 op = 0x80;  // plus the number of an OpenGL logic operation, in each of three bytes
inline constexpr u32 copy = 0x83, color_ops_mask = 0x8f8f, copy_color = 0x8383, copy_all = 0x838383;
}  // namespace raster_op

namespace stcntl {
inline constexpr u32 zero = 0, keep = 1, invert = 2, replace = 3, increment = 4, decrement = 5;
inline constexpr u32 fail_shift = 28, depth_fail_shift = 24, pass_shift = 20, compare_shift = 16;
inline constexpr u32 code_mask = 0x7, never_set = 0x80000;
constexpr u32 always(u32 op) { return op << fail_shift | op << depth_fail_shift | op << pass_shift; }
inline constexpr u32 keep_all = always(keep), replace_all = always(replace);
}  // namespace stcntl

namespace stencil_compare_mask {
inline constexpr u32 base = 0xf0000000, shift = 20;
}  // namespace stencil_compare_mask

namespace plane_mask {
inline constexpr u32 red = 0xff, green = 0xff00, blue = 0xff0000, rgb = red | green | blue;
}  // namespace plane_mask

namespace index_mask {
inline constexpr u32 all = 0xff, below_wid = 0xf;
}  // namespace index_mask

namespace dither_ctl {
inline constexpr u32 off = 2, on = 3;
}  // namespace dither_ctl

namespace line_pattern {
inline constexpr u32 pattern_mask = 0xffff, factor_shift = 20, max_factor = 15;  // 0 is a solid line
}  // namespace line_pattern

namespace draw_op {
inline constexpr u32 points = 0, lines = 4, smooth_lines = 5, triangles = 6, block_fill = 8, fast_fill = 9;
}  // namespace draw_op

namespace fill_phase {
inline constexpr u32 page_rectangle = 1, fast_rectangle = 2, block_set_up = 3, page_set_up = 4;
}  // namespace fill_phase

// The bitmap engine's origin and step.
namespace bitmap {
constexpr u32 point(s32 x, s32 y) { return static_cast<u32>(y) << 16 | static_cast<u32>(x); }
inline constexpr u32 row_up = point(0, -1);
}  // namespace bitmap

// Any store to prim_code starts the assembly of vertices afresh.
namespace prim_code {
inline constexpr u32 restart = 0;
struct shape { static constexpr u32 mask = 0x3, points = 0, lines = 1, triangles = 2, quads = 3; };
struct front_face { static constexpr u32 mask = 0x1800, counter_clockwise = 0x1000, clockwise = 0x1800; };
struct lighting {
  static constexpr u32 mask = 0x6018, unlit = 0x10, lit = 0x18, plain_normals = 0x4000, normalize = 0x6000;
};
inline constexpr u32 untextured = 0x10744;  // the other bits of an ordinary primitive's word
inline constexpr u32 textured = 0x64;  // and of a textured triangle's
inline constexpr u32 before_table = 0x400, after_table = 0x600;  // around a load of the texture colour table
}  // namespace prim_code

namespace prim_attr {
struct style {
  static constexpr u32 mask = 0xff, points = 0x10, big_points = 0x12, lines = 0x14, wide_lines = 0x15, fill = 0x16,
                       offset_fill = 0x11, outlines = 0x0c, wide_outlines = 0x0d, corners = 0x0e, big_corners = 0x0f,
                       textured = 0x17;
};
struct output {
  static constexpr u32 mask = 0xfc00000, dots = 0x1000000, big_dots = 0x2000000, lines = 0x3000000,
                       triangles = 0x4000000, textured = 0x5000000;
};
inline constexpr u32 line_caps = 0x40000, antialias = 0x80000;
}  // namespace prim_attr

namespace shade_mode {
inline constexpr u32 smooth = 0, flat = 0x1800, first_vertex_color = 0x10000;
}  // namespace shade_mode

// How a vertex joins its primitive. The engine keeps the word for the vertices that follow.
namespace vertex_header {
inline constexpr u32 draw = 0x1;  // a segment from the vertex before; otherwise the vertex starts one
inline constexpr u32 surface = 0x3;  // in every mode that forms triangles
struct replacement { static constexpr u32 mask = 0xc, restart = 0, oldest = 0x4, middle = 0x8; };
inline constexpr u32 reverse_winding = 0x10;
inline constexpr u32 hide_leading_edge = 0x20;  // from the vertex before
inline constexpr u32 hide_closing_edge = 0x40;  // back to the first vertex
}  // namespace vertex_header

// The vertex input format: one byte for each element of a streamed vertex, the first in the top byte of the first word.
namespace fco {
inline constexpr u32 words = 4, lanes = 16;
inline constexpr u32 field_mask = 0xf;  // a vertex_field
inline constexpr u32 type_mask = 0x30, unsigned_word = 0x20, double_float = 0x30;  // otherwise a float
inline constexpr u32 emit = 0x40, texels = 0x80;
}  // namespace fco

namespace load_mode {
inline constexpr u32 vertices = 23, texels = 62;
}  // namespace load_mode

// What a load of the texture unit carries.
namespace tex_load_format {
struct target { static constexpr u32 mask = 0x3, color_table = 0, tile = 0x3; };
inline constexpr u32 burst_texels_shift = 2, burst_texels_mask = 0x1fc;
// The components of a texel, from its most significant bits down. `l8` serves for intensity too.
struct texel {
  static constexpr u32 mask = 0x1e00, a8 = 0, l8 = 0x200, a4_l4 = 0x400, b2_g3_r3 = 0x600, abgr2 = 0x800, bgr4 = 0xa00,
                       a8_l8 = 0xc00, a1_bgr5 = 0xe00, abgr4 = 0x1000, bgr8 = 0x1200, abgr8 = 0x1400;
};
}  // namespace tex_load_format

namespace load_control {
inline constexpr u32 tile = 0x2800020, color_table = 0x3800020;  // with the words of a burst, plus one
inline constexpr u32 end_of_load = 0xc000021;  // goes to ge_data
}  // namespace load_control

// The word of geparam_id::cull.
namespace cull {
inline constexpr u32 none = 0, back = 1, front = 2, both = 3;
}  // namespace cull

// The word of geparam_id::lighting_mode. The FCORE is the slower lighting unit, which needs no fit of the eye vector.
namespace lighting_mode {
inline constexpr u32 off = 0, on = 0x1, with_lights = 0x3, fcore = 0x4, normalize = 0x8;
inline constexpr u32 floating_point = with_lights | fcore;
}  // namespace lighting_mode

namespace local_light_kind {
inline constexpr u32 point = 2, spot = 3;
}  // namespace local_light_kind

// One light's entry in geparam_id::light_list.
namespace light_slot {
inline constexpr u32 bits = 2, infinite = 1, local = 2, empty = 3;
}  // namespace light_slot

// The word of geparam_id::color_material, by the colour that follows the current colour and the faces on which it does.
namespace color_material {
inline constexpr u32 off = 0;
struct faces { u32 front, back, both; };
inline constexpr faces ambient_and_diffuse{0x1000, 0x2000, 0x3000}, emission{0x4000, 0x8000, 0xc000},
                       ambient{0x5000, 0x9000, 0xd000}, diffuse{0x6000, 0xa000, 0xe000},
                       specular{0x7000, 0xb000, 0xf000};
}  // namespace color_material
// clang-format on

}  // namespace hxr
