// Renderers of points, and of lines one pixel wide.
#include "dc/lines.h"
#include "dc/renderers.h"

namespace hxr::dc {
namespace {

// Sends points one vertex at a time and separate lines as pairs, and leaves the joining of strips
// and loops to the rasterizer, which holds the newest vertex between batches. A continued batch
// therefore sends just its own vertices. A loop needs its first vertex again at the very end, so
// that one is kept in the context until a batch comes that is not continued.
template <family F>
void points(const call& c) {
  writer<F> out(c.gl);
  for_each_separate<F, 1>(c, [&](batch& vertices) { out.reserve(F.entries(1)).send_point(vertices.take()); });
}

template <family F, line_style Style>
void lines(const call& c) {
  writer<F> out(c.gl);
  const u32 stipple = context_of(c.gl).line_stipple_word;
  for_each_separate<F, 2>(c, [&](batch& vertices) {
    const vertex_ref start = vertices.take();
    const vertex_ref end = vertices.take();
    send_separate_segment<Style>(out, stipple, start, position_of(start), end, position_of(end));
  });
}

// The rasterizer holds the last vertex of the batch before, and its stipple pattern runs on.
template <line_style Style, family F>
void send_strip(writer<F>& out, u32 stipple, batch vertices) {
  if (vertices.starts()) {
    if (Style == line_style::stippled && vertices.resets_stipple()) out.reserve(1).restart_stipple(stipple);
    // A lone vertex draws nothing, so no entry is reserved for a flat colour.
    out.reserve(F.leading_entries(1)).send(pair::restart, vertices.take());
  }
  out.extend_by_all(pair::replace_oldest, vertices);
}

template <family F, line_style Style>
void line_strip(const call& c) {
  writer<F> out(c.gl);
  const u32 stipple = context_of(c.gl).line_stipple_word;
  for_each_batch<F>(c, [&](const batch& vertices) { send_strip<Style>(out, stipple, vertices); });
}

template <family F, line_style Style>
void line_loop(const call& c) {
  writer<F> out(c.gl);
  const u32 stipple = context_of(c.gl).line_stipple_word;
  const kept_vertex first = kept_vertex::first(c.carried());
  for_each_batch<F>(c, [&](const batch& vertices) {
    // send_strip works on its own copy of the batch, so vertices[0] below is still the batch's
    // first vertex.
    send_strip<Style>(out, stipple, vertices);
    if (!vertices.continued()) {
      // The closing segment ends at the loop's first vertex, which is in this batch only if the
      // loop began here.
      out.extend(pair::replace_oldest, vertices.starts() ? vertices[0] : first.ref());
    } else if (vertices.starts()) {
      first.keep<F>(vertices[0]);
    }
  });
}

}  // namespace
}  // namespace hxr::dc

namespace hxr {

#define HXR_DC_THIN(f, sov)                                      \
  HXR_DC_DEFINE(tka_jvr_points_##f##sov, dc::points<dc::f##sov>) \
  HXR_DC_DEFINE_LINES(f##sov, f##sov, solid)                     \
  HXR_DC_DEFINE_LINES(f##_ls##sov, f##sov, stippled)

HXR_DC_FAMILIES(HXR_DC_THIN)

}  // namespace hxr
