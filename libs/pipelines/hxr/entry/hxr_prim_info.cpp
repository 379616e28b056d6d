/*
 * Fills the records that describe how each kind of primitive is drawn. Points, lines and polygons
 * each get a class with its control words, and each primitive mode gets a record that names its
 * class, header function, entry table and, for surfaces, the sequence in which vertices form
 * triangles. These records hold pointers into the same ctx_info, so it must stay where it is once
 * they are filled.
 */
#include "entry/tables.h"
#include "primitive/arrays.h"
#include "primitive/buffers.h"
#include "primitive/two_pass.h"
#include "vertex/headers.h"

namespace hxr {
namespace {

using shape = prim_code::shape;
using replacement = vertex_header::replacement;

void init_class(prim_class_info& prim_class, const dp_options& options, u32 code, u32 attr_word, u32 draw_op) {
  constexpr u32 plain = ppc::area_pattern::disable | ppc::x_channel_source::wid;
  // Shared by both control words below, which differ only in whether the colour source is variable
  // or constant.
  prim_class.sr_reasons = options.no_dc ? reason::option : 0;
  // Reasons entered here come from options and so stand from the start: no_dc puts one in
  // sr_reasons, no_mc one in dc_reasons.
  prim_class.dc_reasons = options.no_mc ? reason::option : 0;
  prim_class.class_flags.set(class_flag::use_bp, options.use_bp != 0);
  prim_class.drawn_as = code;
  prim_class.class_code = code;
  prim_class.attr_word = attr_word;
  prim_class.ppc_mc = plain | ppc::color_channel_source::variable;
  prim_class.ppc_dc = plain | ppc::color_channel_source::constant;
  // Points into the record itself, so a copy of a class would still refer to the original's word.
  prim_class.ppc_cur = &prim_class.ppc_mc;
  prim_class.dc_word2 = draw_op;
}

void init_classes(ctx_info& ci, const dp_options& options, bool line_caps) {
  using output = prim_attr::output;
  using style = prim_attr::style;
  init_class(ci.points(), options, render_class::points, output::dots | style::points, draw_op::points);
  init_class(ci.lines(), options, render_class::lines,
             output::lines | style::lines | (line_caps ? prim_attr::line_caps : 0), draw_op::lines);
  init_class(ci.polygons(), options, render_class::polygons, output::triangles | style::fill, draw_op::triangles);
  ci.polygons().relevance_mask = polygon_reason::when_filled;
}

// The base of the other modes. Hooks, sequence and extra bits keep the defaults of prim_mode_info
// unless the caller sets them; points and line strips need no more than this.
prim_mode_info plain_mode(ctx_info& ci, prim_class_info& prim_class, u32 assembled, entry_point<> hdr_func) {
  prim_mode_info mode;
  mode.prim_ctl = prim_code::untextured | prim_code::lighting::unlit | prim_code::lighting::plain_normals |
                  prim_code::front_face::counter_clockwise | assembled;
  mode.hdr_func = hdr_func;
  mode.ptab_ptr = &ci.general_ptab;
  mode.class_ptr = &prim_class;
  return mode;
}

prim_mode_info polygon_mode(ctx_info& ci, u32 assembled, u32 replaces, std::span<const prim_seq_entry> sequence) {
  prim_mode_info mode = plain_mode(ci, ci.polygons(), assembled, tka_hxr_output_tri_strip_hdr);
  mode.hdr_base = vertex_header::surface | replaces;
  mode.buffer_hook = tka_hxr_output_surf_2pass;
  mode.array_hook = tka_hxr_output_surf_2pass_arrays;
  mode.elements_hook = tka_hxr_output_surf_2pass_elements;
  // Only the address is kept, so the sequence has to live as long as the mode.
  mode.prim_seq = sequence.data();
  return mode;
}

void init_line_modes(ctx_info& ci) {
  // Separate lines and loops start as copies of the strip, so a change made here reaches them as
  // well.
  const prim_mode_info& strip = ci.modes[GL_LINE_STRIP] =
      plain_mode(ci, ci.lines(), shape::lines, tka_hxr_output_line_hdr);

  prim_mode_info& lines = ci.modes[GL_LINES] = strip;
  lines.mode_reload = true;
  lines.draw_bits = vertex_header::draw;
  lines.ptab_ptr = &ci.lines_ptab;

  // A loop is a strip with a closing segment back to its first vertex; its own hooks and entry
  // table set it apart.
  prim_mode_info& loop = ci.modes[GL_LINE_LOOP] = strip;
  loop.special_path = true;
  loop.buffer_hook = tka_hxr_output_lloop_buffer;
  loop.array_hook = tka_hxr_output_lloop_array;
  loop.ptab_ptr = &ci.lloop_ptab;
}

// The replacement tells which earlier vertex a new one displaces. After 0, 1, 2 a strip drops the
// oldest and vertex 3 gives 1, 2, 3; a fan drops the middle one and gives 0, 2, 3, so its first
// vertex stays. Separate triangles and quads start afresh.
void init_polygon_modes(ctx_info& ci) {
  const prim_seq_table_set& seq = ci.prim_seq_tables;
  ci.modes[GL_TRIANGLES] = polygon_mode(ci, shape::triangles, replacement::restart, seq.triangles);
  ci.modes[GL_TRIANGLE_STRIP] = polygon_mode(ci, shape::triangles, replacement::oldest, seq.triangle_strip);
  ci.modes[GL_TRIANGLE_FAN] = polygon_mode(ci, shape::triangles, replacement::middle, seq.triangle_fan);
  ci.modes[GL_QUADS] = polygon_mode(ci, shape::quads, replacement::restart, seq.quads);
  ci.modes[GL_QUAD_STRIP] = polygon_mode(ci, shape::quads, replacement::oldest, seq.quad_strip);
  ci.modes[GL_QUAD_STRIP].start_bits = vertex_header::hide_leading_edge;  // the diagonals
  ci.modes[GL_POLYGON] = polygon_mode(ci, shape::triangles, replacement::middle, seq.polygon);
  ci.modes[triangle_list_mode] = polygon_mode(ci, shape::triangles, replacement::restart, seq.triangle_list);
}

}  // namespace

// Each entry gives the corner a vertex overwrites, whether the winding is kept or reversed, the
// entry for the next vertex, and whether a triangle is complete. A strip cycles through three
// corners and two windings, so its pattern repeats after six entries: the last of its eight leads
// back to entry 2.
void tka_tex_init(ctx_info* ci) {
  constexpr bool kept = true, reversed = false, emit = true, wait = false;
  constexpr prim_seq_entry first{0, kept, 1, wait}, second{1, kept, 2, wait}, third{2, kept, 3, emit};

  prim_seq_table_set& seq = ci->prim_seq_tables;
  seq.triangles = {{first, second, {2, kept, 0, emit}}};
  // Vertices 0, 1, 2 give the first triangle. Vertex 3 then overwrites corner 1, leaving 0, 3, 2,
  // which reversed is 0, 2, 3; after that the next quad begins at entry 0.
  seq.quads = {{first, second, third, {1, reversed, 0, emit}}};
  // As for a quad, but entry 3 leads back to entry 2: vertex 4 overwrites corner 2 and gives 0, 3,
  // 4 with the winding kept. The two entries then alternate for as long as vertices come.
  seq.polygon = {{first, second, third, {1, reversed, 2, emit}}};
  std::copy(seq.polygon.begin(), seq.polygon.end(), seq.triangle_fan.begin());
  // clang-format off
  seq.triangle_strip = {{first, second, third, {0, reversed, 4, emit}, {1, kept, 5, emit}, {2, reversed, 6, emit},
                         {0, kept, 7, emit}, {1, reversed, 2, emit}}};
  // clang-format on
  seq.quad_strip = seq.triangle_strip;
  // A single entry that leads back to itself and never asks for a triangle.
  seq.triangle_list = {{{0, kept, 0, wait}}};
}

void init_prim_info(ctx_info& ci, const dp_options& options, bool line_caps) {
  tka_tex_init(&ci);
  init_classes(ci, options, line_caps);
  ci.modes[GL_POINTS] = plain_mode(ci, ci.points(), shape::points, tka_hxr_output_points_hdr);
  init_line_modes(ci);
  init_polygon_modes(ci);
}

}  // namespace hxr
