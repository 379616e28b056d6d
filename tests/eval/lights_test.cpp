/*
 * Checks how GL light state turns into numbered device packets and primitive register bits.
 * light_with restarts the rig with lighting and the given lights on; a test then changes GL state,
 * or calls an evaluator directly, and compares the words sent. Light packets are deferred, so
 * deferred_packets or sent has to flush them before parameter can read them back.
 */
#include "eval/lighting.h"
#include "tests/eval/evaluation.h"

namespace hxr::test {
namespace {

using standin::packet;
using testing::Contains;
using testing::IsSupersetOf;

constexpr u32 one = 0x3fff0000;

struct lights : evaluation_test {
  void light_with(const std::vector<u32>& numbers, const rig_options& options = {}) {
    restart(options);
    glEnable(GL_LIGHTING);
    for (const u32 i : numbers) glEnable(GL_LIGHT0 + i);
  }

  // Flushes, then cuts a range out of the last packet with this id. A packet that is too short
  // makes at() throw; count must be at least 1.
  std::vector<u32> sent(u32 id, usize first, usize count) {
    tka_hxr_eval_attr_changed(gl);
    const std::vector<u32> all = parameter(id);
    return {&all.at(first), &all.at(first + count - 1) + 1};
  }
};

TEST_F(lights, those_at_infinity_go_first_and_lend_the_scene_their_ambient) {
  light_with({0, 2});
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, floats(0.25F, 0, 0));
  glLightfv(GL_LIGHT0 + 2, GL_AMBIENT, floats(0.5F, 0.25F, 0));
  glLightfv(GL_LIGHT0 + 2, GL_DIFFUSE, floats(0.5F, 0, 2));
  glLightfv(GL_LIGHT0 + 2, GL_POSITION, floats(0, 3, 0, 0));
  glLightfv(GL_LIGHT0, GL_AMBIENT, floats(1, 2, 3));
  glLightfv(GL_LIGHT0, GL_POSITION, floats(4, 5, 6, 1));
  glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, floats(0, -2, 0));
  glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 64);
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 60);
  glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 7);
  glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 8);
  glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 9);

  constexpr u32 root_half = 11585 << 16;
  // Light 2 has w = 0, so it takes slot 0 and its ambient joins the scene's: 0.25 + 0.5 = 0.75.
  // Its half vector lies midway between (0, 1, 0) and the viewer's (0, 0, 1), and its diffuse 2
  // clamps to one. Light 0 follows at offset 12; its 103 packet holds the negated unit spot
  // direction, cos 60 = 0.5 and its own ambient.
  EXPECT_EQ(deferred_packets(), (packets{{101, {3}},
                                         {120, words(0.75F, 0.25F, 0.0F)},
                                         {102, {0, 0, one, 0, 0, root_half, root_half, 0x1fff8000, 0, one, 0, 0, 0}},
                                         {102, {12, 0, 0, one, 0, 0, one, one, one, one, one, one, one}},
                                         {103, words(0, 3, -0.0F, 1.0F, -0.0F, 4.0F, 5.0F, 6.0F, 7.0F, 8.0F, 9.0F, 0.5F,
                                                     0x80070000, 1.0F, 2.0F, 3.0F)},
                                         {104, {1, 24, 0xffffffff, 0xfffffff9, 1}}}));
}

TEST_F(lights, all_thirty_two_fill_the_list) {
  light_with({});
  for (u32 i = 0; i < 32; ++i) {
    glEnable(GL_LIGHT0 + i);
    glLightfv(GL_LIGHT0 + i, GL_POSITION, floats(1, 0, 0, i < 15 ? 1 : 0));
  }
  // Two bits per slot, lowest first: 01 at infinity, 10 local. The 17 at infinity fill 0x55555555
  // and the lowest pair of 0xaaaaaaa9, then come the 15 local ones; 384 is 32 * 12. The last local
  // light starts at 14 * 15 = 210.
  EXPECT_EQ(sent(104, 0, 5), words(15, 384, 0xaaaaaaa9, 0x55555555, 17));
  EXPECT_EQ(sent(103, 0, 2), words(210, 2));
}

TEST_F(lights, the_mode_follows_the_lights_and_the_options) {
  const rig_options fcore{.environment = {"HXR_FCORE_LIGHTING"}};
  const rig_options fp{.environment = {"HXR_FP_LIGHTING"}};
  const auto expect = [&](u32 mode, u32 prim_code_bits, const std::vector<u32>& ids, const std::vector<u32>& list) {
    // The flush must come first, because the parameters below are read from what it sent; the
    // register is read after a primitive has begun.
    EXPECT_EQ(ids_of(deferred_packets()), ids);
    EXPECT_EQ(parameter(101), words(mode));
    EXPECT_EQ(parameter(104), list);
    draw_nothing(GL_QUADS);
    EXPECT_EQ(reg_at(0x100054c) & 0x6018, prim_code_bits);
  };

  light_with({});
  expect(1, 0x4010, {101, 120, 104}, {0, 0, 0xffffffff, 0xfffffffd, 0});
  glEnable(GL_LIGHT0);
  glEnable(GL_NORMALIZE);
  expect(11, 0x6018, {101, 120, 102, 104}, {0, 12, 0xffffffff, 0xfffffffd, 1});
  glDisable(GL_LIGHTING);
  expect(0, 0x4010, {101, 120, 104}, {0, 0, 0xffffffff, 0xfffffffd, 1});

  light_with({}, fcore);
  expect(5, 0x4010, {101, 120, 104}, {0, 0, 0xffffffff, 0xffffffff, 0});
  glEnable(GL_LIGHT0);
  glEnable(GL_NORMALIZE);
  expect(7, 0x4018, {101, 120, 102, 104}, {0, 12, 0xffffffff, 0xfffffffd, 1});

  // The engine's floating-point path holds from one to eight lights, numbered below 8 and all at infinity.
  const struct {
    std::vector<u32> lights;
    bool positional;  // the first of them
    u32 mode;
    std::vector<u32> ids, list;
  } fp_cases[] = {
      {{}, false, 1, {101, 120, 104}, {0, 0, 0xffffffff, 0xfffffffd, 0}},
      {{0}, false, 7, {101, 120, 125, 116, 104}, {0, 12, 0xffffffff, 0xfffffffd, 1}},
      {{7}, false, 7, {101, 120, 125, 116, 104}, {0, 12, 0xffffffff, 0xfffffffd, 1}},
      {{0, 1, 2, 3, 4, 5, 6, 7},
       false,
       7,
       {101, 120, 125, 116, 116, 116, 116, 116, 116, 116, 116, 104},
       {0, 96, 0xffffffff, 0xfffffffd, 8}},
      {{0}, true, 3, {101, 120, 125, 102, 103, 104}, {1, 12, 0xffffffff, 0xfffffffe, 0}},
  };
  for (const auto& row : fp_cases) {
    SCOPED_TRACE(&row - fp_cases);
    light_with(row.lights, fp);
    if (row.positional) glLightfv(GL_LIGHT0 + row.lights[0], GL_POSITION, floats(0, 0, 0, 1));
    expect(row.mode, row.lights.empty() ? 0x4010 : 0x4018, row.ids, row.list);
  }

  light_with({0, 7}, fp);
  expect(7, 0x4018, {101, 120, 125, 116, 116, 104}, {0, 24, 0xffffffff, 0xfffffffd, 2});
  EXPECT_EQ(parameter(125), words(1));
  // Three lights are still within the count, but number 8 is out of range, so they all return to
  // 102 packets.
  glEnable(GL_LIGHT0 + 8);
  expect(3, 0x4018, {101, 120, 125, 102, 102, 102, 104}, {0, 36, 0xffffffff, 0xffffffd5, 3});
  EXPECT_EQ(parameter(125), words(0));
}

TEST_F(lights, a_cutoff_of_ninety_degrees_still_makes_a_spot) {
  light_with({0});
  glLightfv(GL_LIGHT0, GL_POSITION, floats(0, 0, 0, 1));
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 90);
  EXPECT_EQ(sent(103, 1, 1), words(3));
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180);
  EXPECT_EQ(sent(103, 1, 1), words(2));
}

TEST_F(lights, a_vector_without_a_direction_is_sent_as_zero) {
  light_with({0, 1});
  glLightfv(GL_LIGHT0 + 1, GL_POSITION, floats(0, 0, -1));
  // The light points straight away from the viewer: (0, 0, -1) + (0, 0, 1) has no length, so the
  // half vector is zero too.
  EXPECT_EQ(sent(102, 1, 6), words(0, 0, 0xc0010000, 0, 0, 0));

  for (const f32 x : {0.0F, not_a_number, infinity}) {
    glLightfv(GL_LIGHT0 + 1, GL_POSITION, floats(1, 0, 0));
    // Written straight into the host state so that the evaluator itself meets the bad value. The
    // direction becomes zero and the half vector is the viewer's alone.
    gl->lights[1].position[0] = x;
    tka_hxr_eval_light_params(gl, 1, GL_POSITION);
    EXPECT_EQ(sent(102, 1, 6), words(0, 0, 0, 0, 0, one));
  }
  glLightfv(GL_LIGHT0, GL_POSITION, floats(0, 0, 0, 1));
  glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, floats(0, 0, 0));
  EXPECT_EQ(sent(103, 2, 3), words(0, 0, 0));
}

TEST_F(lights, in_a_colour_index_window_a_light_has_two_weights) {
  light_with({0}, color_index);
  // Blue weighs 0.11, so 0.5 / 0.11 gives a specular weight of about one half. The diffuse weight
  // travels in the red place and the specular weight in the green.
  glLightfv(GL_LIGHT0, GL_SPECULAR, floats(0, 0, 0.5F / 0.11F));
  const std::vector<u32> colors = sent(102, 7, 6);
  EXPECT_THAT(colors, testing::ElementsAre(one, 0, 0, 0,
                                           testing::AllOf(testing::Gt(0x1fff7000U), testing::Lt(0x1fff9000U)), 0));

  // An index has no ambient colour to carry.
  glLightfv(GL_LIGHT0, GL_POSITION, floats(0, 0, 0, 1));
  glLightfv(GL_LIGHT0, GL_AMBIENT, floats(0.5F, 0.5F, 0.5F));
  EXPECT_EQ(sent(103, 13, 3), words(0, 0, 0));
}

TEST_F(lights, a_local_viewer_reaches_the_engine_without_a_change_of_matrix) {
  project([] { glFrustum(-1, 1, -1, 1, 100, 200); });
  settle();
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  EXPECT_EQ(take_packets(device()), (packets{{119, {0}}}));
  const packets at_begin = deferred_packets();
  EXPECT_THAT(ids_of(at_begin), Contains(85));
  EXPECT_THAT(at_begin, Contains(packet{89, {0, 0, 0, 0, 0, 0}}));

  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
  EXPECT_THAT(deferred_packets(), IsSupersetOf(packets{{85, {0, 0, 0, 0, one}}, {89, words(0, 0, 1.0F, 0, 0, 1.0F)}}));

  tka_hxr_eval_light_model(gl, GL_LIGHT_MODEL_LOCAL_VIEWER);
  EXPECT_THAT(ids_of(deferred_packets()), testing::Not(Contains(85)));
}

TEST_F(lights, a_view_too_wide_for_the_fit_moves_lighting_to_the_fcore_and_back) {
  const auto mode_with_near_plane = [&](f64 near) {
    project([=] { glFrustum(-1, 1, -1, 1, near, 200); });
    return sent(101, 0, 1)[0];
  };
  light_with({0});
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  EXPECT_EQ(mode_with_near_plane(100), 3U);
  // At near plane 1 the slope changes by 2 over 256 pixels, or 8 per 1024, beyond what the fit
  // accepts; at 100 it is 0.08. The fallback adds 4 to the mode.
  EXPECT_EQ(mode_with_near_plane(1), 7U);
  EXPECT_EQ(mode_with_near_plane(100), 3U);

  glEnable(GL_NORMALIZE);
  // The order of these three matters: the 8 for normalising first shows at near plane 100, and is
  // then still there when 4 is added again, giving 15.
  EXPECT_EQ(mode_with_near_plane(1), 7U);
  EXPECT_EQ(mode_with_near_plane(100), 11U);
  EXPECT_EQ(mode_with_near_plane(1), 15U);

  light_with({0}, {.environment = {"HXR_FP_LIGHTING"}});
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  EXPECT_EQ(mode_with_near_plane(1), 7U);
  EXPECT_EQ(mode_with_near_plane(100), 7U);
}

}  // namespace
}  // namespace hxr::test
