// Clipping against the view volume and the user's planes, and the step from there to the screen.
#pragma once

#include <span>
#include <vector>

#include "standin/geometry/scan.h"

namespace hxr::standin {

struct clip_vertex {
  vec4 clip;
  vec4 eye;  // what the user's planes are tested against
  vec4 color, back_color;
  f64 s = 0, t = 0;
  bool edge = true;  // of a polygon: the edge to the next vertex is part of its outline
};

// Gives every corner the colours of one.
void shade_flat(std::span<clip_vertex> corners, usize provoking);

using user_planes = std::span<const vec4>;

// A vertex that is not finite is outside.
bool point_is_inside(const clip_vertex& point, user_planes planes);

// False when nothing is left.
bool clip_line(clip_vertex& from, clip_vertex& to, user_planes planes);

// Empty when nothing is left. As in OpenGL, an edge along a clip plane is part of the outline.
std::vector<clip_vertex> clip_polygon(std::vector<clip_vertex> polygon, user_planes planes);

// screen = clip / w * scale + translation
struct viewport_map {
  vec4 scale, translation;
};

screen_vertex to_screen(const clip_vertex& vertex, const viewport_map& viewport, bool back_face = false);

}  // namespace hxr::standin
