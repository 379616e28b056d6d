/*
 * Queues the words that open a primitive, and those that precede single vertices when the caller
 * chooses the header itself. Each opener stores the mode's control word and then a first vertex
 * header, with a stipple restart added where lines are drawn. The vertex writers put their header
 * ahead of the position or evaluator coordinate it applies to.
 */
#include "vertex/headers.h"
#include "vertex/immediate.h"
#include "vertex/port.h"

namespace hxr {
namespace {

// Takes two entries of the caller's reservation.
void store_opening(reservation& out, const prim_mode_info& mode, u32 header) {
  out.store(reg::prim_code, mode.prim_ctl);
  out.store(reg::vertex_header, header);
}

template <usize N>
void send_stippled_position(gl_context* gl, const void* v, u32 header) {
  fifo queue = fifo_of(gl);
  // Room for the stipple word, the header and the position; a header that draws leaves the stipple
  // entry unused.
  reservation out = queue.reserve(2 + position_entries);
  // A header without the draw bit starts a new segment, so the pattern begins again there.
  // Vertices that draw carry it on.
  if ((header & vertex_header::draw) == 0) store_line_pattern(queue, out, context_of(gl).lines().stipple_word);
  out.store(reg::vertex_header, header);
  store_position(out, load_components<f32, N>(v), reg::vertex_block);
}

}  // namespace

void tka_hxr_output_points_hdr(gl_context* gl) {
  reservation out = fifo_of(gl).reserve(2);
  // Uses the entry for points whatever the current mode is.
  store_opening(out, context_of(gl).modes[GL_POINTS], vertex_header::draw);
}

void tka_hxr_output_line_hdr(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  fifo queue = fifo_of(gl);
  reservation out = queue.reserve(3);
  restart_line_stipple(queue, out, ci);
  // The header is a plain draw here, not the mode's hdr_base as in the strips.
  store_opening(out, ci.cur_mode(), vertex_header::draw);
}

void tka_hxr_output_tri_strip_hdr(gl_context* gl) {
  const prim_mode_info& mode = context_of(gl).cur_mode();
  reservation out = fifo_of(gl).reserve(2);
  store_opening(out, mode, mode.hdr_base);
}

// Outlines are drawn as lines, with their stipple.
void tka_hxr_output_hollow_tri_strip_hdr(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  fifo queue = fifo_of(gl);
  // Two entries for the opening and one for the stipple.
  reservation out = queue.reserve(3);
  store_opening(out, ci.cur_mode(), ci.cur_mode().hdr_base);
  restart_line_stipple(queue, out, ci);
}

void tka_hxr_output_xhr(gl_context* gl, u32 header) { fifo_of(gl).write(reg::vertex_header, header); }

void tka_hxr_output_vertex2fv_flag(gl_context* gl, const void* v, u32 header) {
  send_position(fifo_of(gl), load_components<f32, 2>(v), header);
}

void tka_hxr_output_vertex3fv_flag(gl_context* gl, const void* v, u32 header) {
  send_position(fifo_of(gl), load_components<f32, 3>(v), header);
}

void tka_hxr_output_vertex2fv_flag_lpat(gl_context* gl, const void* v, u32 header) {
  send_stippled_position<2>(gl, v, header);
}

void tka_hxr_output_vertex3fv_flag_lpat(gl_context* gl, const void* v, u32 header) {
  send_stippled_position<3>(gl, v, header);
}

void tka_hxr_output_evalcoord1fv_flag(gl_context* gl, const f32* u, u32 header) {
  // The header is a queue write of its own and must come before the coordinate.
  tka_hxr_output_xhr(gl, header);
  tka_hxr_output_evalcoord1fv(gl, u);
}

void tka_hxr_output_evalcoord2fv_flag(gl_context* gl, const f32* uv, u32 header) {
  tka_hxr_output_xhr(gl, header);
  tka_hxr_output_evalcoord2fv(gl, uv);
}

void tka_hxr_output_area_pattern(gl_context* gl, const stipple_pattern* pattern) {
  // A disabled pattern sends nothing, so the device keeps the rows it has.
  if (!pattern->enabled) return;
  fifo_of(gl).reserve(static_cast<s32>(pattern->rows.size())).store_each(reg::area_pattern_rows, pattern->rows);
}

}  // namespace hxr
