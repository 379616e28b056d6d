#include "eval/view.h"

#include "eval/eye_vector.h"
#include "tests/eval/evaluation.h"

namespace hxr::test {
namespace {

using standin::packet;
using testing::Contains;
using testing::ElementsAre;

using view = evaluation_test;

TEST_F(view, a_projection_is_sent_with_all_that_follows_from_it) {
  project([] { glFrustum(-1, 1, -1, 1, 1, 3); });
  // The window is 256 x 192 at (101, 57), and depth 1.0 is 0x0ff80000.
  const f32 half_depth = 0x7fc0000 * 0x1p-28F;
  const packets sent = deferred_packets();
  ASSERT_EQ(ids_of(sent), words(80, 82, 122, 123, 83, 115, 85));
  EXPECT_EQ(sent[1].words, words(128.0F, -96.0F, half_depth, 229 - 0.49F, 152 + 0.49F, half_depth));
  EXPECT_EQ(sent[5].words, words(1));
  EXPECT_FLOAT_EQ(std::bit_cast<f32>(sent[0].words[14]), -3);
  EXPECT_FLOAT_EQ(std::bit_cast<f32>(sent[4].words[11]), -1.0F / 3);
}

TEST_F(view, a_parallel_projection_clears_the_perspective_flag) {
  project([] { glOrtho(-1, 1, -1, 1, 1, 3); });
  tka_hxr_eval_attr_changed(gl);
  EXPECT_EQ(parameter(115), words(0));
  project([] { glFrustum(-1, 1, -1, 1, 1, 3); });
  tka_hxr_eval_attr_changed(gl);
  EXPECT_EQ(parameter(115), words(1));
}

TEST_F(view, a_viewport_is_aligned_when_it_is_the_window_s_size_or_empty) {
  for (const auto& [width, height, aligned] : {std::array{256, 191, 0}, {0, 0, 1}, {0, 192, 0}, {256, 192, 1}}) {
    glViewport(5, 5, width, height);
    tka_hxr_eval_attr_changed(gl);
    EXPECT_EQ(parameter(122), words(aligned));
    EXPECT_EQ(parameter(123), words(aligned));
  }
}

TEST_F(view, an_offset_view_class_moves_the_viewport_by_the_polygon_offset) {
  glDepthRange(0, 0);
  glPolygonOffset(0, 1);
  ci->view_info.viewport_class = 1;
  tka_hxr_eval_cc_to_dc(gl);
  EXPECT_EQ(parameter(82)[5], 0x36c80001U);
}

TEST_F(view, the_normal_matrix_is_scaled_to_its_longest_column) {
  glScalef(1, -0.25F, 0.5F);
  EXPECT_THAT(deferred_packets(), Contains(packet{84, {0x10000000, 0, 0, 0, 0xc0010000, 0, 0, 0, 0x20000000}}));
}

// With no column to scale by, the engine gets no normal at all rather than words made of not-a-number.
TEST_F(view, a_normal_matrix_of_zeros_is_sent_as_zeros) {
  glScalef(0, 0, 0);
  EXPECT_THAT(deferred_packets(), Contains(packet{84, std::vector<u32>(9, 0)}));
}

TEST_F(view, a_singular_projection_leaves_the_inverse_as_it_was) {
  const std::vector<u32> before = parameter(83);
  project([] { glScalef(1, 0, 1); });
  EXPECT_EQ(ids_of(deferred_packets()), words(80, 82, 122, 123, 115, 85));
  EXPECT_EQ(tka_hxr_eval_cc_to_ec(gl), 0U);
  EXPECT_EQ(parameter(83), before);
}

// The far plane's corners are at (+-1, +-1, -8), so the slopes toward the eye run from 1/8 to -1/8 over the window.
TEST(eye_vector, is_fitted_over_the_window_or_refused) {
  const f32 clip_to_eye[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -8, 0, 0, 0, 0, 1};
  f32 eye[4] = {0, 0, 0, 2};
  std::array<u32, 5> out{};

  // kx = -1/4, ky = 1/2, bx = 1/8, by = -1/8, over the length at a widened corner, sqrt(2 (1.05 / 8)^2 + 1) = 1.01708.
  ASSERT_EQ(hxr_calc_dc_to_eye_vec(clip_to_eye, 0, 0, 1024, 512, eye, out.data(), 0), 1U);
  const auto fixed = [](s32 value) { return static_cast<u32>(value) << 16; };
  EXPECT_THAT(out, ElementsAre(fixed(-4027), fixed(8054), fixed(2013), fixed(-2013), fixed(16108)));
  ASSERT_EQ(hxr_calc_dc_to_eye_vec(clip_to_eye, 0, 0, 1024, 512, eye, out.data(), 1), 1U);
  EXPECT_THAT(out, ElementsAre(fixed(4027), fixed(-8054), fixed(-2013), fixed(2013), fixed(-16108)));

  // Moved up by 1, the far plane's corners run from y = 0 to 2: my = -1/8, so by = (my / ky - Yc) ky = -1/4, and the
  // longest widened corner is sqrt((1.05 / 8)^2 + 0.25625^2 + 1) = 1.04062.
  const f32 off_centre_in_y[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -8, 0, 0, 1, 0, 1};
  ASSERT_EQ(hxr_calc_dc_to_eye_vec(off_centre_in_y, 0, 0, 1024, 512, eye, out.data(), 0), 1U);
  EXPECT_THAT(out, ElementsAre(fixed(-3936), fixed(7872), fixed(1968), fixed(-3936), fixed(15744)));

  EXPECT_EQ(hxr_calc_dc_to_eye_vec(clip_to_eye, 0, 0, 1024, 64, eye, out.data(), 0), 0U);  // ky is 4
  EXPECT_EQ(hxr_calc_dc_to_eye_vec(clip_to_eye, 5, 5, 5, 5, eye, out.data(), 0), 0U);
  const f32 singular[16] = {};
  EXPECT_EQ(hxr_calc_dc_to_eye_vec(singular, 0, 0, 1024, 512, eye, out.data(), 0), 0U);
}

TEST_F(view, clip_planes_are_packed_together_and_follow_the_model_view) {
  const f64 left[] = {1, 0, 0, 2}, top[] = {0, -1, 0, 3};
  glClipPlane(GL_CLIP_PLANE0, left);
  glClipPlane(GL_CLIP_PLANE0 + 3, top);
  for (const u32 i : {0, 1, 3}) glEnable(GL_CLIP_PLANE0 + i);
  EXPECT_EQ(deferred_packets(),
            (packets{{106, words(0, 1.0F, 0, 0, 2.0F)}, {106, words(4, 0, -1.0F, 0, 3.0F)}, {105, {1}}, {107, {2}}}));

  glDisable(GL_CLIP_PLANE0);
  settle();
  glTranslatef(0, 1, 0);
  EXPECT_THAT(deferred_packets(), Contains(packet{106, words(0, 0, -1.0F, 0, 2.0F)}));

  glDisable(GL_CLIP_PLANE0 + 3);
  EXPECT_EQ(deferred_packets(), (packets{{105, {0}}, {107, {0}}}));
}

// The host may say only that the current matrix changed; each mode marks what follows from its matrix.
TEST_F(view, a_changed_matrix_marks_what_follows_from_it) {
  const struct {
    u32 matrix_mode;
    bool clip_planes, fog;
    u32 view_dirty, validate_mask;
  } cases[] = {
      {GL_MODELVIEW, false, true, 0x09, 0x01},   {GL_MODELVIEW, true, false, 0x09, 0x11},
      {GL_PROJECTION, false, false, 0x37, 0x01}, {GL_PROJECTION, true, true, 0x37, 0x91},
      {GL_TEXTURE, true, true, 0x80, 0x01},
  };
  for (const auto& c : cases) {
    for (void (*changed)(gl_context*) : {tka_hxr_load_matrix, tka_hxr_view_changed}) {
      SCOPED_TRACE(c.matrix_mode);
      settle();
      gl->matrix_mode = c.matrix_mode;
      gl->clip_plane_enables = c.clip_planes ? 1 : 0;
      gl->fog_enabled = c.fog ? 1 : 0;
      changed(gl);
      EXPECT_EQ(words(ci->view_dirty.bits(), ci->validate_mask.bits()), words(c.view_dirty, c.validate_mask));
    }
  }
  gl->clip_plane_enables = 0, gl->fog_enabled = 0;
  settle();
}

}  // namespace
}  // namespace hxr::test
