// A textured vertex as it comes from a buffer or from arrays, and where its texture coordinates come from.
#pragma once

#include "state/ctx_info.h"
#include "tessellate/tess_vertex.h"

namespace hxr {

struct source_vertex {
  vertex_attributes attributes;
  std::array<f32, 2> st;  // after the texture matrix
};

// The triangles of a smooth strip that share a tile stay a strip.
inline bool draws_strip_runs(const gl_context& gl) {
  return context_of(&gl).drawing(GL_TRIANGLE_STRIP) && gl.shade_model != GL_FLAT;
}

// How the vertices of one batch come by their s and t. It holds nothing that they do not depend on, and so can be part
// of the key of a cache.
class tex_coord_sources {
 public:
  using coordinates = std::array<f32, 4>;

  tex_coord_sources(const gl_context& gl, bool in_data)
      : s_(gl, 0, gl.texgen_s_enabled != 0, gl.texgen_s_mode, gl.object_plane_s, in_data),
        t_(gl, 1, gl.texgen_t_enabled != 0, gl.texgen_t_mode, gl.object_plane_t, in_data) {}

  bool operator==(const tex_coord_sources&) const = default;

  bool data_only() const { return s_.from == origin::data && t_.from == origin::data; }

  // Gives s and t to a vertex that has its position.
  void map(const coordinates& data, source_vertex& vertex) const {
    const std::array<f32, 3>& position = vertex.attributes.position;
    const bool uses_data = s_.from == origin::data || t_.from == origin::data;
    const coordinates all{s_.value(data[0], position), t_.value(data[1], position), uses_data ? data[2] : 0,
                          uses_data ? data[3] : 1};
    vertex.st = transformed(all);
  }

  // Through the texture matrix, which is all that data_only() coordinates need.
  std::array<f32, 2> transformed(const coordinates& all) const { return {s_.transformed(all), t_.transformed(all)}; }

 private:
  enum class origin { data, object_linear, current };

  struct source {
    source(const gl_context& gl, usize index, bool generated, u32 mode, const f32 (&object_plane)[4], bool in_data) {
      const auto& matrix = context_of(&gl).view_info.texture_matrix;
      matrix_row = {matrix[index], matrix[index + 4], matrix[index + 8], matrix[index + 12]};
      if (generated && mode == GL_OBJECT_LINEAR) {
        from = origin::object_linear;
        plane = std::to_array(object_plane);
      } else if (!generated && !in_data) {
        from = origin::current;
        current = gl.current_texcoord[index];
      }
    }

    bool operator==(const source&) const = default;

    f32 value(f32 data, const std::array<f32, 3>& p) const {
      if (from == origin::data) return data;
      return from == origin::current ? current : ((plane[0] * p[0] + plane[1] * p[1]) + plane[2] * p[2]) + plane[3];
    }

    f32 transformed(const coordinates& c) const {
      return ((matrix_row[0] * c[0] + matrix_row[1] * c[1]) + matrix_row[2] * c[2]) + matrix_row[3] * c[3];
    }

    origin from = origin::data;
    coordinates plane{};
    f32 current = 0;
    coordinates matrix_row{};
  };

  source s_, t_;
};

}  // namespace hxr
