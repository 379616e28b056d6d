/*
 * Checks how GL texture state is turned into the dc_reasons and sr_reasons words of polygons,
 * points and lines, into the unit_control word and into depth_const. Some tests write state
 * straight into the context or object and call tka_hxr_eval_texture through evaluate; others go
 * through the parameter, texgen and mesh entry points, which update the same words. The plain
 * texture that restart defines gives polygons the baseline 0x18000000 for dc and 0x18040000 for
 * sr, and obstacles are read as bits added to it.
 */
#include "eval/texture_state.h"
#include "tests/texture/texture_fixture.h"

namespace hxr::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

struct texture_evaluation : texture_test {
  void SetUp() override { restart({}); }

  void restart(const std::vector<std::string>& environment) {
    start_texturing({.environment = environment});
    define_single(GL_RGB, 4, 4);
    forget_all();
  }

  std::pair<u32, u32> polygon_reasons() const { return {ci->polygons().dc_reasons, ci->polygons().sr_reasons}; }

  // Gives the words stored to unit_control.
  std::vector<u32> evaluate() {
    forget_all();
    // The bit is cleared so that the check after the call proves that the evaluation itself asks
    // for this validation.
    ci->validate_mask.clear(validate::render_level);
    tka_hxr_eval_texture(gl, 0);
    EXPECT_TRUE(ci->validate_mask.has(validate::render_level));
    return values_at(take_stores(device()), 0x1000260);
  }
};

TEST_F(texture_evaluation, each_target_has_its_reasons) {
  const auto state = [&] {
    return std::tuple(ci->texturing_on, ci->polygons().dc_reasons, ci->polygons().sr_reasons,
                      ci->points().dc_reasons & ci->points().sr_reasons,
                      ci->lines().dc_reasons & ci->lines().sr_reasons);
  };
  gl->tex_enables.texture_3d = 1;
  EXPECT_THAT(evaluate(), ElementsAre(0x20));
  EXPECT_THAT(state(), FieldsAre(false, 0x18040000, 0x18040000, 0x400, 0x800));

  gl->tex_enables.texture_3d = 0;
  EXPECT_THAT(evaluate(), ElementsAre(0x30));
  EXPECT_THAT(state(), FieldsAre(true, 0x18000000, 0x18040000, 0x400, 0x800));

  gl->tex_enables = {};
  gl->tex_active[3] = &object();
  EXPECT_THAT(evaluate(), ElementsAre(0x20));
  EXPECT_THAT(state(), FieldsAre(false, 0x800000, 0x800000, 0, 0));

  gl->tex_active[3] = nullptr;
  gl->tex_enables.cube_map = 1;
  object().dimension = 4;
  // A marker that the evaluation must replace by all ones, while unit_control gets no store.
  ci->last_buffer_format = 0;
  EXPECT_THAT(evaluate(), IsEmpty());
  EXPECT_THAT(state(), FieldsAre(true, 0x800000, 0x18840000, 0x400, 0x800));
  EXPECT_EQ(ci->last_buffer_format, ~u64{0}) << "a flat texture may follow, with texturing already on";
  object().dimension = 2;
}

TEST_F(texture_evaluation, each_obstacle_has_its_bit) {
  struct row {
    u32 dc, sr;
    std::function<void()> obstacle;
  };
  // Rows of zeros are near misses: object-linear generation, separate specular colour without
  // lighting, a bias of -0.01 where 0.0101 is too much. The two rows on the record's image type
  // and format add to dc alone.
  const row rows[] = {
      {0, 0, [&] { gl->texgen_s_enabled = 1, gl->texgen_s_mode = GL_OBJECT_LINEAR; }},
      {0x100000, 0x100000, [&] { gl->texgen_t_enabled = 1; }},
      {0x2000000, 0x2000000, [&] { ci->view_info.texture_matrix[15] = 2; }},
      {0x2000000, 0x2000000, [&] { ci->view_info.texture_matrix[7] = 1; }},
      {0, 0, [&] { gl->color_control = GL_SEPARATE_SPECULAR_COLOR; }},
      {0x4000000, 0x4000000, [&] { gl->lighting_enabled = 1, gl->color_control = GL_SEPARATE_SPECULAR_COLOR; }},
      {0, 0, [&] { object().lod_bias[2] = -0.01F; }},
      {0x1000000, 0x1000000, [&] { object().lod_bias[2] = 0.0101F; }},
      {0x1000000, 0x1000000, [&] { object().min_lod = 0.5F; }},
      {0x1000000, 0x1000000, [&] { object().max_level = 999; }},
      {0x800000, 0, [&] { record()->image_type = 0x8363; }},
      {0x800000, 0, [&] { record()->image_format = GL_BGR; }},
      {0x800000, 0x800000, [&] { object().filter_bias[3] = 1; }},
      {0x800000, 0x800000, [&] { object().wrap_t = GL_CLAMP_TO_EDGE; }},
      {0x800000, 0x800000, [&] { object().wrap_s = GL_MIRRORED_REPEAT; }},
      {0x800000, 0x800000, [&] { object().has_border = 1; }},
      {0x800000, 0x800000, [&] { object().min_filter = GL_FILTER4_SGIS; }},
      {0x800000, 0x800000, [&] { object().mag_filter = GL_LINEAR_DETAIL_COLOR_SGIS; }},
      {0x800000, 0x800000, [&] { gl->tex_env_mode = GL_ADD; }},
      {0x800000, 0x800000, [&] { object().layouts[0].base_format = GL_DEPTH_COMPONENT; }}};
  for (const row& expected : rows) {
    // Each row needs a new context, as the obstacles write state that nothing here takes back.
    SetUp();
    expected.obstacle();
    evaluate();
    EXPECT_THAT(polygon_reasons(), FieldsAre(0x18000000 | expected.dc, 0x18040000 | expected.sr)) << &expected - rows;
    glDisable(GL_TEXTURE_2D);
    EXPECT_THAT(polygon_reasons(), FieldsAre(0, 0));
  }
}

TEST_F(texture_evaluation, immediate_mode_and_the_software_option) {
  gl->imm_mode = 0;
  evaluate();
  // With imm_mode at 0 both words gain 0x80000: 0x18000000 becomes 0x18080000 and 0x18040000
  // becomes 0x180c0000.
  EXPECT_THAT(polygon_reasons(), FieldsAre(0x18080000, 0x180c0000));
  gl->imm_mode = 0x81d3;
  evaluate();
  EXPECT_THAT(polygon_reasons(), FieldsAre(0x18000000, 0x18040000));

  restart({"HXR_IMM_TEXTURE", "HXR_USE_SW_TEXTURE"});
  gl->imm_mode = 0;
  gl->texgen_s_enabled = 1;
  object().has_border = 1;
  evaluate();
  // With the two options set, the 0x80000 is absent, the border's 0x800000 goes to dc alone, and
  // the enabled texgen is left out until tka_hxr_tex_gen adds 0x100000 to both.
  EXPECT_THAT(polygon_reasons(), FieldsAre(0x18800000, 0x18040000));
  tka_hxr_tex_gen(gl, GL_S, 0);
  EXPECT_THAT(polygon_reasons(), FieldsAre(0x18900000, 0x18140000));
}

TEST_F(texture_evaluation, the_depth_constant_is_the_near_distance_within_limits) {
  glMatrixMode(GL_PROJECTION);
  // The near distance is m14 / (m10 - 1): -0.75 / -3 = 0.25, which is 0x3e800000. -12 / -3 = 4 is
  // cut to 1, a zero divisor gives 1 too, and 1 / -3 is negative and is raised to the lower limit
  // of about 1e-8.
  for (const auto& [m10, m14, bits] : {std::tuple{-2.0F, -0.75F, 0x3e800000U},
                                       {-2.0F, -12.0F, 0x3f800000U},
                                       {1.0F, -1.0F, 0x3f800000U},
                                       {-2.0F, 1.0F, 0x322bcc77U}}) {
    glLoadMatrixf(std::array<f32, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, m10, -1, 0, 0, m14, 0}.data());
    evaluate();
    EXPECT_EQ(word_of(ci->depth_const), bits);
  }

  // A change of the projection alone goes by the quotient, even when that is infinite.
  glLoadMatrixf(std::array<f32, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -12, 0}.data());
  // This settle takes in the matrix of quotient 4, so that the next has only a new projection to
  // deal with: -1 / 0 is minus infinity and ends at the lower limit, where the full evaluation
  // gave 1.
  settle(GL_TRIANGLES);
  glLoadMatrixf(std::array<f32, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -1, 0, 0, -1, 0}.data());
  settle(GL_TRIANGLES);
  EXPECT_EQ(word_of(ci->depth_const), 0x322bcc77U);
}

TEST_F(texture_evaluation, parameters_keep_the_filter_word_and_their_reasons) {
  // The object is written first because the slot is passed only the parameter's name, not its
  // value.
  const auto after = [&](u32 name, u32 value) {
    (name == GL_TEXTURE_MIN_FILTER ? object().min_filter : object().mag_filter) = value;
    gl->dp_procs.tex_param(gl, &object(), name, 0);
    return take_packets(device());
  };
  EXPECT_EQ(after(GL_TEXTURE_MIN_FILTER, GL_LINEAR), (packets{{111, {0}}}));
  EXPECT_EQ(after(GL_TEXTURE_MAG_FILTER, GL_NEAREST), (packets{{111, {1}}}));
  EXPECT_EQ(after(GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR), packets{});
  EXPECT_EQ(after(GL_TEXTURE_MAG_FILTER, GL_LINEAR_SHARPEN_SGIS), packets{});
  EXPECT_THAT(polygon_reasons(), FieldsAre(0x18800000, 0x18840000));
  EXPECT_EQ(after(GL_TEXTURE_MAG_FILTER, GL_LINEAR), packets{});

  object().lod_bias[0] = 0.5F;
  // With a final argument of 1 the bias adds no reason, and the 0x800000 of the sharpen filter is
  // gone; the same call with 0 adds 0x1000000.
  gl->dp_procs.tex_param(gl, &object(), GL_TEXTURE_LOD_BIAS_S_SGIX, 1);
  EXPECT_THAT(polygon_reasons(), FieldsAre(0x18000000, 0x18040000));
  gl->dp_procs.tex_param(gl, &object(), GL_TEXTURE_LOD_BIAS_S_SGIX, 0);
  EXPECT_THAT(polygon_reasons(), FieldsAre(0x19000000, 0x19040000));
}

TEST_F(texture_evaluation, a_mesh_is_the_softwares_only_while_it_is_drawn) {
  std::vector<bool> in_software;
  calls->observer = [&](const call& made) {
    // The bit is sampled at the moment of the call, as its state during the drawing cannot be told
    // afterwards.
    if (made.name.starts_with("tkaEvalMesh")) in_software.push_back((ci->polygons().sr_reasons & 0x400000) != 0);
  };
  const auto draw_both = [&] {
    gl->dp_procs.eval_mesh1(gl, GL_LINE, 1, 0);
    gl->dp_procs.eval_mesh2(gl, GL_FILL, 1, 0, 1, 0);
    EXPECT_EQ(ci->polygons().dc_reasons & 0x400000, 0U);
    return std::exchange(in_software, {});
  };
  EXPECT_THAT(draw_both(), ElementsAre(true, true));
  glDisable(GL_TEXTURE_2D);
  EXPECT_THAT(draw_both(), ElementsAre(false, false));
  // With texturing off, this bit alone sends the two-dimensional mesh to software and leaves the
  // one-dimensional one.
  ci->map_vertex4_bits = u64{1} << 45;
  EXPECT_THAT(draw_both(), ElementsAre(false, true));
}

}  // namespace
}  // namespace hxr::test
