// Scan conversion in the device's coordinates: y grows downward, and a pixel is sampled at its integer coordinates.
// Any input is safe; what is not finite draws nothing.
#pragma once

#include <functional>
#include <span>

#include "standin/geometry/rectangles.h"
#include "standin/geometry/vectors.h"

namespace hxr::standin {

struct screen_vertex {
  f64 x = 0, y = 0, z = 0;
  vec4 color;
  f64 s = 0, t = 0;
  f64 inverse_w = 1;
};

// Perspective-correct, with the change for one pixel's step.
struct texture_point {
  f64 s = 0, t = 0;
  f64 ds_dx = 0, dt_dx = 0, ds_dy = 0, dt_dy = 0;
};

struct scan_fragment {
  s32 x = 0, y = 0;
  f64 z = 0;
  vec4 color;
  texture_point texture;  // triangles only
};

// Takes the fragments that lie within its bounds.
struct scan_target {
  clip_rect bounds;
  std::function<void(const scan_fragment&)> take;
};

// The counter runs on from one segment to the next until its owner sets it back to 0.
struct line_stipple {
  u32 pattern = 0xffff;  // the lowest bit first
  u32 factor = 1;
  u32 counter = 0;
};

// A square. Sizes and widths are rounded to whole pixels, at least one.
void scan_point(const scan_target& target, const screen_vertex& point, f64 size = 1);

// Leaves out the last pixel, as OpenGL does.
void scan_line(const scan_target& target, const screen_vertex& from, const screen_vertex& to, line_stipple& stipple,
               f64 width = 1);

// Of two triangles that share an edge, exactly one gets each pixel on it.
void scan_triangle(const scan_target& target, const screen_vertex& a, const screen_vertex& b, const screen_vertex& c);

// Positive when the polygon runs counter-clockwise as the viewer sees it.
f64 signed_area(std::span<const screen_vertex> polygon);

// The greater of |dz/dx| and |dz/dy|, for polygon offset; 0 for a polygon without area.
f64 depth_slope(std::span<const screen_vertex> polygon);

}  // namespace hxr::standin
