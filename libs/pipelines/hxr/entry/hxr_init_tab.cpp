/*
 * Builds the tables of entry points that take vertices and their attributes: a general one, one
 * for separate lines and one for line loops. Each is laid down in layers, from a table that
 * refuses everything, through the members the three share, to those that differ, and a later layer
 * overwrites an earlier one. Whether the context is RGBA decides between colour and index members
 * throughout.
 */
#include <bit>

#include "entry/tables.h"
#include "eval/lighting.h"
#include "hxr/host_calls.h"
#include "primitive/begin.h"
#include "vertex/vertex_formats.h"

// Each gives both forms of one member of a family to `table`.
// clang-format off
#define INSTALL(slot, member) table.slot = tka_hxr_##member; table.slot##v = tka_hxr_##member##v;
// With vertex3f as the call, PLAIN sets table.vertex3f to tka_hxr_output_vertex3f and
// table.vertex3fv to tka_hxr_output_vertex3fv; the next two only put lines or lloop into the name.
// T and n are not used here.
#define PLAIN(call, T, n) INSTALL(call, output_##call)
#define LINES(call, T, n) INSTALL(call, output_lines_##call)
#define LLOOP(call, T, n) INSTALL(call, output_lloop_##call)
#define INSTALL_EXTENSION(slot, member) table.slot = tka_hxr_##member##ZEQ; table.slot##v = tka_hxr_##member##vZEQ;
#define EXTENSION(call, T, n) INSTALL_EXTENSION(call, output_##call)
#define FORMAT(variant, name, ...) INSTALL_EXTENSION(name, variant##_##name)
// Expects both `table` and `rgba` to be in scope where it is used.
#define FORMATS(variant) \
  HXR_UNCOLORED_FORMATS(FORMAT, variant) \
  if (rgba) { HXR_COLORED_FORMATS(FORMAT, variant) } else { HXR_COLORED_FORMATS(FORMAT, variant##_index) }
// clang-format on

namespace hxr {
namespace {

// A slot that no later step fills keeps the refusing function. The cast compiles only while ptab
// has exactly the size of slot_count pointers, so a member added to one must be counted in the
// other.
ptab refusing_table() {
  std::array<entry_point<>, ptab::slot_count> slots{};
  slots.fill(tkaSetErrorInvalidOperation);
  return std::bit_cast<ptab>(slots);
}

void install_colors(ptab& table, bool rgba) {
  if (rgba) {
    HXR_COLOR_FAMILY(PLAIN)
    HXR_COLORED_FORMAT_4(FORMAT, output)
  } else {
    HXR_INDEX_FAMILY(PLAIN)
    HXR_COLORED_FORMAT_4(FORMAT, output_index)
  }
}

void install_common(ptab& table) {
  HXR_NORMAL_FAMILY(PLAIN)
  HXR_BYTE_NORMAL_FAMILY(PLAIN)
  HXR_VERTEX4_FAMILY(PLAIN)
  HXR_UNCOLORED_FORMAT_4(FORMAT, output)
  HXR_TEXCOORD_FAMILY(PLAIN)
  HXR_EVALCOORD_FAMILY(PLAIN)
  HXR_EDGE_FLAG_FAMILY(PLAIN)
  HXR_REPLACEMENT_CODE_FAMILY(EXTENSION)
  table.evalpoint1 = tka_hxr_output_evalpoint1;
  table.evalpoint2 = tka_hxr_output_evalpoint2;
  table.materialf = tka_hxr_eval_materialf;
  table.materiali = tka_hxr_eval_materiali;
  table.materialfv = tka_hxr_eval_materialfv;
  table.materialiv = tka_hxr_eval_materialiv;

  table.call_list = tkaCallList;
  table.call_lists = tkaCallLists;
  table.array_element = tkaArrayElement;
  // These slots accept a call and do nothing, where the base table would refuse it.
  std::fill(std::begin(table.ignored), std::end(table.ignored), tkaNoOp);
}

void init_general_ptab(ptab& table, bool rgba) {
  tka_hxr_init_ptab(&table, rgba);
  HXR_VERTEX_FAMILY(PLAIN)
  FORMATS(output)
}

void init_lines_ptab(ptab& table, bool rgba) {
  tka_hxr_init_ptab(&table, rgba);
  HXR_VERTEX_FAMILY(LINES)
  FORMATS(output_lines)
}

// Besides the vertices, a loop replaces the normals and, for RGBA, the colours. Plain index calls
// keep the members from install_colors.
void init_lloop_ptab(ptab& table, bool rgba) {
  tka_hxr_init_ptab(&table, rgba);
  HXR_VERTEX_FAMILY(LLOOP)
  HXR_NORMAL_FAMILY(LLOOP)
  if (rgba) {
    HXR_COLOR_FAMILY(LLOOP)
  }
  FORMATS(output_lloop)
}

}  // namespace

void tka_hxr_init_ptab(ptab* table, bool rgba) {
  *table = refusing_table();
  // Must come after the refusing table, which replaces the whole of *table.
  install_colors(*table, rgba);
  install_common(*table);
}

void tka_hxr_init_prim_tables(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  const bool rgba = is_rgba(gl);
  init_general_ptab(ci.general_ptab, rgba);
  init_lines_ptab(ci.lines_ptab, rgba);
  init_lloop_ptab(ci.lloop_ptab, rgba);

  // The four places in each list follow the rows of the begin table in hxr_slots.cpp, and the last
  // two share their functions.
  ci.begin_table = {
      .buffered = {tka_hxr_begin, tka_hxr_begin_dc_buf, tka_hxr_begin_sr_buf, tka_hxr_begin_sr_buf},
      .array = {tka_hxr_begin_va, tka_hxr_begin_dc_buf, tka_hxr_begin_sr_buf, tka_hxr_begin_sr_buf},
      .immediate = {tka_hxr_begin_imm, tka_hxr_begin_dc_imm, tka_hxr_begin_sr_imm, tka_hxr_begin_sr_imm},
  };
  ci.end_table = {tka_hxr_end, tka_hxr_end_dc, tka_hxr_end_dc, tka_hxr_end_dc};
}

}  // namespace hxr
