// The header of each vertex, in the modes in which every vertex needs its own.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// GL_LINES and the hollow quad strip, whose vertices come in pairs. `n` counts from 0.
inline u32 paired_header(const prim_mode_info& mode, usize n) {
  return mode.hdr_base | (n % 2 == 0 ? mode.start_bits : mode.draw_bits);
}

// Whether the edge from the n-th vertex back to the first of its triangle is hidden: always where it is a diagonal that
// the device's assembly adds, and by the vertex's edge flag where it closes the outline.
constexpr bool hides_closing_edge(u32 shape, usize n, bool last, bool edge_flag) {
  if (shape == GL_TRIANGLES) return n % 3 == 2 && !edge_flag;
  if (shape == GL_QUADS) return n % 4 == 2 || (n % 4 == 3 && !edge_flag);
  return last ? !edge_flag : n >= 2;
}

// Hollow GL_TRIANGLES, GL_QUADS or GL_POLYGON. An edge flag speaks for the edge that leaves its vertex, so this also
// passes the flag on to the next one.
inline u32 next_hollow_header(ctx_info& ci, u32 shape, usize n, bool last) {
  u32 header = ci.cur_mode().hdr_base;
  if (hides_closing_edge(shape, n, last, ci.edge_flags.current != 0)) header |= vertex_header::hide_closing_edge;
  if (ci.edge_flags.previous == 0) header |= vertex_header::hide_leading_edge;
  ci.edge_flags.previous = ci.edge_flags.current;
  return header;
}

}  // namespace hxr
