// Plays the host at the slots, for primitives whose form the test must choose itself.
#pragma once

#include "tests/support/fixture.h"

namespace hxr::test {

struct host_buffer {
  u64 format = 0;
  u64 mask = 0;
  std::vector<u32> data;

  s32 bytes() const { return static_cast<s32>(data.size() * sizeof(u32)); }
};

inline host_buffer packed(u64 format, std::vector<u32> data) {
  u64 mask = 0;
  for (u64 codes = format; codes != 0; codes >>= 8) mask |= u64{1} << (codes & 0xff);
  return {format, mask, std::move(data)};
}

// Each item is its tag and its payload.
inline host_buffer tagged(const std::vector<std::vector<u32>>& items) {
  host_buffer made;
  for (const std::vector<u32>& item : items) {
    made.mask |= u64{1} << (item[0] - 2);
    made.data.insert(made.data.end(), item.begin(), item.end());
  }
  return made;
}

// `count` words that tell their places: 1.0, 2.0 and so on.
inline std::vector<u32> counting(usize count) {
  std::vector<u32> all;
  for (usize i = 1; i <= count; ++i) all.push_back(word_of(static_cast<f32>(i)));
  return all;
}

inline constexpr u32 PPC = 0x1000080, FG_COLOR = 0x1000082, CONST_COLOR = 0x1000882, LINE_PATTERN = 0x10000c3,
                     DRAW_OP = 0x10008c0, HEADER = 0x1000420, PRIM_CODE = 0x100054c, PRIM_ATTR = 0x100054e,
                     SHADE_MODE = 0x100054f, FCO = 0x1000544, STREAM = 0x1000500;

struct slot_test : pipeline_test {
  render_level level_of(u32 mode) { return gl->settings(standin::render_class_of(mode)).level; }

  // Through the slot of the level that the host believes the class to be at.
  void begin(call_kind kind, u32 mode) {
    gl->vertex_source = kind == call_kind::arrays ? 2 : 0;
    gl->dp_procs.begin_slots[slot_index(level_of(mode), kind)](gl, mode);
  }
  void end(call_kind kind, u32 mode) { gl->dp_procs.end_slots[slot_index(level_of(mode), kind)](gl); }

  template <class Draw>
  void bracket(call_kind kind, u32 mode, Draw inside) {
    begin(kind, mode);
    inside();
    end(kind, mode);
  }
  void bracket(call_kind kind, u32 mode) {
    bracket(kind, mode, [] {});
  }

  void describe(const host_buffer& buffer) {
    gl->buffer_format = buffer.format;
    gl->buffer_element_mask = buffer.mask;
  }

  void draw(u32 mode, const host_buffer& buffer) { draw(mode, buffer, buffer.data.data(), buffer.bytes()); }
  void draw(u32 mode, const host_buffer& buffer, const void* data, s32 nbytes) {
    describe(buffer);
    bracket(call_kind::buffer, mode, [&] { gl->dp_procs.process_vertex_list(gl, nbytes, 0, data, nullptr); });
  }

  void draw_arrays(u32 mode, s32 first, s32 count) {
    bracket(call_kind::arrays, mode, [&] { gl->dp_procs.process_draw_arrays(gl, &gl->arrays, first, count); });
  }
  void draw_elements(u32 mode, s32 count, u32 type, const void* indices) {
    bracket(call_kind::arrays, mode, [&] { gl->dp_procs.process_draw_elements(gl, mode, count, type, indices); });
  }

  void only_vertex_array(s32 size, u32 type, s32 stride, const void* data) {
    for (u32 array : {GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_INDEX_ARRAY, GL_EDGE_FLAG_ARRAY, GL_TEXTURE_COORD_ARRAY,
                      GL_REPLACEMENT_CODE_ARRAY_ZEQ})
      glDisableClientState(array);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(size, type, stride, data);
  }

  // Of the vertices that the engine has taken since the last call.
  std::vector<f32> take_xs() {
    std::vector<f32> xs;
    for (const auto& vertex : take_vertices(device())) xs.push_back(vertex.position[0]);
    return xs;
  }
  std::vector<u32> take_headers() {
    std::vector<u32> headers;
    for (const auto& vertex : take_vertices(device())) headers.push_back(vertex.header);
    return headers;
  }

  // The words stored into any of the four format registers.
  std::vector<u32> take_fco() {
    std::vector<u32> stored;
    for (const bus_event& one : take_writes(device()))
      if (one.word >= FCO && one.word < FCO + 4) stored.push_back(static_cast<u32>(one.value));
    return stored;
  }
};

}  // namespace hxr::test
