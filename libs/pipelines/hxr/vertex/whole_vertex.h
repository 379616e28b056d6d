// One immediate-mode vertex, with whichever attributes came in the same call, in the way its dispatch table needs.
#pragma once

#include "hxr/host_calls.h"
#include "vertex/hand_back.h"
#include "vertex/port.h"

namespace hxr {

enum class ptab_kind { general, lines, lloop };

// An attribute that a call does not carry.
inline constexpr components<f32, 0> absent{};

// A line loop keeps what is given up to its first vertex, so that its end can send that vertex again.

template <class T, usize N>
void keep_loop_color(ctx_info& ci, const components<T, N>& color) {
  if (N == 0 || ci.prim_vertex_count != 0) return;
  ci.lloop_save.saved_color = as_normalized<4>(color);
  ci.lloop_save.saved_mask |= lloop_part::color;
}

template <class T, usize N>
void keep_loop_normal(ctx_info& ci, const components<T, N>& normal) {
  if (N == 0 || ci.prim_vertex_count != 0) return;
  ci.lloop_save.saved_normal = as_normalized<3>(normal);
  ci.lloop_save.saved_mask |= lloop_part::normal;
}

template <class T, usize N>
void count_loop_vertex(ctx_info& ci, const components<T, N>& position) {
  if (ci.prim_vertex_count++ != 0) return;
  ci.lloop_save.saved_position = as_floats<3>(position);
  ci.lloop_save.saved_mask |= lloop_part::position;
}

// The device draws every line mode as a strip, so each segment of GL_LINES starts a new one.
inline constexpr s32 segment_start_entries = 2;

inline void count_line_vertex(fifo queue, reservation& out, ctx_info& ci) {
  if (ci.prim_vertex_count++ % 2 != 0) return;
  out.store(reg::prim_code, prim_code::restart);
  restart_line_stipple(queue, out, ci);
}

// The engine has no use for a fourth coordinate: the host takes over the primitive, and this vertex with it.
template <class T>
void hand_over_vertex(gl_context* gl, const components<T, 4>& position) {
  const components<f32, 4> v = as_floats<4>(position);
  tka_hxr_handle_punt(gl);
  gl->dispatch->vertex4f(gl, v[0], v[1], v[2], v[3]);
}

template <ptab_kind Kind, class C, usize Colors, usize Normals, class P, usize Coordinates>
[[gnu::always_inline]] inline void output_vertex(gl_context* gl, const components<C, Colors>& color,
                                                 const components<f32, Normals>& normal,
                                                 const components<P, Coordinates>& position) {
  constexpr bool launched = Coordinates < 4;
  constexpr s32 entries = (Colors > 0 ? color_entries : 0) + (Normals > 0 ? normal_entries : 0) +
                          (launched ? position_entries : 0) + (Kind == ptab_kind::lines ? segment_start_entries : 0);
  if constexpr (Kind == ptab_kind::lloop) {
    keep_loop_color(context_of(gl), color);
    keep_loop_normal(context_of(gl), normal);
    count_loop_vertex(context_of(gl), position);
  }
  if constexpr (entries > 0) {
    fifo queue = fifo_of(gl);
    reservation out = queue.reserve(entries);
    if constexpr (Kind == ptab_kind::lines) count_line_vertex(queue, out, context_of(gl));
    if constexpr (Colors > 0) store_color(out, color, context_of(gl).global_alpha);
    if constexpr (Normals > 0) store_normal(out, normal);
    if constexpr (launched) store_position(out, position);
  }
  if constexpr (!launched) hand_over_vertex(gl, position);
}

}  // namespace hxr
