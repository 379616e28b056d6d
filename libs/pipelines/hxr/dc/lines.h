// What the renderers of thin and of wide lines share.
#pragma once

#include "dc/writer.h"

namespace hxr::dc {

enum class line_style { solid, stippled };

// `from` and `to` stand in for the positions of the two ends.
template <family F>
void send_segment(group<F>& segment, vertex_ref start, f32x4 from, vertex_ref end, f32x4 to) {
  segment.send(pair::restart, start, from);
  segment.provoke(end);
  segment.send(pair::replace_oldest, end, to);
}

// A segment of GL_LINES, each of which starts the pattern afresh.
template <line_style Style, family F>
void send_separate_segment(writer<F>& out, u32 stipple, vertex_ref start, f32x4 from, vertex_ref end, f32x4 to) {
  constexpr bool stippled = Style == line_style::stippled;
  group<F> segment = out.reserve(F.entries(2) + (stippled ? 1 : 0));
  if constexpr (stippled) segment.restart_stipple(stipple);
  send_segment(segment, start, from, end, to);
}

}  // namespace hxr::dc

// Stamps out the templates `lines`, `line_strip` and `line_loop` of a file.
#define HXR_DC_DEFINE_LINES(form, f, style)                                              \
  HXR_DC_DEFINE(tka_jvr_lines_##form, dc::lines<dc::f, dc::line_style::style>)           \
  HXR_DC_DEFINE(tka_jvr_line_strip_##form, dc::line_strip<dc::f, dc::line_style::style>) \
  HXR_DC_DEFINE(tka_jvr_line_loop_##form, dc::line_loop<dc::f, dc::line_style::style>)
