// Renderers with polygon offset. A vertex has another depth in each triangle that shares it, so the rasterizer cannot
// be left to assemble them: each triangle or quad is sent whole, and what the next needs is kept here.
#include "dc/renderers.h"
#include "dc/writer.h"

namespace hxr::dc {
namespace {

// Sends triangles and quads, each with the next of the call's offsets.
template <family F>
class offset_writer {
 public:
  explicit offset_writer(const call& c) : out_(c.gl), offsets_(c.buffer->depth_offsets) {}

  void triangle(vertex_ref t0, vertex_ref t1, vertex_ref t2) {
    const f32 offset = offsets_[next_++];
    group<F> stores = out_.reserve(F.entries(3));
    send(stores, pair::restart, t0, offset);
    send(stores, pair::replace_oldest, t1, offset);
    stores.provoke(t2);
    send(stores, pair::replace_oldest, t2, offset);
  }

  void quad(vertex_ref q0, vertex_ref q1, vertex_ref q2, vertex_ref q3) {
    const f32 offset = offsets_[next_++];
    group<F> stores = out_.reserve(F.entries(4));
    send(stores, pair::restart, q0, offset);
    send(stores, pair::replace_oldest, q1, offset);
    stores.provoke(q3);
    send(stores, pair::replace_oldest, q2, offset);
    send(stores, pair::replace_oldest, q3, offset);
  }

  void skip_offset() { ++next_; }

 private:
  static void send(group<F>& stores, pair through, vertex_ref vertex, f32 offset) {
    f32x4 position = position_of(vertex);
    position[z_axis] = clamp_to(vertex.position->z + offset, 0.0F, full_scale);
    stores.send(through, vertex, position);
  }

  writer<F> out_;
  const f32* offsets_;
  usize next_ = 0;
};

// A flat colour always comes from the newest vertex, and so never from one that was kept.
template <family F>
void keep(const kept_vertex& place, vertex_ref vertex) {
  F.smooth() ? place.keep<F>(vertex) : place.keep_position(vertex);
}

// Strips and fans: each vertex forms a triangle with two before it, of which a fan keeps the older for good.
template <family F, bool Fan>
void connected_triangles(const call& c) {
  offset_writer<F> out(c);
  u32& owed = c.carried().dc_owed_count;
  const kept_vertex kept_older = kept_vertex::previous(c.carried(), 0);
  const kept_vertex kept_newer = kept_vertex::previous(c.carried(), 1);
  for_each_batch<F>(c, [&](batch vertices) {
    bool has_edge = !vertices.starts() && owed == 1;
    vertex_ref older = vertices.starts() ? vertices.take() : kept_older.ref();
    vertex_ref newer = kept_newer.ref();
    if (!has_edge && !vertices.empty()) {
      newer = vertices.take();
      has_edge = true;
    }
    while (!vertices.empty()) {
      const vertex_ref newest = vertices.take();
      out.triangle(older, newer, newest);
      if (!Fan) older = newer;
      newer = newest;
    }

    owed = 0;
    if (!vertices.continued()) return;
    keep<F>(kept_older, older);
    keep<F>(kept_newer, newer);
    owed = has_edge ? 1 : 2;
  });
}

// The current triangle of a list, oldest vertex first. The last `owed` vertices are still to come.
struct list_triangle {
  vertex_ref t0, t1, t2;
  u32 owed;

  void fill_from(batch& vertices) {
    for (; owed != 0 && !vertices.empty(); --owed) (owed == 2 ? t1 : t2) = vertices.take();
  }

  // Every undefined code replaces the middle vertex.
  void add(vertex_ref vertex, u32 code) {
    if (code == RC_RESTART) {
      t0 = vertex;
      owed = 2;
      return;
    }
    if (code == RC_REPLACE_OLDEST) t0 = t1;
    t1 = t2;
    t2 = vertex;
  }
};

template <family F>
void triangle_list(const call& c) {
  offset_writer<F> out(c);
  const code_reader codes(c);
  u32& owed = c.carried().dc_owed_count;
  const kept_vertex oldest = kept_vertex::first(c.carried());
  const kept_vertex middle = kept_vertex::previous(c.carried(), 0);
  const kept_vertex newest = kept_vertex::previous(c.carried(), 1);
  for_each_batch<F>(c, [&](batch vertices) {
    list_triangle t{oldest.ref(), middle.ref(), newest.ref(), vertices.starts() ? 0 : owed};
    for (bool opening = vertices.starts(); !vertices.empty(); opening = false) {
      if (t.owed == 0) {
        const vertex_ref vertex = vertices.take();
        t.add(vertex, opening ? RC_RESTART : codes.of(vertex));
      }
      t.fill_from(vertices);
      // The host gives a triangle an offset in every batch that holds some of it.
      t.owed == 0 ? out.triangle(t.t0, t.t1, t.t2) : out.skip_offset();
    }

    if (!vertices.continued()) return;
    // Vertices only ever move toward t0, so in this order none is overwritten before it is copied.
    keep<F>(oldest, t.t0);
    if (t.owed < 2) keep<F>(middle, t.t1);
    if (t.owed < 1) keep<F>(newest, t.t2);
    owed = t.owed;
  });
}

template <family F>
void quad_strip(const call& c) {
  offset_writer<F> out(c);
  const kept_vertex kept_left = kept_vertex::previous(c.carried(), 0);
  const kept_vertex kept_right = kept_vertex::previous(c.carried(), 1);
  for_each_batch<F, 2>(c, [&](batch vertices) {
    vertex_ref left = vertices.starts() ? vertices.take() : kept_left.ref();
    vertex_ref right = vertices.starts() ? vertices.take() : kept_right.ref();
    while (!vertices.empty()) {
      out.quad(left, right, vertices[0], vertices[1]);
      left = vertices.take();
      right = vertices.take();
    }

    if (!vertices.continued()) return;
    keep<F>(kept_left, left);
    keep<F>(kept_right, right);
  });
}

}  // namespace
}  // namespace hxr::dc

namespace hxr {

#define HXR_DC_OFFSET(f, sov)                                                                        \
  HXR_DC_DEFINE(tka_jvr_triangle_strip_zoffset_##f##sov, dc::connected_triangles<dc::f##sov, false>) \
  HXR_DC_DEFINE(tka_jvr_triangle_fan_zoffset_##f##sov, dc::connected_triangles<dc::f##sov, true>)    \
  HXR_DC_DEFINE(tka_jvr_triangle_list_zoffset_##f##sov, dc::triangle_list<dc::f##sov>)               \
  HXR_DC_DEFINE(tka_jvr_quad_strip_zoffset_##f##sov, dc::quad_strip<dc::f##sov>)

HXR_DC_DEPTH_FAMILIES(HXR_DC_OFFSET)

}  // namespace hxr
