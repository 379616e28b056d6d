// Walking the batches of a renderer's call.
#pragma once

#include <algorithm>
#include <utility>

#include "dc/family.h"
#include "state/ctx_info.h"

namespace hxr::dc {

// The arguments of a dc_renderer.
struct call {
  gl_context* gl;
  s32 batches;
  const s32* counts;
  const dc_vertex* vertices;
  const f32* colors;
  s32 cstride;
  const u32* flags;
  const dc_buffer* buffer;

  dc_strip_state_rec& carried() const { return context_of(gl).dc_strip_state; }
};

// Where a vertex and its colour element lie: in the host's arrays, or kept from an earlier batch.
struct vertex_ref {
  const dc_vertex* position = nullptr;
  const void* color = nullptr;
};

// The vertices of one batch that have not been taken yet.
class batch {
 public:
  batch(vertex_ref first, isize cstride, isize count, u32 flags)
      : next_(first), end_(first.position + count), cstride_(cstride), flags_(flags) {}

  bool starts() const { return (flags_ & buf_flag::start) != 0; }
  bool continued() const { return (flags_ & buf_flag::continued) != 0; }
  bool resets_stipple() const { return (flags_ & buf_flag::reset_lstip) != 0; }

  isize size() const { return end_ - next_.position; }
  bool empty() const { return next_.position == end_; }

  vertex_ref operator[](isize i) const {
    return {next_.position + i, static_cast<const u8*>(next_.color) + i * cstride_};
  }

  vertex_ref take() { return std::exchange(next_, (*this)[1]); }

 private:
  vertex_ref next_;
  const dc_vertex* end_;
  isize cstride_;
  u32 flags_;
};

// Calls visit(first vertex, colour stride, count, number of the batch). The count is cut to a multiple of `Group`;
// what remains is stepped over.
template <family F, s32 Group, class Visit>
void walk_batches(const call& c, Visit visit) {
  const isize cstride = F.colored() ? c.cstride : 0;
  vertex_ref first{c.vertices, c.colors};
  for (s32 i = 0; i < c.batches; ++i) {
    const s32 count = std::max(c.counts[i], 0);
    visit(first, cstride, count - count % Group, i);
    first = batch(first, cstride, count, 0)[count];
  }
}

// For separate points, segments, triangles and quads, of `Group` vertices each. Their calls need no flags.
template <family F, s32 Group, class Draw>
void for_each_separate(const call& c, Draw draw) {
  walk_batches<F, Group>(c, [&](vertex_ref first, isize cstride, s32 count, s32 /*number*/) {
    for (batch vertices(first, cstride, count, 0); !vertices.empty();) draw(vertices);
  });
}

// For primitives that go on from batch to batch. `draw` never gets a batch that starts and is empty: the start waits
// for the first vertex, which would otherwise join the primitive before.
template <family F, s32 Group = 1, class Draw>
void for_each_batch(const call& c, Draw draw) {
  constexpr u32 opening = buf_flag::start | buf_flag::reset_lstip;
  u32& deferred = c.carried().deferred_start;
  walk_batches<F, Group>(c, [&](vertex_ref first, isize cstride, s32 count, s32 number) {
    u32 flags = c.flags[number];
    if ((flags & buf_flag::start) == 0) flags |= deferred;
    const batch vertices(first, cstride, count, flags);
    const bool waits = vertices.starts() && vertices.empty();
    deferred = waits ? flags & opening : 0;
    if (!waits) draw(vertices);
  });
}

// The replacement codes of a triangle list, which run on across the batches of a call.
class code_reader {
 public:
  explicit code_reader(const call& c) : codes_(c.buffer->rc_codes), stride_(c.buffer->rc_stride), first_(c.vertices) {}

  u32 of(vertex_ref vertex) const {
    return load_native<u32>(static_cast<const u8*>(codes_) + (vertex.position - first_) * stride_);
  }

 private:
  const void* codes_;
  isize stride_;
  const dc_vertex* first_;
};

// One of the three places in which a context keeps a vertex for the next batch.
struct kept_vertex {
  dc_vertex& position;
  dc_color& color;

  static kept_vertex first(dc_strip_state_rec& state) { return {state.dc_first_vertex, state.dc_first_color}; }
  static kept_vertex previous(dc_strip_state_rec& state, usize slot) {
    return {state.dc_prev_vertex[slot], state.dc_prev_color[slot]};
  }

  vertex_ref ref() const { return {&position, color.data()}; }

  // The vertex may be the one that is kept here.
  void keep_position(vertex_ref vertex) const { position = *vertex.position; }

  template <family F>
  void keep(vertex_ref vertex) const {
    keep_position(vertex);
    if constexpr (F.indexed()) {
      color[0] = load_native<f32>(vertex.color);
    } else if constexpr (F.colored()) {
      color = load_native<dc_color>(vertex.color);
    }
  }
};

}  // namespace hxr::dc
