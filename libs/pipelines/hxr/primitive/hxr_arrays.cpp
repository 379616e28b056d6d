// The entry points for vertex arrays, and the choice of their parser.
#include <limits>

#include "primitive/arrays.h"
#include "primitive/fco.h"
#include "primitive/passes.h"
#include "primitive/streams.h"
#include "tessellate/parsers.h"
#include "vertex/array_reader.h"

namespace hxr {
namespace {

// For the writers that put a header before each vertex.
bool stream_with_headers(gl_context* gl) {
  const vertex_array_state& state = *gl->vertex_arrays;
  return tka_hxr_setup_fco_array(gl, state.interleaved != 0, state.interleaved_format, true, true);
}

// stream_with_headers comes last in the test because it loads `fco` when it succeeds; a layout
// refused by an earlier condition leaves the device's format untouched.
bool streams_lines(gl_context* gl) {
  const vertex_array_state& state = *gl->vertex_arrays;
  // A stream has no place to restart the stipple between segments.
  return context_of(gl).line_stipple_word == 0 && state.enabled_arrays == array_bit::vertex &&
         arrays_of(state).position.holds<f32, 3>() && (state.interleaved == 0 || state.interleaved_format == GL_V3F) &&
         stream_with_headers(gl);
}

// Takes only interleaved layouts whose record opens with the R1UI word; separate arrays go element
// by element.
bool streams_triangle_list(gl_context* gl) {
  const vertex_array_state& state = *gl->vertex_arrays;
  const u32 format = state.interleaved_format;
  return state.interleaved != 0 &&
         (format == GL_R1UI_V3F_ZEQ || format == GL_R1UI_C3F_V3F_ZEQ || format == GL_R1UI_N3F_V3F_ZEQ) &&
         stream_with_headers(gl);
}

// Null when the arrays have to go element by element.
array_parser* choose_stream(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  const vertex_array_state& state = *gl->vertex_arrays;
  // Modes with `mode_reload` need a header before each vertex, which a plain block copy cannot
  // supply. This test therefore precedes the general ones, and GL_LINES alone has a streaming
  // writer here.
  if (ci.cur_mode().mode_reload)
    return ci.drawing(GL_LINES) && streams_lines(gl) ? tka_hxr_output_lines_array : nullptr;
  if (ci.texturing_on) return nullptr;
  if (ci.drawing(triangle_list_mode)) return streams_triangle_list(gl) ? tka_hxr_output_tlist_array : nullptr;

  // An interleaved format, or a lone vertex array, is one run of records that can be copied as it
  // lies, so its strides have to be checked.
  if (state.interleaved != 0 || state.enabled_arrays == array_bit::vertex) {
    const bool described = tka_hxr_setup_fco_array(gl, state.interleaved != 0, state.interleaved_format, false, true);
    return described ? tka_hxr_block_copy_arrays : nullptr;
  }

  const array_set arrays = arrays_of(state);
  // Normals and positions in separate arrays are described to the device as GL_N3F_V3F records.
  // The strides go unchecked because tka_hxr_block_copy_arrays2 gathers each record itself.
  const bool two_triples = state.enabled_arrays == (array_bit::vertex | array_bit::normal) &&
                           arrays.position.holds<f32, 3>() && arrays.normal.holds<f32, 3>();
  return two_triples && tka_hxr_setup_fco_array(gl, true, GL_N3F_V3F, false, false) ? tka_hxr_block_copy_arrays2
                                                                                    : nullptr;
}

void set_up_textured(ctx_info& ci, const vertex_array_state& state) {
  const array_set arrays = arrays_of(state);
  const auto size_of = [](const auto& array) { return array.enabled ? static_cast<u32>(array.size) : 0; };
  // One word per component, and none for a disabled array: positions of 3, normals of 3 and
  // texture coordinates of 2 make 8.
  ci.tex_vertex_words =
      size_of(arrays.position) + size_of(arrays.normal) + size_of(arrays.color) + size_of(arrays.texcoord);
  ci.tess_funcs = tess_funcs_for(arrays.color.enabled, arrays.normal.enabled);
}

void draw_range(gl_context* gl, const vertex_array_state* arrays, s32 first, s32 count) {
  ctx_info& ci = context_of(gl);
  const prim_mode_info& mode = ci.cur_mode();
  // Runs for every range, so each range of a multi-draw gets its own header call before its
  // vertices.
  mode.hdr_func(gl);
  (mode.special_path ? mode.array_hook : ci.array_func)(gl, arrays, first, count, nullptr);
}

// GL_LINE_LOOP has no hook for elements: the ordinary parser closes the loop.
elements_parser* elements_parser_of(ctx_info& ci) {
  const prim_mode_info& mode = ci.cur_mode();
  if (mode.special_path && mode.elements_hook != nullptr) return mode.elements_hook;
  return ci.texturing_on ? tka_hxr_parse_elements_tex : tka_hxr_parse_elements;
}

}  // namespace

// The choice depends on the current mode and the vertex source stamp, so both must be up to date
// before this call; tka_hxr_begin_va sees to that through prepare_engine.
void tka_hxr_array_changed(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  ci.arrays_changed = false;
  ci.forget_buffer_format();  // `fco` and the textured record are about to be the arrays'

  // Only ranges of elements can be streamed, and the host says in the stamp whether it draws those.
  ci.array_func = (ci.mode_stamp & vertex_source_bit::arrays) != 0 ? choose_stream(gl) : nullptr;
  // A stream was found and `fco` already describes it, so the element parsers' setup is not
  // needed.
  if (ci.array_func != nullptr) return;
  ci.array_func = ci.texturing_on ? tka_hxr_parse_arrays_tex : tka_hxr_parse_arrays;
  if (ci.texturing_on) set_up_textured(ci, *gl->vertex_arrays);
}

void tka_hxr_process_draw_arrays(gl_context* gl, const vertex_array_state* arrays, s32 first, s32 count) {
  draw_in_passes(gl, [&] { draw_range(gl, arrays, first, count); });
}

void tka_hxr_process_multi_draw_arrays(gl_context* gl, const vertex_array_state* arrays, const s32* firsts,
                                       const s32* counts, s32 primcount) {
  // The loop sits inside the callback, so one run of it draws all the ranges in order. A
  // `primcount` of zero or less draws nothing.
  draw_in_passes(gl, [&] {
    for (s32 i = 0; i < primcount; ++i) draw_range(gl, arrays, firsts[i], counts[i]);
  });
}

void tka_hxr_process_draw_elements(gl_context* gl, u32 mode, s32 count, u32 type, const void* indices) {
  ctx_info& ci = context_of(gl);
  draw_in_passes(gl, [&] {
    ci.cur_mode().hdr_func(gl);
    elements_parser_of(ci)(gl, mode, count, type, indices, nullptr);
  });
}

void tka_hxr_process_draw_mesh_arrays(gl_context* gl, u32 mode, s32 first, s32 count, s32 width) {
  // The width is tested before it divides. A negative `first` would become a huge index in the
  // cast below, and fewer than two full rows make no strip.
  if (first < 0 || width <= 0 || count / width < 2) return;
  // Division drops an incomplete last row: a count of 14 with width 4 gives 3 rows, hence (3 - 1)
  // * 4 = 8 pairs, or 16 indices.
  const s32 pairs = (count / width - 1) * width;
  buffer<u32> list;
  // Twice `pairs` is passed on as an s32 count, so it must fit one. If it does not, or memory runs
  // out, nothing is drawn.
  if (pairs > std::numeric_limits<s32>::max() / 2 || !list.allocate(2 * static_cast<usize>(pairs))) return;

  auto element = static_cast<u32>(first);
  for (u32* pair = list.begin(); pair != list.end(); pair += 2, ++element) {
    // Pairs an element with the one below it in the next row: with `first` 0 and width 4 the list
    // runs 0, 4, 1, 5 and, for 3 rows, ends with 7, 11.
    pair[0] = element;
    pair[1] = element + static_cast<u32>(width);
  }
  tka_hxr_process_draw_elements(gl, mode, 2 * pairs, GL_UNSIGNED_INT, list.data());
}

}  // namespace hxr
