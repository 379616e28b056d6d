/*
 * Turns points, lines and triangles into fragments for the target's callback, clipped to the
 * target's bounds. Points and lines go through fill, which covers a block of pixels with one depth
 * and colour; triangles test the pixels of their bounding box against three edges and interpolate
 * inside. Lines also advance the caller's stipple counter, so their order matters. The last two
 * functions measure a polygon and draw nothing.
 */
#include "standin/geometry/scan.h"

#include <algorithm>
#include <utility>

#include "device/numbers.h"

namespace hxr::standin {
namespace {

constexpr f64 far_away = 1 << 24;  // pixels; keeps all integer arithmetic in range

bool is_finite(const screen_vertex& v) { return std::isfinite(v.x + v.y); }
s32 floor_of(f64 x) { return to_s32(std::floor(clamp_to(x, -far_away, far_away))); }
s32 nearest(f64 x) { return floor_of(x + 0.5); }

// Inclusive.
struct interval {
  s32 first, last;

  interval within(s32 low, s32 high) const { return {std::max(first, low), std::min(last, high)}; }
};

interval centred(f64 centre, f64 size) {
  const s32 pixels = std::max(nearest(size), 1);
  // One pixel at centre 5 gives floor(5.5) = 5; three pixels give floor(4.5) = 4, so 4 to 6.
  const s32 first = floor_of(centre - pixels / 2.0 + 1);
  return {first, first + pixels - 1};
}

void fill(const scan_target& target, interval columns, interval rows, f64 z, vec4 color) {
  columns = columns.within(target.bounds.x0, target.bounds.x1);
  rows = rows.within(target.bounds.y0, target.bounds.y1);
  for (s32 y = rows.first; y <= rows.last; ++y) {
    for (s32 x = columns.first; x <= columns.last; ++x) target.take({x, y, z, color, {}});
  }
}

// Twice the area of the triangle that the edge makes with the point. The ends are taken in a fixed order, so that the
// two triangles on an edge get exactly opposite values.
f64 edge_value(const screen_vertex& from, const screen_vertex& to, f64 x, f64 y) {
  // Two triangles walk a shared edge in opposite directions. Sorting the ends makes both compute
  // the same rounded number, and the sign is restored at the end.
  const bool forward = std::pair(from.y, from.x) <= std::pair(to.y, to.x);
  const screen_vertex& a = forward ? from : to;
  const screen_vertex& b = forward ? to : from;
  const f64 value = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
  return forward ? value : -value;
}

// A point on the edge itself belongs to the triangle on its right, or below it.
bool is_inside_edge(const screen_vertex& from, const screen_vertex& to, s32 x, s32 y) {
  const f64 value = edge_value(from, to, x, y);
  // On a tie, an edge that runs up the screen, or level to the right, keeps the pixel. The
  // neighbour runs the same edge the other way, so one of them passes.
  return value > 0 || (value == 0 && (to.y < from.y || (to.y == from.y && to.x > from.x)));
}

// Its vertices run clockwise on the screen.
struct triangle {
  const screen_vertex &a, &b, &c;
  // Initialised from a, b and c, so it must stay declared after them.
  f64 area = edge_value(a, b, c.x, c.y);

  bool covers(s32 x, s32 y) const {
    return is_inside_edge(a, b, x, y) && is_inside_edge(b, c, x, y) && is_inside_edge(c, a, x, y);
  }

  scan_fragment at(s32 x, s32 y) const {
    // The edge opposite a vertex gives that vertex's weight; a has what remains of 1.
    const f64 of_b = edge_value(c, a, x, y) / area;
    const f64 of_c = edge_value(a, b, x, y) / area;
    const f64 inverse_w = a.inverse_w + (b.inverse_w - a.inverse_w) * of_b + (c.inverse_w - a.inverse_w) * of_c;
    // Halfway between a with inverse_w 1 and b with 0.5, inverse_w is 0.75 and b's share is 0.25 /
    // 0.75, a third.
    const auto corrected = [&](auto screen_vertex::*field) {
      return a.*field + (b.*field - a.*field) * (of_b * b.inverse_w / inverse_w) +
             (c.*field - a.*field) * (of_c * c.inverse_w / inverse_w);
    };
    const f64 s = corrected(&screen_vertex::s);
    const f64 t = corrected(&screen_vertex::t);

    // The derivative of a corrected value along an axis, given the other axis.
    const auto change = [&](f64 screen_vertex::*field, f64 value, f64 screen_vertex::*other) {
      // The difference of the other two vertices is the slope of this vertex's weight. With y as
      // the other axis it is the change along x; along y the sign is reversed, hence the minus
      // signs in the result.
      const auto term = [&](const screen_vertex& v, const screen_vertex& next, const screen_vertex& last) {
        return (v.*field - value) * v.inverse_w * (next.*other - last.*other);
      };
      return (term(a, b, c) + term(b, c, a) + term(c, a, b)) / (area * inverse_w);
    };
    return {x,
            y,
            a.z + (b.z - a.z) * of_b + (c.z - a.z) * of_c,
            corrected(&screen_vertex::color),
            {s, t, change(&screen_vertex::s, s, &screen_vertex::y), change(&screen_vertex::t, t, &screen_vertex::y),
             -change(&screen_vertex::s, s, &screen_vertex::x), -change(&screen_vertex::t, t, &screen_vertex::x)}};
  }
};

// Twice the polygon's area as it lies in the plane of two coordinates.
f64 projected_area(std::span<const screen_vertex> polygon, f64 screen_vertex::*u, f64 screen_vertex::*v) {
  f64 sum = 0;
  for (usize i = 2; i < polygon.size(); ++i) {
    const screen_vertex &a = polygon[0], &b = polygon[i - 1], &c = polygon[i];
    sum += (b.*u - a.*u) * (c.*v - a.*v) - (b.*v - a.*v) * (c.*u - a.*u);
  }
  return sum;
}

}  // namespace

void scan_point(const scan_target& target, const screen_vertex& point, f64 size) {
  if (is_finite(point)) fill(target, centred(point.x, size), centred(point.y, size), point.z, point.color);
}

void scan_line(const scan_target& target, const screen_vertex& from, const screen_vertex& to, line_stipple& stipple,
               f64 width) {
  if (!is_finite(from) || !is_finite(to)) return;
  const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
  const auto major = steep ? &screen_vertex::y : &screen_vertex::x;
  const auto minor = steep ? &screen_vertex::x : &screen_vertex::y;
  const s32 start = nearest(from.*major);
  const s32 end = nearest(to.*major);
  const clip_rect& box = target.bounds;
  // From 2 to 5 this is 2, 3, 4; from 5 to 2 it is 3, 4, 5. Equal ends give an empty interval,
  // which also keeps a zero length out of the division below.
  const interval steps = (start <= end ? interval{start, end - 1} : interval{end + 1, start})
                             .within(steep ? box.y0 : box.x0, steep ? box.y1 : box.x1);

  for (s32 i = steps.first; i <= steps.last; ++i) {
    // Counted from the unclipped start, so that clipping does not shift the pattern. With factor
    // 2, count 5 selects bit 2.
    const u32 count = stipple.counter + static_cast<u32>(std::abs(i - start));
    if ((stipple.pattern >> (count / std::max(stipple.factor, 1U) % 16) & 1) == 0) continue;
    const f64 along = (i - from.*major) / (to.*major - from.*major);
    const interval across = centred(from.*minor + (to.*minor - from.*minor) * along, width);
    // Rounding can put the first pixel slightly outside the segment, so depth and colour use a
    // clamped share.
    const f64 t = clamp_to(along, 0.0, 1.0);
    const f64 corrected = t * to.inverse_w / (from.inverse_w + (to.inverse_w - from.inverse_w) * t);
    fill(target, steep ? across : interval{i, i}, steep ? interval{i, i} : across, from.z + (to.z - from.z) * t,
         mix(from.color, to.color, corrected));
  }
  // Advances by the whole length, with clipped and masked pixels included.
  stipple.counter += static_cast<u32>(std::abs(end - start));
}

void scan_triangle(const scan_target& target, const screen_vertex& a, const screen_vertex& b, const screen_vertex& c) {
  if (!is_finite(a) || !is_finite(b) || !is_finite(c)) return;
  // Swapping b and c makes either winding clockwise, which the edge tests rely on.
  const bool clockwise = edge_value(a, b, c.x, c.y) > 0;
  const triangle shape{a, clockwise ? b : c, clockwise ? c : b};
  // The negated test also rejects a not-a-number area; a zero must not reach the divisions in
  // `at`.
  if (!(shape.area > 0)) return;

  const auto [left, right] = std::minmax({floor_of(a.x), floor_of(b.x), floor_of(c.x)});
  const auto [top, bottom] = std::minmax({floor_of(a.y), floor_of(b.y), floor_of(c.y)});
  const interval columns = interval{left, right}.within(target.bounds.x0, target.bounds.x1);
  const interval rows = interval{top, bottom}.within(target.bounds.y0, target.bounds.y1);
  for (s32 y = rows.first; y <= rows.last; ++y) {
    for (s32 x = columns.first; x <= columns.last; ++x) {
      if (shape.covers(x, y)) target.take(shape.at(x, y));
    }
  }
}

f64 signed_area(std::span<const screen_vertex> polygon) {
  // Passing y before x flips the sign, because y grows downward here.
  return projected_area(polygon, &screen_vertex::y, &screen_vertex::x) / 2;
}

f64 depth_slope(std::span<const screen_vertex> polygon) {
  const f64 area = projected_area(polygon, &screen_vertex::x, &screen_vertex::y);
  if (area == 0) return 0;
  return std::max(std::abs(projected_area(polygon, &screen_vertex::z, &screen_vertex::y) / area),
                  std::abs(projected_area(polygon, &screen_vertex::x, &screen_vertex::z) / area));
}

}  // namespace hxr::standin
