// The vertices of the application's arrays, for an assembler.
#pragma once

#include <optional>
#include <span>

#include "tessellate/source_vertex.h"
#include "vertex/array_reader.h"

namespace hxr {

// Elements that are converted together, one array after another, so that each layout is looked at once for them all.
struct element_block {
  static constexpr s32 capacity = 48;  // whole triangles

  usize count;
  std::optional<s64> first;  // of consecutive elements, which need no `numbers`
  std::array<s64, capacity> numbers;
  std::array<source_vertex, capacity> vertices;
  bool coded;
  std::array<u32, capacity> codes;
};

// One primitive of array elements.
class array_source {
 public:
  array_source(const gl_context* gl, const vertex_array_state& state, s32 first, s32 count);
  array_source(const gl_context* gl, const vertex_array_state& state, s32 count, u32 index_type, const void* indices);

  template <class Assembler>
  void feed(Assembler& out) const {
    // Without codes a triangle list is drawn as separate triangles, as it is untextured, and is not measured.
    out.begin(Assembler::draws ? u32{RC_RESTART} : 0);
    element_block block{};
    for (s32 done = 0; done < count_ && !out.satisfied(); done += static_cast<s32>(block.count)) {
      if (!read_geometry(done, block)) return;
      if constexpr (Assembler::draws) read_shading(block);
      const auto vertices = std::span(block.vertices).first(block.count);
      if (!block.coded) {
        out.add(vertices);
        continue;
      }
      for (usize i = 0; i < vertices.size(); ++i) {
        out.set_replacement_code(block.codes[i]);
        out.add(vertices.subspan(i, 1));
      }
    }
  }

 private:
  // Fills a block with the elements from the `done`-th on. False when the positions have no layout that OpenGL allows.
  bool read_geometry(s32 done, element_block& block) const;
  void read_shading(element_block& block) const;

  array_set arrays_;
  tex_coord_sources sources_;
  f32 global_alpha_;
  s32 first_;
  s32 count_;
  u32 index_type_ = 0;
  const void* indices_ = nullptr;  // for a range, none
};

}  // namespace hxr
