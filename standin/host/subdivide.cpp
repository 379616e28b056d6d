// The rasterizer's registers have no w, so it shades linearly across the screen. Where perspective would show, the host
// makes up for that with smaller triangles.
#include <algorithm>

#include "standin/host/shapes.h"

namespace hxr::standin {
namespace {

constexpr f64 tolerance = 2.0 / 255;
constexpr u32 max_halvings = 10;

using triangle = std::array<screen_vertex, 3>;

screen_vertex middle(const screen_vertex& a, const screen_vertex& b) {
  const f64 weights = a.inverse_w + b.inverse_w;
  return {.x = (a.x + b.x) / 2,
          .y = (a.y + b.y) / 2,
          .z = (a.z + b.z) / 2,
          .color = (a.color * a.inverse_w + b.color * b.inverse_w) * (1 / weights),
          .inverse_w = weights / 2};
}

// It depends on the edge alone, so two triangles that share one cut it alike.
f64 shading_error(const screen_vertex& a, const screen_vertex& b) {
  const vec4 error = (a.color - b.color) * ((a.inverse_w - b.inverse_w) / (a.inverse_w + b.inverse_w) / 2);
  return std::max({std::abs(error.x), std::abs(error.y), std::abs(error.z), std::abs(error.w)});
}

void halve(triangle t, u32 halvings_left, std::vector<triangle>& pieces) {
  const std::array errors{shading_error(t[0], t[1]), shading_error(t[1], t[2]), shading_error(t[2], t[0])};
  const auto worst = std::ranges::max_element(errors);
  if (halvings_left == 0 || !(*worst > tolerance)) return pieces.push_back(t);
  std::rotate(t.begin(), t.begin() + (worst - errors.begin()), t.end());
  const screen_vertex cut = middle(t[0], t[1]);
  halve({t[0], cut, t[2]}, halvings_left - 1, pieces);
  halve({cut, t[1], t[2]}, halvings_left - 1, pieces);
}

}  // namespace

shaped_primitive subdivided(shaped_primitive shaped) {
  std::vector<shape> shapes;
  for (const shape& one : shaped.shapes) {
    const std::vector<screen_vertex>& corners = one.corners;
    std::vector<triangle> pieces;
    for (usize i = 2; i < corners.size(); ++i) halve({corners[0], corners[i - 1], corners[i]}, max_halvings, pieces);
    if (pieces.size() + 2 <= std::max<usize>(corners.size(), 2)) {
      shapes.push_back(one);
      continue;
    }
    shaped.whole.clear();
    for (const triangle& piece : pieces) {
      shapes.push_back({.face = one.face, .corners = {piece.begin(), piece.end()}, .depth_offset = one.depth_offset});
    }
  }
  shaped.shapes = std::move(shapes);
  return shaped;
}

}  // namespace hxr::standin
