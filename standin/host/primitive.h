// A primitive that the host has collected whole, from immediate calls, a display list or arrays.
#pragma once

#include <memory>
#include <vector>

#include "hxr/dp_procs.h"
#include "hxr/gl_context.h"
#include "hxr/gl_enums.h"
#include "standin/host/matrix.h"

namespace hxr::standin {

// Joins the bits of attr_bit, which the pipeline knows.
namespace host_attr_bit {
inline constexpr u32 texcoord = 0x100;
inline constexpr u32 replacement_code = 0x200;
}  // namespace host_attr_bit

using face_materials = std::array<host_face_material, 2>;

// In model coordinates. Every member holds a value, whether it was given for this vertex or was current.
struct collected_vertex {
  gl_vector position{0, 0, 0, 1};
  gl_vector color{1, 1, 1, 1};
  gl_vector texcoord{0, 0, 0, 1};
  std::array<f32, 3> normal{0, 0, 1};
  f32 index = 1;
  bool edge_flag = true;
  u32 replacement_code = RC_RESTART;
  u32 given = 0;                                      // the attributes that were set since the vertex before
  std::shared_ptr<const face_materials> materials{};  // only if they have changed since; null for the current ones
};

struct collected_primitive {
  u32 mode = GL_POINTS;  // or up to triangle_list_mode
  std::vector<collected_vertex> vertices;
  u32 coordinates = 2;  // the most that a vertex was given
};

constexpr u32 render_class_of(u32 mode) {
  if (mode == GL_POINTS) return render_class::points;
  return mode < GL_TRIANGLES ? render_class::lines : render_class::polygons;
}

}  // namespace hxr::standin
