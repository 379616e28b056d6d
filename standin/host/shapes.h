// What assembly, clipping, culling and the polygon modes leave of a primitive. Both render levels draw from this.
#pragma once

#include "standin/geometry/scan.h"
#include "standin/host/primitive.h"

namespace hxr::standin {

class host_context;

// A point, a segment or a convex polygon, in the device's pixels and the rasterizer's depth.
struct shape {
  u32 drawn_as = GL_FILL;  // or GL_POINT, GL_LINE
  u32 face = GL_FRONT;
  std::vector<screen_vertex> corners{};
  f64 depth_offset = 0;   // not in the corners yet
  usize last_vertex = 0;  // the one of the primitive that completed it
  bool restarts_stipple = false;
  bool joins = false;  // a segment that starts where the shape before it ends
};

struct shaped_primitive {
  std::vector<shape> shapes;
  // The primitive's own vertices, if nothing had to be cut off, left out or drawn apart from the rest.
  std::vector<screen_vertex> whole;
};

shaped_primitive shapes_of(host_context& gl, const collected_primitive& primitive);

// With the polygons cut up until shading them without regard to perspective no longer shows.
shaped_primitive subdivided(shaped_primitive shaped);

// The corners, with the offset added.
std::vector<screen_vertex> offset_corners(const shape& one);

// The code as the host understands it: one that is not defined replaces the oldest vertex.
constexpr u32 defined_code(u32 code) {
  return code == RC_RESTART || code == RC_REPLACE_MIDDLE ? code : RC_REPLACE_OLDEST;
}

}  // namespace hxr::standin
