// The vertices of the application's arrays, for an assembler.
#pragma once

#include "tessellate/source_vertex.h"
#include "vertex/array_reader.h"

namespace hxr {

// Global alpha times a 32-bit component, rounded only once.
f32 wide_alpha(f32 global_alpha, u32 component);
f32 wide_alpha(f32 global_alpha, s32 component);

// One primitive of `count` elements, whose numbers are an element_range or an index_list.
template <class Numbers>
class array_source {
 public:
  array_source(const gl_context* gl, const vertex_array_state& state, Numbers numbers, s32 count)
      : gl_(*gl), arrays_(arrays_of(state)), numbers_(numbers), count_(count) {
    if (context_of(gl).drawing(GL_QUADS)) count_ &= ~3;
    if (context_of(gl).drawing(GL_QUAD_STRIP)) count_ &= ~1;
  }

  bool has_color() const { return arrays_.color.enabled; }
  bool has_normal() const { return arrays_.normal.enabled; }

  template <class Assembler>
  void feed(Assembler& out) const {
    const tex_coord_sources sources(gl_, arrays_.texcoord.enabled);
    source_vertex vertex{};
    // Without codes a triangle list is drawn as separate triangles, as it is untextured, and is not measured.
    out.begin(Assembler::draws ? u32{RC_RESTART} : 0);
    for (s32 n = 0; n < count_ && !out.satisfied(); ++n) {
      const s64 i = numbers_[n];
      if (!arrays_.position.read(i, [&](auto given) { vertex.attributes.position = as_floats<3>(given); })) return;
      if constexpr (Assembler::draws) read_shading(i, vertex.attributes);
      arrays_.replacement_code.read(i, [&](auto code) { out.set_replacement_code(code[0]); });

      std::array<f32, 2> texcoord{};  // r and q are not read
      arrays_.texcoord.read(i, [&](auto given) { texcoord = as_floats<2>(given); });
      sources.map({texcoord[0], texcoord[1], 0, 1}, vertex);
      out.add(vertex);
    }
  }

 private:
  void read_shading(s64 i, vertex_attributes& attributes) const {
    arrays_.normal.read(i, [&](auto given) { attributes.normal = as_normalized<3>(given); });
    arrays_.color.read(i, [&]<class T, usize N>(components<T, N> given) {
      const f32 global_alpha = context_of(&gl_).global_alpha;
      attributes.color = as_normalized<4>(given);
      if constexpr (N == 4 && std::integral<T> && sizeof(T) == sizeof(u32))
        attributes.color[3] = wide_alpha(global_alpha, given[3]);
      else
        attributes.color[3] *= global_alpha;
    });
  }

  const gl_context& gl_;
  array_set arrays_;
  Numbers numbers_;
  s32 count_;
};

}  // namespace hxr
