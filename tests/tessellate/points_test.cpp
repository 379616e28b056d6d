#include <limits>

#include "tessellate/parsers.h"
#include "tessellate/tessellate.h"
#include "tests/support/fixture.h"

namespace hxr::test {
namespace {

// A vertex at (iu, iv) whose red is `red`, and whose x is its u.
tess_vertex at(s32 iu, s32 iv, f32 red = 0) {
  return {{{f32(iu), 0, 0}, {red, 0, 0, 1}, {}}, f32(iu), f32(iv), iu, iv};
}

const tess_func_set& colored() { return *tess_funcs_for(true, false); }

TEST(texel_units, round_halves_away_from_zero) {
  const struct {
    f32 given;
    s32 rounded;
  } cases[] = {{2.5F, 3}, {-2.5F, -3},      {2.4999F, 2}, {-2.4999F, -2},
               {0.0F, 0}, {0.49999997F, 0}, {-0.5F, -1},  {8388607.5F, 8388608}};
  for (const auto& [given, rounded] : cases) EXPECT_EQ(nearest_unit(given), rounded) << given;
  EXPECT_FALSE(on_grid(nearest_unit(std::numeric_limits<f32>::quiet_NaN())));
  EXPECT_FALSE(on_grid(nearest_unit(-3e9F)));
}

TEST(texel_units, edge_points_take_the_coordinates_asked_for_and_interpolate_along_the_edge) {
  tess_vertex out{};
  // A level edge is measured along u, and keeps the v given.
  const tess_vertex left = at(0, 50, 0);
  const tess_vertex right = at(100, 50, 1);
  colored().eval_point(25, 50, {&right, &left}, out);
  EXPECT_EQ(out.iv, 50);
  EXPECT_EQ(out.fu, 25.0F);
  EXPECT_EQ(out.attributes.color[0], 0.25F);

  // At a given u, v is rounded from the edge's value there.
  const tess_vertex origin = at(0, 0, 0);
  const struct {
    tess_vertex far;
    s32 iu, iv;
  } cases[] = {{at(10, 5, 1), 5, 3}, {at(10, -5, 1), 5, -3}, {at(10000, 24999, 1), 1, 2}};
  for (const auto& [far, iu, iv] : cases) {
    colored().eval_point_u(iu, {&far, &origin}, out);
    EXPECT_EQ(out.iu, iu);
    EXPECT_EQ(out.iv, iv) << far.iv;
    EXPECT_FLOAT_EQ(out.attributes.color[0], f32(iu) / f32(far.iu));
  }
}

TEST(texel_units, plane_points_reproduce_the_corners_and_collinear_corners_have_no_planes) {
  const tess_vertex p0 = at(0, 0, 0.25F);
  const tess_vertex p1 = at(100, 0, 0.5F);
  const tess_vertex p2 = at(0, 100, 0.75F);
  tess_planes planes{};
  ASSERT_TRUE(colored().coefficients(p0, p1, p2, planes));
  tess_vertex out{};
  colored().eval_row_point(0, 0, planes, out);
  EXPECT_FLOAT_EQ(out.attributes.color[0], 0.25F);
  EXPECT_FLOAT_EQ(out.attributes.position[0], 0.0F);
  colored().eval_row_point(40, 60, planes, out);
  EXPECT_EQ(out.iu, 40);
  EXPECT_EQ(out.iv, 60);
  EXPECT_FLOAT_EQ(out.attributes.color[0], 0.25F + 0.4F * 0.25F + 0.6F * 0.5F);
  EXPECT_FLOAT_EQ(out.attributes.position[0], 40.0F);

  EXPECT_FALSE(colored().coefficients(p0, at(10, 20), at(30, 60), planes));
}

TEST(texel_units, tell_the_side_of_the_long_edge) {
  // On the line is not to its right.
  EXPECT_FALSE(eval_side(at(0, 0), at(50, 100), at(100, 200)));
  EXPECT_TRUE(eval_side(at(0, 0), at(51, 100), at(100, 200)));
  EXPECT_FALSE(eval_side(at(0, 0), at(49, 100), at(100, 200)));
  // A level long edge compares u alone.
  EXPECT_TRUE(eval_side(at(0, 0), at(101, 7), at(100, 0)));
  EXPECT_FALSE(eval_side(at(0, 0), at(100, 7), at(100, 0)));
}

}  // namespace
}  // namespace hxr::test
