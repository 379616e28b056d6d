/*
 * Cuts points, lines and polygons down to the part inside the view volume and the user's planes,
 * then maps what is left to the screen. The functions share one signed distance, zero or more
 * inside, and work through the planes in turn, each cut starting from the result of the last. New
 * vertices come from crossing, which blends positions, colours and texture coordinates alike.
 * Vertices that are not finite are rejected, so clipping has to come before the division in
 * to_screen.
 */
#include "standin/geometry/clipping.h"

#include <algorithm>

namespace hxr::standin {
namespace {

// Each row is a plane whose dot product with (x, y, z, w) is zero or more inside: the first two
// stand for x >= -w and x <= w.
constexpr std::array<vec4, 6> view_volume{
    {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1}}};

usize plane_count(user_planes planes) { return view_volume.size() + planes.size(); }

// Negative outside. The view volume's planes come first.
f64 distance(const clip_vertex& vertex, user_planes planes, usize plane) {
  return plane < view_volume.size() ? dot(view_volume[plane], vertex.clip)
                                    : dot(planes[plane - view_volume.size()], vertex.eye);
}

// One infinite or NaN coordinate is enough to spoil the sum, so a single test covers all four.
bool is_finite(const clip_vertex& vertex) { return std::isfinite(dot(vertex.clip, {1, 1, 1, 1})); }

// Always from the inside outward, so that two polygons cut their common edge at the very same point.
clip_vertex crossing(const clip_vertex& in, const clip_vertex& out, user_planes planes, usize plane) {
  const f64 depth = distance(in, planes, plane);
  // With distances 3 inside and -1 outside, t = 3 / 4. The divisor is above zero because the two
  // lie on different sides.
  const f64 t = depth / (depth - distance(out, planes, plane));
  return {.clip = mix(in.clip, out.clip, t),
          .eye = mix(in.eye, out.eye, t),
          .color = mix(in.color, out.color, t),
          .back_color = mix(in.back_color, out.back_color, t),
          .s = in.s + (out.s - in.s) * t,
          .t = in.t + (out.t - in.t) * t};
}

std::vector<clip_vertex> cut(const std::vector<clip_vertex>& polygon, user_planes planes, usize plane) {
  std::vector<clip_vertex> kept;
  for (usize i = 0; i < polygon.size(); ++i) {
    const clip_vertex& from = polygon[i];
    const clip_vertex& to = polygon[(i + 1) % polygon.size()];
    const bool from_inside = distance(from, planes, plane) >= 0;
    const bool to_inside = distance(to, planes, plane) >= 0;
    if (from_inside) kept.push_back(from);
    if (from_inside && !to_inside) kept.push_back(crossing(from, to, planes, plane));
    if (!from_inside && to_inside) {
      kept.push_back(crossing(to, from, planes, plane));
      // The rest of a cut edge keeps its own flag. The vertex where the polygon leaves has the
      // default, true, which puts the edge along the plane in the outline. A triangle that loses
      // one corner comes out with four.
      kept.back().edge = from.edge;
    }
  }
  return kept;
}

}  // namespace

// Call this before clipping, since a cut can drop the provoking corner or shift its index.
void shade_flat(std::span<clip_vertex> corners, usize provoking) {
  for (clip_vertex& corner : corners) {
    corner.color = corners[provoking].color;
    corner.back_color = corners[provoking].back_color;
  }
}

bool point_is_inside(const clip_vertex& point, user_planes planes) {
  for (usize plane = 0; plane < plane_count(planes); ++plane) {
    // Written as a negation so that a NaN distance counts as outside.
    if (!(distance(point, planes, plane) >= 0)) return false;
  }
  return is_finite(point);
}

bool clip_line(clip_vertex& from, clip_vertex& to, user_planes planes) {
  for (usize plane = 0; plane < plane_count(planes); ++plane) {
    const bool from_inside = distance(from, planes, plane) >= 0;
    const bool to_inside = distance(to, planes, plane) >= 0;
    if (!from_inside && !to_inside) return false;
    // At most one end moves per plane, as the case of both outside has returned already.
    if (!from_inside) from = crossing(to, from, planes, plane);
    if (!to_inside) to = crossing(from, to, planes, plane);
  }
  return is_finite(from) && is_finite(to);
}

std::vector<clip_vertex> clip_polygon(std::vector<clip_vertex> polygon, user_planes planes) {
  const auto inside = [planes](const clip_vertex& vertex) { return point_is_inside(vertex, planes); };
  if (!std::all_of(polygon.begin(), polygon.end(), inside)) {
    for (usize plane = 0; plane < plane_count(planes); ++plane) polygon = cut(polygon, planes, plane);
  }
  if (polygon.size() < 3 || !std::all_of(polygon.begin(), polygon.end(), is_finite)) polygon.clear();
  return polygon;
}

screen_vertex to_screen(const clip_vertex& vertex, const viewport_map& viewport, bool back_face) {
  const f64 inverse_w = 1 / vertex.clip.w;
  // A clip x of 1 with w = 2, scale 100 and translation 200 lands at 250.
  const vec4 at = vertex.clip * inverse_w * viewport.scale + viewport.translation;
  return {at.x, at.y, at.z, back_face ? vertex.back_color : vertex.color, vertex.s, vertex.t, inverse_w};
}

}  // namespace hxr::standin
