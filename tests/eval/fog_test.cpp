#include "eval/fog.h"

#include "eval/fog_fit.h"
#include "tests/eval/evaluation.h"

namespace hxr::test {
namespace {

using testing::DoubleNear;
using testing::Each;
using testing::Le;
using testing::Pointwise;

struct fog_function {
  u32 mode;
  f32 start, end, density;
};

struct fog : evaluation_test {
  static void set(const fog_function& function) {
    glFogi(GL_FOG_MODE, static_cast<s32>(function.mode));
    glFogf(GL_FOG_START, function.start);
    glFogf(GL_FOG_END, function.end);
    glFogf(GL_FOG_DENSITY, function.density);
    glEnable(GL_FOG);
  }

  std::vector<u32> loaded(std::initializer_list<u32> registers) {
    tka_hxr_eval_attr_changed(gl);
    std::vector<u32> values;
    for (const u32 word : registers) values.push_back(reg_at(word));
    return values;
  }
  std::vector<u32> depths() { return loaded({0x100008e, 0x100008f, 0x10000dc, 0x10000dd, 0x10000de}); }
  std::vector<u32> factors() { return loaded({0x100008c, 0x100008d, 0x10000d8, 0x10000d9, 0x10000da}); }
  std::vector<u32> slopes() { return loaded({0x1000087, 0x10000d4, 0x10000d5, 0x10000d6}); }
};

TEST_F(fog, the_table_is_clamped_and_loaded_column_by_column) {
  f32 z[] = {-1, 0.25F, 0.25F, 0.5F, 2};
  f32 f[] = {3, 0.25F, 0.5F, 0.75F, 0.5F};
  tka_hxr_set_fog_vars(ci, f, z);
  tka_hxr_output_fog_params(gl);
  // clang-format off
  EXPECT_EQ(take_stores(device()), (stores{reserve(14),
      {0x100008e, 0}, {0x100008f, 0x3ffffff}, {0x10000dc, 0x3ffffff}, {0x10000dd, 0x7ffffff}, {0x10000de, 0xfffffff},
      {0x100008c, 256}, {0x100008d, 64}, {0x10000d8, 128}, {0x10000d9, 192}, {0x10000da, 128},
      {0x1000087, 0x60000001}, {0x10000d4, 0}, {0x10000d5, 0xc0000000}, {0x10000d6, 0x20000000}}));
  // clang-format on
}

TEST_F(fog, the_device_takes_it_over_from_the_host_and_gives_it_back) {
  glFogfv(GL_FOG_COLOR, floats(1, 0.5F, 0));
  glEnable(GL_FOG);
  EXPECT_EQ(loaded({0x1000092, 0x1000093}), words(0x101 | 0x181 << 9, 255 | 127 << 9));
  EXPECT_EQ(reg_at(0x1000080) & 0x30000, 0x30000U);
  EXPECT_EQ(gl->settings(4).stages & 0x1c0, 0U);

  glDisable(GL_FOG);
  EXPECT_THAT(loaded({0x1000092, 0x1000093, 0x10000de, 0x100008c, 0x1000087}), Each(0));
  EXPECT_EQ(reg_at(0x1000080) & 0x30000, 0x20000U);
  EXPECT_EQ(gl->settings(4).stages & 0x1c0, 0x1c0U);
}

// The far plane lies at depth 0.998. The figures are worked out from each mode's rule in double precision.
TEST_F(fog, each_mode_and_projection_has_its_fit) {
  using points = std::array<f64, 5>;
  const struct {
    const char* name;
    void (*projection)(f64, f64, f64, f64, f64, f64);
    f64 near, far;
    fog_function function;
    points z, f;
  } cases[] = {
      // clang-format off
      {"linear, parallel", glOrtho, 0, 10, {GL_LINEAR, 2, 18, 1}, {0.1996, 0.998, 1, 1, 1}, {1, 0.5, 0, 0, 0}},
      {"linear, beyond the far plane", glOrtho, 0, 10, {GL_LINEAR, 11, 12, 1}, {0, 1, 1, 1, 1}, {1, 1, 0, 0, 0}},
      {"linear, before the near plane", glOrtho, 5, 10, {GL_LINEAR, 1, 2, 1}, {0, 1, 1, 1, 1}, {0, 0, 0, 0, 0}},
      {"linear, the eye inside", glOrtho, -2, 8, {GL_LINEAR, 1, 5, 1}, {0, 0.0998, 0.2994, 0.6986, 1}, {0.75, 1, 1, 0, 0}},
      {"linear, from the eye inside", glOrtho, -2, 8, {GL_LINEAR, 0, 4, 1}, {0, 0.1996, 0.5988, 1, 1}, {0.5, 1, 0, 0, 0}},
      {"linear, all behind the eye", glOrtho, -10, 0, {GL_LINEAR, 0, 5, 1}, {0.499, 0.998, 1, 1, 1}, {0, 1, 0, 0, 0}},
      {"linear in perspective", glFrustum, 1, 20, {GL_LINEAR, 2, 12, 1}, {0.5253, 0.6615, 0.8118, 0.9105, 0.963}, {1, 0.95, 0.785, 0.485, -0}},
      {"exp, thin, in perspective", glFrustum, 1, 20, {GL_EXP, 0, 1, 0.1F}, {0, 0.3996, 0.7306, 0.9068, 1}, {0.9048, 0.8702, 0.7432, 0.5047, 0.1584}},
      {"exp, thick, in perspective", glFrustum, 1, 20, {GL_EXP, 0, 1, 0.5F}, {0, 0.1312, 0.3677, 0.6397, 0.9365}, {0.6065, 0.5797, 0.4813, 0.2963, 0}},
      {"exp, thick, parallel", glOrtho, 1, 20, {GL_EXP, 0, 1, 0.5F}, {0, 0.0367, 0.1015, 0.2274, 0.4313}, {0.6065, 0.4276, 0.2307, 0.0697, 0}},
      {"exp, the eye inside", glOrtho, -2, 8, {GL_EXP, 0, 1, 0.1F}, {0, 0.4095, 0.7065, 1.0394, 1}, {1, 0.8104, 0.6018, 0.4311, 0.3679}},
      {"exp2, thin, in perspective", glFrustum, 1, 20, {GL_EXP2, 0, 1, 0.05F}, {0, 0.7371, 0.8914, 0.9634, 1}, {0.9975, 0.9786, 0.9125, 0.8842, 0.3868}},
      {"exp2, thick, in perspective", glFrustum, 1, 20, {GL_EXP2, 0, 1, 0.25F}, {0, 0.2317, 0.5086, 0.7381, 0.9282}, {0.9394, 0.9115, 0.8139, 0.7721, 0}},
      {"exp2, thin, parallel", glOrtho, 2, 12, {GL_EXP2, 0, 1, 0.1F}, {0, 0.0277, 0.2913, 0.6843, 1}, {1, 0.9494, 0.7851, 0.4564, 0.3679}},
      {"exp2, thick, parallel", glOrtho, 0, 10, {GL_EXP2, 0, 1, 0.5F}, {0, 0.0573, 0.1279, 0.2756, 0.4284}, {1, 0.9208, 0.6634, 0.1486, 0}},
      // clang-format on
  };
  for (const auto& one : cases) {
    project([&] { one.projection(-1, 1, -1, 1, one.near, one.far); });
    set(one.function);
    f32 f[5], z[5];
    fit_fog(gl, f, z);
    EXPECT_THAT(z, Pointwise(DoubleNear(1e-4), one.z)) << one.name;
    EXPECT_THAT(f, Pointwise(DoubleNear(1e-4), one.f)) << one.name;
  }
}

// Under the identity the near plane lies at eye distance 1 and the far plane at -1, behind the eye, and so does it
// under an orthographic projection whose near lies beyond its far: the depth runs toward the eye. The device's factor
// at a depth is read from the loaded table as the pixel processor reads it: the first value before the first
// breakpoint, the last after the last, and linear between them.
struct fog_toward_the_eye : fog {
  f64 factor_at(f64 depth) {
    const std::vector<u32> breakpoints = depths();
    const std::vector<u32> values = factors();
    const auto z = [&](usize i) { return breakpoints[i] / 268435455.0; };
    const auto f = [&](usize i) { return values[i] / 256.0; };
    if (depth < z(0)) return f(0);
    usize entry = 0;
    while (entry + 1 < breakpoints.size() && z(entry + 1) <= depth) ++entry;
    if (entry + 1 == breakpoints.size()) return f(entry);
    return f(entry) + (f(entry + 1) - f(entry)) * (depth - z(entry)) / (z(entry + 1) - z(entry));
  }
};

constexpr f64 within = 2.0 / 256;

TEST_F(fog_toward_the_eye, the_factor_follows_the_distance_from_the_eye) {
  const auto identity = [] {};
  const auto ortho_10_to_1 = [] { glOrtho(-1, 1, -1, 1, 10, 1); };
  const struct {
    const char* name;
    void (*projection)();
    fog_function function;
    std::vector<std::pair<f64, f64>> factor_at_depth;
  } cases[] = {
      // clang-format off
      // Every point lies within distance 1 of the eye, short of where the fog starts.
      {"identity, fog far off", identity, {GL_LINEAR, 5, 10, 1}, {{0, 1}, {0.25, 1}, {0.5, 1}, {0.75, 1}, {1, 1}}},
      // Depth 0.5 is the eye, at distance 0; depths 0 and 1 lie at distance 1, in front of it and behind it.
      {"identity, fog from the eye", identity, {GL_LINEAR, 0, 1, 1}, {{0, 0}, {0.25, 0.5}, {0.5, 1}, {0.75, 0.5}, {1, 0}}},
      // Depth z lies at distance 10 - 9z.
      {"near 10, far 1", ortho_10_to_1, {GL_LINEAR, 2, 8, 1}, {{0, 0}, {2.0 / 9, 0}, {5.0 / 9, 0.5}, {8.0 / 9, 1}, {1, 1}}},
      {"near 10, far 1, long fog", ortho_10_to_1, {GL_LINEAR, 0.5F, 20, 1}, {{0, 10.0 / 19.5}, {1, 19.0 / 19.5}}},
      {"near 1, far -1", [] { glOrtho(-1, 1, -1, 1, 1, -1); }, {GL_LINEAR, 5, 10, 1}, {{0, 1}, {0.25, 1}, {0.5, 1}, {0.75, 1}, {1, 1}}},
      // clang-format on
  };
  for (const auto& one : cases) {
    project(one.projection);
    set(one.function);
    for (const auto& [depth, factor] : one.factor_at_depth) {
      EXPECT_NEAR(factor_at(depth), factor, within) << one.name << " at depth " << depth;
    }
  }
}

// The exponential fits place their first point at depth 0, so behind the eye they are not OpenGL's. Turned over,
// the identity is glOrtho(-1, 1, -1, 1, -1, 1), and its table is that one's, turned over too. The depths are taken
// between the ends: where an inner point lies beyond the far plane, its breakpoint is clamped onto the last one, and
// at that very depth the device reads the later of the two.
TEST_F(fog_toward_the_eye, an_exponential_table_is_the_turned_over_view_turned_back) {
  for (const u32 mode : {GL_EXP, GL_EXP2}) {
    const auto depth = [](int step) { return (step + 0.5) / 20; };
    project([] { glOrtho(-1, 1, -1, 1, -1, 1); });
    set({mode, 0, 1, 1.5F});
    std::vector<f64> turned_over;
    for (int step = 0; step < 20; ++step) turned_over.push_back(factor_at(1 - depth(step)));

    project([] {});
    set({mode, 0, 1, 1.5F});
    for (int step = 0; step < 20; ++step) {
      EXPECT_NEAR(factor_at(depth(step)), turned_over[step], within) << mode << " at depth " << depth(step);
    }
  }
  // Depth 0.2 lies at distance 0.6 in front of the eye, where OpenGL's factor is exp(-0.9).
  set({GL_EXP, 0, 1, 1.5F});
  EXPECT_NEAR(factor_at(0.2), 0.4066, within);
}

TEST_F(fog, equal_ends_or_no_density_leave_no_fog) {
  project([] { glFrustum(-1, 1, -1, 1, 1, 20); });
  set({GL_LINEAR, 3, 3, 1});
  EXPECT_THAT(factors(), Each(256));
  EXPECT_THAT(slopes(), Each(0));
  set({GL_EXP2, 0, 1, 0});
  EXPECT_THAT(factors(), Each(256));
}

TEST_F(fog, the_table_follows_the_depth_range) {
  project([] { glOrtho(-1, 1, -1, 1, 0, 16); });
  set({GL_LINEAR, 8, 16, 1});
  EXPECT_EQ(depths()[0], 0x7fbffffU);
  glDepthRange(0, 0.5);
  EXPECT_EQ(depths()[0], 0x3fdffffU);
}

TEST_F(fog, a_singular_or_infinite_projection_gives_words_within_their_formats) {
  const std::array<f32, 16> projections[] = {
      {},
      {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
      {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0, -2, 0},
      {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, not_a_number, -1, 0, 0, infinity, 0},
  };
  for (const auto& matrix : projections) {
    project([&] { glLoadMatrixf(matrix.data()); });
    for (const u32 mode : {GL_LINEAR, GL_EXP, GL_EXP2}) {
      set({mode, 1, 5, 0.5F});
      EXPECT_THAT(depths(), Each(Le(0xfffffffU)));
      EXPECT_THAT(factors(), Each(Le(256U)));
      for (const u32 slope : slopes()) EXPECT_LE(slope & 0x3fffff, 19U);
    }
  }
}

}  // namespace
}  // namespace hxr::test
