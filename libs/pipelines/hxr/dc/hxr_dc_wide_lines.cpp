// Renderers of wide lines. The rasterizer draws lines one pixel wide, so a wide one is drawn in passes: parallel lines
// one pixel apart across its minor axis, and centred on it.
#include <cmath>

#include "dc/lines.h"
#include "dc/renderers.h"

namespace hxr::dc {
namespace {

struct spread {
  // So many cover the screen from wherever on it the line lies.
  static constexpr s32 max_passes = 2 * screen_size;

  explicit spread(f32 width)
      : passes(std::clamp(to_s32(width + 0.5F), 0, max_passes)),
        half(static_cast<f32>(passes - 1) * (units_per_pixel / 2)) {}

  s32 passes;
  f32 half;  // from the line to the outermost pass
};

// 1 along the axis on which the passes of a segment are shifted, and 0 along the others.
f32x4 across(vertex_ref start, vertex_ref end) {
  const f32 dx = std::fabs(end.position->x - start.position->x);
  const f32 dy = std::fabs(end.position->y - start.position->y);
  return dx >= dy ? f32x4{0, 1, 0, 0} : f32x4{1, 0, 0, 0};
}

// Separate wide lines keep the low eight bits of a flat index where the other renderers clamp it. Their channels are
// clamped all the same: wrapped, a red of 1.5 would come out darker than one of 0.5.
template <family F, line_style Style>
void lines(const call& c) {
  writer<F> out(c.gl, index_range::wrapped);
  const spread wide(context_of(c.gl).dc_line_width);
  const u32 stipple = context_of(c.gl).line_stipple_word;
  for_each_separate<F, 2>(c, [&](batch& vertices) {
    const vertex_ref start = vertices.take();
    const vertex_ref end = vertices.take();
    const f32x4 unit = across(start, end);
    f32x4 from = position_of(start) - unit * wide.half;
    f32x4 to = position_of(end) - unit * wide.half;
    for (s32 pass = 0; pass < wide.passes; ++pass) {
      send_separate_segment<Style>(out, stipple, start, from, end, to);
      from += unit * units_per_pixel;
      to += unit * units_per_pixel;
    }
  });
}

// Neighbouring segments can be shifted along different axes, so they share no vertex.
template <family F>
void send_pass(writer<F>& out, const spread& wide, s32 pass, vertex_ref start, vertex_ref end) {
  const f32x4 unit = across(start, end);
  const f32x4 back = unit * wide.half;
  const f32x4 forward = unit * (static_cast<f32>(pass) * units_per_pixel);
  group<F> segment = out.reserve(F.entries(2));
  send_segment(segment, start, position_of(start) - back + forward, end, position_of(end) - back + forward);
}

// Each pass runs the whole length of a batch, so that the pattern runs on from segment to segment.
template <family F, line_style Style, bool Closed>
void connected_lines(const call& c) {
  writer<F> out(c.gl);
  const spread wide(context_of(c.gl).dc_line_width);
  const u32 stipple = context_of(c.gl).line_stipple_word;
  const kept_vertex first = kept_vertex::first(c.carried());
  const kept_vertex previous = kept_vertex::previous(c.carried(), 0);
  for_each_batch<F>(c, [&](const batch& whole) {
    const vertex_ref loop_start = whole.starts() ? whole[0] : first.ref();
    for (s32 pass = 0; pass < wide.passes; ++pass) {
      if constexpr (Style == line_style::stippled) out.reserve(1).restart_stipple(stipple);
      batch vertices = whole;
      vertex_ref start = vertices.starts() ? vertices.take() : previous.ref();
      while (!vertices.empty()) {
        const vertex_ref end = vertices.take();
        send_pass(out, wide, pass, start, end);
        start = end;
      }
      if (Closed && !whole.continued()) send_pass(out, wide, pass, start, loop_start);
    }
    if (whole.continued() && !whole.empty()) {
      if (Closed && whole.starts()) first.keep<F>(loop_start);
      previous.keep<F>(whole[whole.size() - 1]);
    }
  });
}

template <family F, line_style Style>
void line_strip(const call& c) {
  connected_lines<F, Style, false>(c);
}

template <family F, line_style Style>
void line_loop(const call& c) {
  connected_lines<F, Style, true>(c);
}

}  // namespace
}  // namespace hxr::dc

namespace hxr {

#define HXR_DC_WIDE(f, sov)                         \
  HXR_DC_DEFINE_LINES(wide_##f##sov, f##sov, solid) \
  HXR_DC_DEFINE_LINES(wide_##f##_ls##sov, f##sov, stippled)

HXR_DC_FAMILIES(HXR_DC_WIDE)

}  // namespace hxr
