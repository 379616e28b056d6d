// The register map. What the words mean is in fields.h.
#pragma once

#include "hxr/types.h"

namespace hxr {

// A register, by its word index in the device window. The upper half of the file repeats the lower: a word and its
// high twin are one register, and each path uses the address that the device expects of it.
enum class reg : u32 {
  // The rasterizer's vertex registers, without and with depth and colour (dc_word).
  dc2d_window = 0x1000000,
  dc3d_window = 0x1000800,

  // Fills. A block fill has its corner in the first two; a fast fill its phase and its last width.
  fill_block_y = 0x1000018,
  fill_block_x = 0x1000019,
  fill_phase = 0x1000018,
  fill_last_width = 0x1000019,
  fill_y = 0x100001a,
  fill_x = 0x100001b,
  fill_height = 0x100001c,
  fill_width = 0x100001d,

  // The pixel processor.
  PPC = 0x1000080,
  wid_value = 0x1000081,
  fg_color = 0x1000082,
  const_color = 0x1000882,  // the twin of fg_color
  stencil_ref = 0x1000884,
  const_z = 0x1000885,
  alpha_test = 0x1000086,
  view_clip = 0x1000088,  // two rectangles, each a minimum and a maximum word
  blend_ctl = 0x1000091,
  blend_color0 = 0x1000092,
  blend_color1 = 0x1000093,
  FBC = 0x1000095,
  raster_op = 0x1000096,
  FBCMP = 0x1000097,
  wid_match_mask = 0x1000098,
  start_up_a = 0x1000099,  // these four are written once, with values that the device asks for
  start_up_b = 0x100009a,
  start_up_c = 0x100009b,
  start_up_d = 0x10008a7,
  plane_mask = 0x10000a4,
  index_mask = 0x10000a5,
  stencil_write_mask = 0x10008a6,
  aux_clip = 0x10000a8,  // four rectangles
  draw_op = 0x10008c0,
  line_pattern = 0x10000c3,
  dc_line_pattern = 0x10008c3,
  dither_ctl = 0x10000c4,
  stencil_compare_mask = 0x10000ce,
  stcntl = 0x10000cf,
  area_pattern_rows = 0x10000e0,  // 32 of them

  // The fog table.
  fog_depth0 = 0x100008e,
  fog_depth1 = 0x100008f,
  fog_depth2 = 0x10000dc,
  fog_depth3 = 0x10000dd,
  fog_depth4 = 0x10000de,
  fog_value0 = 0x100008c,
  fog_value1 = 0x100008d,
  fog_value2 = 0x10000d8,
  fog_value3 = 0x10000d9,
  fog_value4 = 0x10000da,
  fog_slope0 = 0x1000087,
  fog_slope1 = 0x10000d4,
  fog_slope2 = 0x10000d5,
  fog_slope3 = 0x10000d6,

  // Bitmaps.
  bitmap_origin = 0x10008c5,
  bitmap_count = 0x10008c6,
  bitmap_step = 0x10008c7,
  bitmap_data = 0x10000c8,

  // The texture unit.
  TPPCR = 0x10000d0,
  tex_env_color = 0x10000d1,
  tex_load_format = 0x10000d2,
  tex_levels_below = 0x10000d3,

  // Status and control.
  hw_caps = 0x1000200,
  fifo_status = 0x1000240,
  drain_status = 0x1000250,
  unit_control = 0x1000260,

  // The geometry engine. The three views show the same vertex fields (vertex_port).
  vertex_block = 0x1000400,
  launch_view = 0x1000480,  // a store of z emits the vertex
  attr_view = 0x1000c00,
  vertex_header = 0x1000420,
  ge_data = 0x1000460,
  ge_data_end = 0x1000470,   // ends a burst of a load
  ge_data_last = 0x1000472,  // ends a packet
  stream_port = 0x1000500,
  stream_block = 0x1000d00,  // the port again, 64 bytes wide
  cg_port = 0x1000510,
  fco = 0x1000544,  // four words
  prim_code = 0x100054c,
  prim_attr = 0x100054e,
  shade_mode = 0x100054f,
  load_mode = 0x1000555,
  load_address = 0x1000556,
  load_control = 0x1000557,
  dcu_regs = 0x10006a0,  // sixteen words
};

inline constexpr u32 twin_distance = 0x800;

constexpr reg operator+(reg first, usize words) { return static_cast<reg>(static_cast<u32>(first) + words); }
constexpr reg high_twin(reg r) { return static_cast<reg>(static_cast<u32>(r) | twin_distance); }
constexpr usize byte_offset(reg r) { return 4 * static_cast<usize>(r); }

// Words of dc2d_window and dc3d_window. Each pair is y, then x; the store of x completes the vertex.
namespace dc_word {
inline constexpr u32 alpha = 3;
inline constexpr u32 red = 4;
inline constexpr u32 green = 5;
inline constexpr u32 blue = 6;
inline constexpr u32 z = 7;
inline constexpr u32 replace_oldest = 8;
inline constexpr u32 restart = 0xc;
inline constexpr u32 replace_middle = 0x10;
}  // namespace dc_word

enum class vertex_field : u32 { header, x, y, z, red, green, blue, alpha, nx, ny, nz, index, s = index, t };

// The bank says how the device reads a value. An integer is as wide as the store that writes it.
enum class vertex_bank : u32 { floats = 0, signed_integers = 0x10, unsigned_integers = 0x20, doubles = 0x40 };

constexpr reg vertex_port(reg view, vertex_bank bank, vertex_field field) {
  const usize words_per_field = bank == vertex_bank::doubles ? 2 : 1;
  return view + (static_cast<usize>(bank) + words_per_field * static_cast<usize>(field));
}

// The parameter slots of the geometry engine.
enum class geparam_id : u32 {
  stereo = 5,
  mc_to_cc = 80,
  viewport = 82,
  clip_to_eye = 83,
  normal_matrix = 84,
  eye_vector_fit = 85,
  eye_direction = 87,
  eye = 89,
  front_exponents = 94,
  back_exponents = 95,
  front_material = 96,
  back_material = 97,
  front_term = 98,
  back_term = 99,
  color_material = 100,
  lighting_mode = 101,
  light = 102,
  local_light = 103,
  light_list = 104,
  clip_planes_enabled = 105,
  clip_plane = 106,
  clip_plane_count = 107,
  start_up = 108,
  point_size = 109,
  line_width = 110,
  filter_split = 111,
  two_side = 112,
  cull = 113,
  two_side2 = 114,
  perspective = 115,
  fp_light = 116,
  tex_header = 118,
  infinite_viewer = 119,
  scene_ambient = 120,
  index_material = 121,
  align_x = 122,
  align_y = 123,
  fp_lighting = 125,
  polygon_offset = 127,
};

}  // namespace hxr
