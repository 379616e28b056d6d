// Renderers of the primitives that are made of triangles.
#include "dc/renderers.h"
#include "dc/writer.h"

namespace hxr::dc {
namespace {

// Turns each primitive into vertices with a code that says which corner of the rasterizer's
// current triangle they replace. The rasterizer keeps that triangle between batches, so a
// continued batch goes on without sending old vertices again. A flat colour is one word that must
// arrive with or ahead of the vertex that completes a triangle, which is why the renderers tell
// provoking vertices from the rest and reserve entries accordingly. Only the triangle list carries
// a count in the context, for a triangle that a batch cut short.
template <family F>
void triangles(const call& c) {
  writer<F> out(c.gl);
  for_each_separate<F, 3>(c, [&](batch& vertices) {
    group<F> triangle = out.reserve(F.entries(3));
    triangle.send(pair::restart, vertices.take());
    triangle.send(pair::replace_oldest, vertices.take());
    triangle.send_provoking(pair::replace_oldest, vertices.take());
  });
}

// The first two vertices of a strip or a fan, or as many as the batch has.
template <family F>
void send_first_edge(group<F> edge, pair second, batch& vertices) {
  // The caller must pass a batch that is not empty. for_each_batch sees to that by holding back a
  // start until a vertex comes.
  edge.send(pair::restart, vertices.take());
  if (!vertices.empty()) edge.send(second, vertices.take());
}

template <family F>
void triangle_strip(const call& c) {
  writer<F> out(c.gl);
  for_each_batch<F>(c, [&](batch vertices) {
    // The first two vertices complete no triangle, so no room for a flat colour is needed. From
    // the third on, each vertex replaces the oldest: after v0 v1 v2 comes v1 v2 v3.
    if (vertices.starts()) send_first_edge(out.reserve(F.leading_entries(2)), pair::replace_oldest, vertices);
    out.extend_by_all(pair::replace_oldest, vertices);
  });
}

template <family F>
void triangle_fan(const call& c) {
  writer<F> out(c.gl);
  for_each_batch<F>(c, [&](batch vertices) {
    // Replacing the middle vertex keeps the first one in every triangle: after v0 v1 v2 comes v0
    // v2 v3.
    if (vertices.starts()) send_first_edge(out.reserve(F.entries(3)), pair::replace_middle, vertices);
    out.extend_by_all(pair::replace_middle, vertices);
  });
}

// The last vertex of a quad gives its colour to both halves, so that colour goes ahead of the third.
template <family F>
void finish_quad(group<F>& quad, pair through, batch& vertices) {
  // Two vertices must be left in the batch. The colour is read from the second of them before
  // either is taken.
  quad.provoke(vertices[1]);
  quad.send(through, vertices.take());
  quad.send(through, vertices.take());
}

template <family F>
void quads(const call& c) {
  writer<F> out(c.gl);
  for_each_separate<F, 4>(c, [&](batch& vertices) {
    group<F> quad = out.reserve(F.entries(4));
    quad.send(pair::restart, vertices.take());
    quad.send(pair::replace_middle, vertices.take());
    // The third vertex draws v0 v1 v2 and the fourth v0 v2 v3, which together cover the quad.
    finish_quad(quad, pair::replace_middle, vertices);
  });
}

template <family F>
void quad_strip(const call& c) {
  writer<F> out(c.gl);
  for_each_batch<F>(c, [&](batch vertices) {
    if (vertices.starts()) send_first_edge(out.reserve(F.leading_entries(2)), pair::replace_oldest, vertices);
    // Quads are finished in pairs of vertices. Of five vertices in a starting batch, two open the
    // strip, two finish a quad and the fifth is not sent.
    while (vertices.size() >= 2) {
      group<F> quad = out.reserve(F.entries(2));
      finish_quad(quad, pair::replace_oldest, vertices);
    }
  });
}

template <family F>
void polygon(const call& c) {
  writer<F> out(c.gl);
  for_each_batch<F>(c, [&](batch vertices) {
    // A flat polygon has the colour of its first vertex, so that one alone is sent as provoking.
    // The vertices after it reserve no entry for a colour.
    if (vertices.starts()) out.reserve(F.entries(3)).send_provoking(pair::restart, vertices.take());
    while (!vertices.empty()) out.reserve(F.leading_entries(1)).send(pair::replace_middle, vertices.take());
  });
}

// Sends as many of the `owed` vertices of a triangle as the batch has, whatever their codes, and returns the rest.
template <family F>
u32 send_owed(group<F>& triangle, u32 owed, batch& vertices) {
  // With two owed and one vertex in the batch, that vertex is sent as the middle one and 1 is
  // returned. Only the last vertex completes the triangle, so only it provokes.
  if (owed == 2) {
    if (vertices.empty()) return 2;
    triangle.send(pair::replace_oldest, vertices.take());
  }
  if (vertices.empty()) return 1;
  triangle.send_provoking(pair::replace_oldest, vertices.take());
  return 0;
}

template <family F>
void triangle_list(const call& c) {
  writer<F> out(c.gl);
  const code_reader codes(c);
  u32 owed = c.carried().dc_owed_count;
  for_each_batch<F>(c, [&](batch vertices) {
    // The triangle that the batch before left open is completed first. A batch that starts drops
    // what was owed, since its first vertex restarts the triangle.
    if (!vertices.starts() && owed != 0 && !vertices.empty()) {
      group<F> rest = out.reserve(F.entries(static_cast<s32>(owed)));
      owed = send_owed(rest, owed, vertices);
    }
    for (bool opening = vertices.starts(); !vertices.empty(); opening = false) {
      const vertex_ref vertex = vertices.take();
      // The first vertex after a start always opens a triangle, whatever its own code says.
      const u32 code = opening ? RC_RESTART : codes.of(vertex);
      if (code == RC_RESTART) {
        group<F> triangle = out.reserve(F.entries(3));
        triangle.send(pair::restart, vertex);
        // If the batch ends right after the restart, 2 stays owed, and the next batch sends its
        // first two vertices without looking at their codes.
        owed = send_owed(triangle, 2, vertices);
      } else if (code == RC_REPLACE_MIDDLE || code == RC_REPLACE_OLDEST) {
        out.extend(code == RC_REPLACE_MIDDLE ? pair::replace_middle : pair::replace_oldest, vertex);
      }
    }
  });
  // Kept for the next call, which may go on with the same triangle.
  c.carried().dc_owed_count = owed;
}

}  // namespace
}  // namespace hxr::dc

namespace hxr {

// Each family gets its own instances, so the choice of what to store with a vertex is made at
// compile time.
#define HXR_DC_SURFACES(f, sov)                                                  \
  HXR_DC_DEFINE(tka_jvr_triangles_##f##sov, dc::triangles<dc::f##sov>)           \
  HXR_DC_DEFINE(tka_jvr_triangle_strip_##f##sov, dc::triangle_strip<dc::f##sov>) \
  HXR_DC_DEFINE(tka_jvr_triangle_fan_##f##sov, dc::triangle_fan<dc::f##sov>)     \
  HXR_DC_DEFINE(tka_jvr_triangle_list_##f##sov, dc::triangle_list<dc::f##sov>)   \
  HXR_DC_DEFINE(tka_jvr_quads_##f##sov, dc::quads<dc::f##sov>)                   \
  HXR_DC_DEFINE(tka_jvr_quad_strip_##f##sov, dc::quad_strip<dc::f##sov>)         \
  HXR_DC_DEFINE(tka_jvr_polygon_##f##sov, dc::polygon<dc::f##sov>)

HXR_DC_FAMILIES(HXR_DC_SURFACES)

// Without a depth there is nothing to offset.
HXR_DC_DEFINE(tka_jvr_triangle_strip_zoffset_yx, dc::triangle_strip<dc::yx>)
HXR_DC_DEFINE(tka_jvr_triangle_fan_zoffset_yx, dc::triangle_fan<dc::yx>)
HXR_DC_DEFINE(tka_jvr_triangle_list_zoffset_yx, dc::triangle_list<dc::yx>)
HXR_DC_DEFINE(tka_jvr_quad_strip_zoffset_yx, dc::triangle_strip<dc::yx>)

}  // namespace hxr
