/*
 * Moves vertex attributes between a collected vertex, the context's current values and the
 * device's dispatch table. An attribute_value carries one attribute as four floats with its kind
 * and count, and the switches choose the field or table entry by kind. Beside this, append builds
 * a primitive vertex by vertex, and attributes_of and can_split answer questions about what has
 * been collected.
 */
#include "standin/host/attributes.h"

#include <algorithm>

#include "device/numbers.h"

namespace hxr::standin {

attribute_value value_in(const collected_vertex& vertex, attribute kind) {
  switch (kind) {
    case attribute::color:
      return {kind, vertex.color};
    case attribute::normal:
      // Unused components are filled as OpenGL does, with 0 and a last 1, while the count says how
      // many are real.
      return {kind, {vertex.normal[0], vertex.normal[1], vertex.normal[2], 1}, 3};
    case attribute::edge_flag:
      return {kind, {vertex.edge_flag ? 1.0F : 0.0F, 0, 0, 1}, 1};
    case attribute::index:
      return {kind, {vertex.index, 0, 0, 1}, 1};
    case attribute::texcoord:
      return {kind, vertex.texcoord};
    case attribute::replacement_code:
      return {kind, {static_cast<f32>(vertex.replacement_code), 0, 0, 1}, 1};
    default:
      return {kind, vertex.position};
  }
}

void set_in(collected_vertex& vertex, const attribute_value& given) {
  const gl_vector& value = given.value;
  switch (given.kind) {
    case attribute::position:
      vertex.position = value;
      break;
    case attribute::color:
      vertex.color = value;
      break;
    case attribute::normal:
      vertex.normal = {value[0], value[1], value[2]};
      break;
    case attribute::edge_flag:
      vertex.edge_flag = value[0] != 0;
      break;
    case attribute::index:
      vertex.index = value[0];
      break;
    case attribute::texcoord:
      vertex.texcoord = value;
      break;
    case attribute::replacement_code:
      vertex.replacement_code = to_u32(value[0]);
      break;
  }
}

collected_vertex current_attributes(const host_context& gl) {
  // The position is not set here; append supplies it later.
  return {.color = std::to_array(gl.current_color),
          .texcoord = std::to_array(gl.current_texcoord),
          .normal = std::to_array(gl.current_normal),
          .index = gl.current_index,
          .edge_flag = gl.current_edge_flag != 0,
          .replacement_code = gl.current_replacement_code};
}

void set_current(host_context& gl, const attribute_value& given) {
  const gl_vector& value = given.value;
  switch (given.kind) {
    case attribute::position:
      // A position has no current value, so giving one leaves the context alone.
      break;
    case attribute::color:
      // In colour-index mode the first slot of current_color holds the index, so a colour must not
      // overwrite it.
      if (gl.rgba_mode != 0) std::ranges::copy(value, gl.current_color);
      break;
    case attribute::normal:
      std::copy_n(value.begin(), 3, gl.current_normal);
      break;
    case attribute::edge_flag:
      gl.current_edge_flag = value[0] != 0 ? 1 : 0;
      break;
    case attribute::index:
      gl.current_index = value[0];
      if (gl.rgba_mode == 0) gl.current_color[0] = value[0];  // where the device-coordinate begin looks for it
      break;
    case attribute::texcoord:
      std::ranges::copy(value, gl.current_texcoord);
      break;
    case attribute::replacement_code:
      gl.current_replacement_code = to_u32(value[0]);
      break;
  }
}

// The union over the vertices: an attribute given for just one of them counts.
u32 attributes_of(const collected_primitive& primitive) {
  u32 all = 0;
  for (const collected_vertex& vertex : primitive.vertices) all |= vertex.given;
  return all;
}

// The vertex is taken by value, so the caller's copy keeps its attributes for the next one. The
// primitive's coordinates rise to the largest count: a single four-component position makes it 4.
void append(collected_primitive& primitive, collected_vertex vertex, const attribute_value& position) {
  vertex.position = position.value;
  primitive.vertices.push_back(vertex);
  primitive.coordinates = std::max(primitive.coordinates, position.count);
}

// Tells whether the vertices so far form whole, separate primitives: 6 vertices of GL_TRIANGLES
// do, 7 leave one over. Strips, fans and the other connected modes pass only when empty.
bool can_split(const collected_primitive& primitive) {
  const usize count = primitive.vertices.size();
  switch (primitive.mode) {
    case GL_POINTS:
      return true;
    case GL_LINES:
      return count % 2 == 0;
    case GL_TRIANGLES:
      return count % 3 == 0;
    case GL_QUADS:
      return count % 4 == 0;
    default:
      return count == 0;
  }
}

void send_to_device(host_context& gl, const attribute_value& given) {
  const ptab& table = *gl.dispatch;
  const f32* value = given.value.data();
  switch (given.kind) {
    case attribute::position:
      // Two-component positions go to vertex3fv as well, so their third float must be filled in
      // beforehand.
      return (given.count == 4 ? table.vertex4fv : table.vertex3fv)(&gl, value);
    case attribute::color:
      return table.color4fv(&gl, value);
    case attribute::normal:
      return table.normal3fv(&gl, value);
    case attribute::edge_flag:
      return table.edge_flag(&gl, value[0] != 0 ? 1 : 0);
    case attribute::index:
      return table.indexfv(&gl, value);
    case attribute::texcoord:
      return table.texcoord4fv(&gl, value);
    case attribute::replacement_code:
      return table.replacementcodeui(&gl, to_u32(value[0]));
  }
}

}  // namespace hxr::standin
