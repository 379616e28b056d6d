#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "standin/geometry/clipping.h"

namespace hxr::standin {
namespace {

using pixel = std::pair<s32, s32>;

screen_vertex at(f64 x, f64 y) { return {x, y, 0, {}}; }

TEST(scan, triangles_around_a_point_cover_each_pixel_once) {
  // Every edge runs through sample points.
  const std::array ring{at(2, 2), at(6, 2), at(10, 2), at(10, 6), at(10, 10), at(6, 10), at(2, 10), at(2, 6)};
  std::map<pixel, s32> hits;
  const scan_target target{{0, 20, 0, 20}, [&](const scan_fragment& f) { ++hits[{f.x, f.y}]; }};
  for (usize i = 0; i < ring.size(); i += 2) {
    scan_triangle(target, at(6, 6), ring[i], ring[i + 1]);
    // The two triangles of a pair wind in opposite directions, so shared edges are tested both
    // ways; the remainder leads the last pair back to ring[0].
    scan_triangle(target, at(6, 6), ring[(i + 2) % ring.size()], ring[i + 1]);
  }
  std::map<pixel, s32> square;
  for (s32 i = 0; i < 64; ++i) square[{2 + i % 8, 2 + i / 8}] = 1;
  EXPECT_EQ(hits, square);
}

TEST(scan, texture_coordinates_and_their_slopes_follow_the_perspective) {
  // s / w = x / 16, t / w = y / 8 and 1 / w = 1 - x / 16, so at (4, 2) both s and t are 1/3.
  const screen_vertex far_corner{8, 0, 0, {}, 1, 0, 0.5};
  const screen_vertex low_corner{0, 8, 0, {}, 0, 1, 1};
  texture_point seen;
  // Both bounds are inclusive, so this leaves the single pixel (4, 2).
  scan_triangle({{4, 4, 2, 2}, [&](const scan_fragment& f) { seen = f.texture; }}, at(0, 0), far_corner, low_corner);
  EXPECT_NEAR(seen.s, 1.0 / 3, 1e-12);
  EXPECT_NEAR(seen.t, 1.0 / 3, 1e-12);
  // s = x / (16 - x) has slope 16 / 144; t = 2y / (16 - x) has slopes 4 / 144 and 2 / 12.
  EXPECT_NEAR(seen.ds_dx, 1.0 / 9, 1e-12);
  EXPECT_NEAR(seen.ds_dy, 0, 1e-12);
  EXPECT_NEAR(seen.dt_dx, 1.0 / 36, 1e-12);
  EXPECT_NEAR(seen.dt_dy, 1.0 / 6, 1e-12);
}

TEST(scan, huge_and_undefined_shapes_stay_within_the_bounds) {
  constexpr clip_rect bounds{0, 7, 0, 7};
  const scan_target target{bounds, [&](const scan_fragment& f) { EXPECT_TRUE(contains(bounds, f.x, f.y)); }};
  const std::array values{3.0, -1e300, 1e300, 4e9, std::numeric_limits<f64>::infinity(), std::nan("")};
  line_stipple stipple;
  for (const f64 u : values) {
    for (const f64 v : values) {
      scan_point(target, at(u, 2), v);
      scan_line(target, at(u, v), at(-u, 1), stipple, v);
      scan_triangle(target, at(u, v), at(-v, u), at(1, -u));
    }
  }
}

TEST(clipping, a_cut_edge_keeps_its_flag_and_the_new_edge_is_drawn) {
  std::vector<clip_vertex> triangle(3);
  triangle[0].clip = {0, 0, 0, 1};
  triangle[1].clip = {2, 0, 0, 1};
  triangle[2].clip = {0, 1, 0, 1};
  triangle[1].edge = false;
  std::vector<std::tuple<f64, f64, bool>> outline;
  for (const clip_vertex& v : clip_polygon(triangle, {})) outline.emplace_back(v.clip.x, v.clip.y, v.edge);
  // The corner at x = 2 is cut off at x = 1. Its hidden edge goes on from (1, 0.5), while (1, 0)
  // starts the new, visible one.
  EXPECT_EQ(outline, (decltype(outline){{0, 0, true}, {1, 0, true}, {1, 0.5, false}, {0, 1, true}}));
}

}  // namespace
}  // namespace hxr::standin
