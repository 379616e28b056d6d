// Which table the host gets, and the renderers that stand in front of it when the window takes several passes.
#include <functional>

#include "dc/output.h"
#include "tests/dc/renderer_rig.h"
#include "window/view_clip.h"

namespace hxr::test {
namespace {

// Renderer fixture that puts the selection inputs into a known state, lets a test alter a few of
// them, and then reads back the stages that the choice of a table switched on or off.
struct dc_selection : renderer_test {
  // Fog without a colour of the primitive's own is what asks for the constant families.
  void reset_state() {
    gl->shade_model = GL_SMOOTH;
    gl->rgba_mode = 1;
    gl->vertex_source = 0;
    gl->vertex_arrays = &gl->arrays;
    // Smooth shading is on, yet vertices and normals bring no colour, so the unchanged state must
    // still give tka_jvr_outtable_zyx, a flat one.
    gl->buffer_element_mask = element_bits(ELEM_VERTEX3F, ELEM_NORMAL3F);
    gl->map_color_enables[3] = gl->lighting_enabled = gl->global_alpha_enabled = 0;
    ci->fog_rgba = ci->z_needed = true;
    ci->cur_class->dc_alpha = ci->sov_state.on = false;
  }

  // The mask is set to a colour on purpose. With vertex_source at 4 the array format must decide
  // instead: GL_V3F still has to give the constant family, which it would not if the mask were
  // read.
  void use_arrays(u32 format) {
    gl->vertex_source = 4;
    gl->arrays.interleaved_format = format;
    gl->buffer_element_mask = element_bits(ELEM_COLOR3F);
  }

  // The host's stages, in the order in which they were switched: "+2 -8".
  std::string stages_switched() {
    // Each call adds a space, a sign and the stage number, and the first space is cut at the end.
    // At least one switch must have been recorded, since substr(1) of an empty string throws
    // std::out_of_range.
    std::string text;
    for (const call& made : calls->take("tkaSwp")) {
      EXPECT_EQ(made.arguments.at(0), 63);
      text.append(made.name == "tkaSwpEnable" ? " +" : " -").append(std::to_string(s32(made.arguments.at(1))));
    }
    return text.substr(1);
  }
};

TEST_F(dc_selection, the_family_follows_the_state) {
  // The inner lambda runs after this one has returned, so it copies the four parameters;
  // references to them would dangle.
  const auto unfogged = [&](u8 rgba, u32 shade, bool alpha, bool substitution) {
    return [=, this] {
      ci->fog_rgba = false;
      gl->rgba_mode = rgba;
      gl->shade_model = shade;
      ci->cur_class->dc_alpha = alpha;
      ci->sov_state.on = substitution;
    };
  };
  const auto evaluated = [&](u8 color_map) {
    return [=, this] {
      gl->buffer_element_mask = element_bits(ELEM_EVALPOINT2);
      gl->map_color_enables[3] = color_map;
    };
  };
  // Stage 2 is on for colours per primitive or vertex and off for a constant one, 4 follows
  // z_needed, and 16 is switched on just for the argb tables.
  const char* const constant = "-2 -8 +4";
  const char* const opaque = "+2 -8 +4 -16";
  const struct {
    std::function<void()> change;
    const dc_output_table& table;
    const char* stages;
    bool smooth;
  } cases[] = {
      {[] {}, tka_jvr_outtable_zyx, constant, false},
      {[&] { ci->z_needed = false; }, tka_jvr_outtable_yx, "-2 -8 -4", false},
      {[&] { gl->lighting_enabled = 1; }, tka_jvr_outtable_rgbs_zyx, opaque, true},
      {[&] { gl->global_alpha_enabled = 1; }, tka_jvr_outtable_rgbs_zyx, opaque, true},
      {[&] { gl->buffer_element_mask = u64{1} << 4; }, tka_jvr_outtable_rgbs_zyx, opaque, true},
      {[&] { gl->buffer_element_mask = u64{1} << 56; }, tka_jvr_outtable_rgbs_zyx, opaque, true},
      {evaluated(0), tka_jvr_outtable_zyx, constant, false},
      {evaluated(1), tka_jvr_outtable_rgbs_zyx, opaque, true},
      {[&] { use_arrays(GL_V3F); }, tka_jvr_outtable_zyx, constant, false},
      {[&] { use_arrays(GL_C4UB_V3F); }, tka_jvr_outtable_rgbs_zyx, opaque, true},
      {unfogged(1, GL_SMOOTH, true, false), tka_jvr_outtable_argbs_zyx, "+2 -8 +4 +16", true},
      {unfogged(1, GL_FLAT, true, false), tka_jvr_outtable_argbf_zyx, "+2 -8 +4 +16", false},
      {unfogged(1, GL_FLAT, false, true), tka_jvr_outtable_rgbf_zyx, opaque, false},
      {unfogged(0, GL_SMOOTH, true, true), tka_jvr_outtable_is_zyx, opaque, true},
      {unfogged(0, GL_FLAT, true, false), tka_jvr_outtable_if_zyx, opaque, false},
      {unfogged(0, GL_FLAT, false, true), tka_jvr_outtable_if_zyx_sov, opaque, false},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(&one - cases);
    // Changes persist in the context, so without the reset a case would inherit those of the cases
    // before it.
    reset_state();
    one.change();
    EXPECT_EQ(tka_jvr_recompute_dc_output(gl, GL_TRIANGLES), &one.table);
    EXPECT_EQ(gl->dc_table, &one.table);
    EXPECT_EQ(stages_switched(), one.stages);
    EXPECT_EQ(ci->cur_class->flat_color, one.stages[0] == '-');
    EXPECT_EQ(ci->dc_smooth_family, one.smooth);
  }
}

TEST_F(dc_selection, lines_choose_the_form_and_the_batch_size) {
  start({.environment = {"HXR_DC_BATCH_SIZE=7"}});
  // Stipple counts for line modes alone, while a width of 2 selects a wide table even for
  // triangles. Wide strips and loops must not be batched and give 0; separate wide lines keep the
  // 7 from the environment. With no_dc_wide_line set, width 2 is drawn from the thin table and
  // batched again.
  const struct {
    u32 mode;
    f32 width;
    u8 stipple;
    bool no_wide;
    const dc_output_table& table;
    s32 batch_size;
  } cases[] = {
      {GL_LINE_STRIP, 1, 0, false, tka_jvr_outtable_rgbs_zyx, 7},
      {GL_LINE_LOOP, 1, 1, false, tka_jvr_outtable_rgbs_zyx_ls, 7},
      {GL_POINTS, 1, 1, false, tka_jvr_outtable_rgbs_zyx, 7},
      {GL_TRIANGLES, 2, 1, false, tka_jvr_outtable_wide_rgbs_zyx, 7},
      {GL_LINES, 1.01F, 1, false, tka_jvr_outtable_wide_rgbs_zyx_ls, 7},
      {GL_LINE_LOOP, 2, 0, false, tka_jvr_outtable_wide_rgbs_zyx, 0},
      {GL_LINE_STRIP, 2, 1, false, tka_jvr_outtable_wide_rgbs_zyx_ls, 0},
      {GL_LINE_STRIP, 2, 0, true, tka_jvr_outtable_rgbs_zyx, 7},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(&one - cases);
    ci->dc_line_width = one.width;
    gl->line_stipple_enabled = one.stipple;
    device_of(gl).no_dc_wide_line = one.no_wide;
    EXPECT_EQ(tka_jvr_recompute_dc_output(gl, one.mode), &one.table);
    EXPECT_EQ(gl->dc_batch_size, one.batch_size);
  }
}

TEST_F(dc_selection, a_face_loads_the_words_of_the_class_that_it_is_drawn_as) {
  // Distinct words 1, 2 and 3 show which class was picked: GL_POINT takes classes[0], GL_LINE
  // classes[1] and GL_FILL classes[2].
  for (u32 i = 0; i < 3; ++i) ci->classes[i].ppc_dc = i + 1;
  const auto words_for = [&](u32 face, u32 front, u32 back) {
    gl->polygon_mode_front = front;
    gl->polygon_mode_back = back;
    tka_jvr_outtable_mp.face_output(gl, face);
    return take_stores(device());
  };
  EXPECT_EQ(words_for(GL_FRONT, GL_POINT, GL_FILL), (stores{reserve(2), {0x1000080, 1}, {0x10008c0, 0}}));
  EXPECT_EQ(words_for(GL_BACK, GL_FILL, GL_LINE), (stores{reserve(2), {0x1000080, 2}, {0x10008c0, 4}}));
  // Front and back differ here to show that GL_FRONT_AND_BACK goes by the back mode: GL_FILL gives
  // word 3, where GL_LINE would give 2.
  EXPECT_EQ(words_for(GL_FRONT_AND_BACK, GL_LINE, GL_FILL), (stores{reserve(2), {0x1000080, 3}, {0x10008c0, 6}}));
}

TEST_F(dc_selection, every_slot_is_repeated_under_the_clip_registers_of_each_pass) {
  start({.environment = {"HXR_NO_WID_CLIP"}, .visible = checkerboard()});
  ASSERT_EQ(ci->vclip_count, 3U);
  gl->shade_model = GL_FLAT;
  ASSERT_EQ(tka_jvr_recompute_dc_output(gl, GL_TRIANGLES), &tka_jvr_outtable_mp);
  // The table that a single pass would have used is kept here, because the wrappers need it to
  // find the renderer behind each slot.
  ASSERT_EQ(ci->dc_saved_table, &tka_jvr_outtable_rgbf_zyx);
  EXPECT_EQ(gl->dc_batch_size, 0);

  renderer_input input = numbered({{4, opens | goes_on}, {4, 0}}, false);
  input.codes = {1, 1, 1, 1, 1, 1, 2, 3};
  input.offsets = {1, 2, 3, 4, 5, 6};
  using slots = std::array<dc_renderer, 15>;
  const auto wrappers = load_native<slots>(&tka_jvr_outtable_mp);
  const auto wrapped = load_native<slots>(ci->dc_saved_table);
  for (usize slot = 0; slot < wrappers.size(); ++slot) {
    stores expected;
    for (u32 pass = 0; pass < 3; ++pass) {
      // The expected stores come from the same clip routine and the wrapped renderer, pass by
      // pass, so a wrapper that skips a pass, swaps the order or calls another slot's renderer
      // shows up.
      tka_hxr_set_vclip_params(gl, &ci->vclip_records[pass]);
      expected = expected + take_stores(device());
      expected = expected + stores_of(wrapped[slot], input);
    }
    EXPECT_EQ(stores_of(wrappers[slot], input), expected) << "slot " << slot;
  }

  // With no visible rectangle the wrapper must not run its renderer even once.
  ci->vclip_count = 0;
  EXPECT_EQ(stores_of(tka_jvr_triangles_mp, input), stores{});
}

}  // namespace
}  // namespace hxr::test
