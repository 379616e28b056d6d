/*
 * Checks who draws points, lines and polygons under a given state, and how changes are gathered
 * into work for the device. The level tests set a state, run the evaluation a begin would do and
 * read one level for each class: 0 when nothing stands in the way, 2 when the class is left to the
 * host, 1 in between. The dispatch tests set dirty bits or make gl calls and look at the pending
 * masks and the packets that follow. The last tests read what is kept for each class about the
 * source of alpha and about flat colour. Small std::function values, joined with +, describe the
 * states.
 */
#include <functional>

#include "tests/eval/evaluation.h"

namespace hxr::test {
namespace {

// Of points, lines and polygons, as the host has been told.
using levels = std::array<u32, 3>;

struct render_levels : evaluation_test {
  // The evaluation must come first, as changes may still be pending and the levels would then be
  // those of the state before.
  levels at_next_begin() {
    tka_hxr_eval_attr_changed(gl);
    const auto level = [&](u32 class_code) { return static_cast<u32>(gl->settings(class_code).level); };
    return {level(1), level(2), level(4)};
  }
};

struct reason_case {
  const char* name;
  std::function<void()> set;
  std::function<void()> undo;
  levels expected;
  rig_options options{};
};

std::function<void()> enable(u32 capability) {
  return [=] { glEnable(capability); };
}
std::function<void()> disable(u32 capability) {
  return [=] { glDisable(capability); };
}
// The left operand runs first, and both are captured by value, so a chain outlives the temporaries
// it was built from.
std::function<void()> operator+(std::function<void()> first, std::function<void()> second) {
  return [=] { first(), second(); };
}

// This touches back faces only and corners front faces only. Either one lets the reasons for lines
// or points show in the polygon level, and the two together leave no face filled.
const std::function<void()> outlines = [] { glPolygonMode(GL_BACK, GL_LINE); };
const std::function<void()> corners = [] { glPolygonMode(GL_FRONT, GL_POINT); };
const std::function<void()> wide = [] { glLineWidth(2); };
const std::function<void()> thin = [] { glLineWidth(1); };
const std::function<void()> big = [] { glPointSize(4); };
const std::function<void()> small = [] { glPointSize(1); };

// The equation is set each time, so using this as an undo also puts GL_FUNC_ADD back.
std::function<void()> blend(u32 source, u32 destination, u32 equation = GL_FUNC_ADD) {
  return [=] {
    glBlendFunc(source, destination);
    glBlendEquation(equation);
    glEnable(GL_BLEND);
  };
}
std::function<void()> stipple(s32 factor) {
  return enable(GL_LINE_STIPPLE) + [=] { glLineStipple(factor, 0xf0f0); };
}
// Sets the mode on the current context and calls the driver's entry for it, which also makes it a
// way to have the levels worked out again.
std::function<void()> render_mode(u32 mode) {
  return [=] {
    host_context* gl = standin::current_context();
    gl->render_mode = mode;
    gl->dp_procs.render_mode(gl);
  };
}

TEST_F(render_levels, each_reason_gives_its_level_while_it_holds) {
  const auto translucent = blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // An undo need not reverse the whole set: it removes only the reason under test, and the levels
  // must then all be 0. Reasons can add up: big points alone stay at 0 and the occlusion test
  // alone gives 1, but together they give 2 for points, and for polygons drawn as points. Several
  // rows sit on a limit, such as stipple factors 15 and 16 or point sizes 11 and 12.
  const reason_case cases[] = {
      {"a blend of the device's", translucent, disable(GL_BLEND), {0, 0, 0}},
      {"a colour factor", blend(GL_SRC_COLOR, GL_ONE), disable(GL_BLEND), {2, 2, 2}},
      {"two alphas", blend(GL_SRC_ALPHA, GL_CONSTANT_ALPHA), translucent, {2, 2, 2}},
      {"another equation", blend(GL_ONE, GL_ONE, GL_MAX), enable(GL_COLOR_LOGIC_OP), {2, 2, 2}},
      {"selection", render_mode(GL_SELECT), render_mode(GL_RENDER), {2, 2, 2}},
      {"the occlusion test", enable(GL_OCCLUSION_TEST), disable(GL_OCCLUSION_TEST), {1, 1, 1}},
      {"smooth polygons", enable(GL_POLYGON_SMOOTH), disable(GL_POLYGON_SMOOTH), {0, 0, 2}},
      {"smooth polygons, not filled",
       enable(GL_POLYGON_SMOOTH) + outlines + corners,
       disable(GL_POLYGON_SMOOTH),
       {0, 0, 0}},

      {"wide lines", wide, thin, {0, 1, 0}},
      {"wide outlines", wide + outlines, thin, {0, 1, 1}},
      {"wide smooth lines", wide + outlines + enable(GL_LINE_SMOOTH), [] { glLineWidth(1.005F); }, {0, 2, 2}},
      // The device takes a smooth line of any width from 0.99 to 1.01, both included.
      {"smooth lines, then 0.99 wide", wide + outlines + enable(GL_LINE_SMOOTH), [] { glLineWidth(0.99F); }, {0, 2, 2}},
      {"smooth lines, then 1.01 wide", wide + outlines + enable(GL_LINE_SMOOTH), [] { glLineWidth(1.01F); }, {0, 2, 2}},
      {"narrow smooth lines", enable(GL_LINE_SMOOTH) + [] { glLineWidth(0.5F); }, disable(GL_LINE_SMOOTH), {0, 2, 0}},
      {"a long stipple", stipple(16), stipple(15), {0, 2, 0}},
      {"a long stipple on outlines", stipple(16) + outlines, disable(GL_LINE_STIPPLE), {0, 2, 2}},

      {"big points", big + corners, small, {0, 0, 0}},
      {"big points off the engine", big + corners + enable(GL_OCCLUSION_TEST), disable(GL_OCCLUSION_TEST), {2, 1, 2}},
      {"points too big", [] { glPointSize(12); }, [] { glPointSize(11); }, {2, 0, 0}},
      {"round points without a blend", big + corners + enable(GL_POINT_SMOOTH), translucent, {2, 0, 2}},
      {"compliant big points",
       enable(GL_DEPTH_TEST) + big + translucent,
       disable(GL_BLEND),
       {2, 0, 0},
       {.environment = {"HXR_COMPLIANT_BIG_POINTS"}}},
      {"big points in an overlay", big, small, {2, 0, 0}, {.window = {.planes = window_planes::overlay}}},

      {"index fog", enable(GL_FOG), disable(GL_FOG), {1, 1, 1}, color_index},
      {"index lighting", enable(GL_LIGHTING), disable(GL_LIGHTING), {1, 1, 1}, color_index},
      {"index smooth points", enable(GL_POINT_SMOOTH) + corners, disable(GL_POINT_SMOOTH), {2, 0, 2}, color_index},
      {"index smooth lines", enable(GL_LINE_SMOOTH) + outlines, disable(GL_LINE_SMOOTH), {0, 2, 2}, color_index},
      {"an index blend", blend(GL_SRC_COLOR, GL_ONE), disable(GL_BLEND), {0, 0, 0}, color_index},
  };
  for (const reason_case& one : cases) {
    // A fresh start for each row, because many undos leave polygon modes or blend factors behind.
    restart(one.options);
    one.set();
    EXPECT_EQ(at_next_begin(), one.expected) << one.name;
    one.undo();
    EXPECT_EQ(at_next_begin(), (levels{0, 0, 0})) << one.name << ", undone";
  }
}

TEST_F(render_levels, the_options_rule_out_levels) {
  // This option takes away level 0, so plain drawing moves to 1. The other takes away level 1, so
  // wide lines, which are otherwise at 1, go on to 2.
  restart({.environment = {"HXR_NO_MC"}});
  EXPECT_EQ(at_next_begin(), (levels{1, 1, 1}));
  restart({.environment = {"HXR_NO_DC"}});
  wide();
  EXPECT_EQ(at_next_begin(), (levels{0, 2, 0}));
}

TEST_F(render_levels, overlay_emulation_leaves_the_host_whatever_could_make_the_transparent_index) {
  const reason_case cases[] = {
      {"shading", [] { glShadeModel(GL_SMOOTH); }, [] { glShadeModel(GL_FLAT); }, {2, 2, 2}},
      {"mask", [] { glIndexMask(0x0f); }, [] { glIndexMask(0xff); }, {2, 2, 2}},
      {"logic", enable(GL_INDEX_LOGIC_OP) + [] { glLogicOp(GL_XOR); }, [] { glLogicOp(GL_COPY_INVERTED); }, {2, 2, 2}},
  };
  // The rows share one context, so their order matters. OpenGL starts with smooth shading, which
  // is itself a reason for the host. The first row's undo makes it flat, and without that the
  // later rows would never return to 0.
  restart(color_index);
  ci->sov_state.on = true;
  // The emulation flag is set behind the driver's back, so each step ends by calling the entry
  // that works out the levels.
  const auto ask_for_levels = render_mode(GL_RENDER);
  for (const reason_case& one : cases) {
    (one.set + ask_for_levels)();
    EXPECT_EQ(at_next_begin(), one.expected) << one.name;
    (one.undo + ask_for_levels)();
    EXPECT_EQ(at_next_begin(), (levels{0, 0, 0})) << one.name << ", undone";
  }
}

TEST_F(render_levels, attenuated_points_stay_with_the_host_through_other_changes) {
  glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, floats(1, 0.5F, 0));
  // The changes pile up and none is undone. Each could have its levels worked out anew, and the
  // attenuation must survive every time.
  for (const auto& change : {corners, big, enable(GL_POINT_SMOOTH), blend(GL_SRC_ALPHA, GL_SRC_ALPHA), small}) {
    change();
    EXPECT_EQ(at_next_begin(), (levels{2, 0, 2}));
  }
  // With factors 1, 0, 0 the distance no longer alters the size. Blend, smooth points and corners
  // are still set, so the 0 shows that attenuation was the only reason.
  glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, floats(1, 0, 0));
  big();
  EXPECT_EQ(at_next_begin(), (levels{0, 0, 0}));
}

TEST_F(render_levels, a_separate_specular_colour_on_a_texture_is_the_host_s_while_lighting_is_on) {
  // These two fields are written directly and no driver entry hears of them. The glEnable that
  // follows must come last.
  gl->tex_enables.texture_2d = 1;
  gl->color_control = GL_SEPARATE_SPECULAR_COLOR;
  glEnable(GL_LIGHTING);
  EXPECT_EQ(at_next_begin(), (levels{0, 0, 2}));
  glDisable(GL_LIGHTING);
  EXPECT_EQ(at_next_begin(), (levels{0, 0, 0}));
}

TEST_F(render_levels, a_four_component_map_is_noticed_though_the_buffer_format_stays) {
  const auto level_of_a_buffer = [&] {
    // The format is the same on both calls, so a check of the format alone would keep the old
    // level. The level is read between begin and end because the end slot has to match the one
    // that begin chose.
    gl->buffer_format = gl->buffer_element_mask = 0;
    gl->dp_procs.begin_slots[0](gl, GL_POINTS);
    const render_level level = gl->settings(1).level;
    gl->dp_procs.end_slots[slot_index(level, call_kind::buffer)](gl);
    return level;
  };
  EXPECT_EQ(level_of_a_buffer(), render_level::engine);
  glEnable(GL_MAP1_VERTEX_4);
  EXPECT_EQ(level_of_a_buffer(), render_level::rasterizer);
}

TEST_F(render_levels, what_gives_vertices_a_colour_has_the_renderers_chosen_again) {
  for (const u32 capability : {GL_LIGHTING, GL_GLOBAL_ALPHA_ZEQ}) {
    // Cleared in each round, so that the first capability's mark cannot pass for the second's.
    ci->dc_dirty.clear();
    glEnable(capability);
    EXPECT_TRUE(ci->dc_dirty.any()) << capability;
  }
}

using dispatch = evaluation_test;

TEST_F(dispatch, a_group_of_bits_makes_one_call_and_groups_run_in_order) {
  // Eight bits are set across the two words, yet only five packets come out, and their order is
  // part of the check.
  gl->dirty_state = 1U << 3 | 1U << 4 | 1U << 7 | 1U << 9 | 1U << 31;
  gl->dirty_state2 = 1U << 4 | 1U << 6 | 1U << 28;
  gl->evaluate();
  EXPECT_EQ(ids_of(take_packets(device())), words(113, 127, 120, 112, 114));
}

TEST_F(dispatch, bits_beyond_the_host_s_planes_and_units_are_ignored) {
  // The count is far larger than the number of bits in a mask, so it cannot serve as a loop bound
  // or an index by itself. The clip bit still leaves work pending, but nothing is stored.
  gl->max_clip_planes = 1000;
  gl->dirty_clip = 1U << 31;
  gl->dirty_texture = gl->dirty_texture_objects = ~0U << 8;
  gl->evaluate();
  EXPECT_EQ(ci->validate_mask.bits(), 0x10U);
  EXPECT_EQ(take_writes(device()), stores{});
}

TEST_F(dispatch, a_matrix_asks_only_for_the_work_that_depends_on_it) {
  const auto pending_after = [&](u32 dirty_xform) {
    settle();
    gl->changed(&gl_context::dirty_xform, dirty_xform);
    return std::pair(ci->validate_mask.bits(), ci->view_dirty.bits());
  };
  EXPECT_EQ(pending_after(1), std::pair(0x01U, 0x09U));
  EXPECT_EQ(pending_after(2), std::pair(0x01U, 0x37U));
  // With a clip plane and fog on, the first matrix bit adds 0x10 and the second 0x90. The view's
  // own marks stay as they were.
  glEnable(GL_CLIP_PLANE0);
  glEnable(GL_FOG);
  EXPECT_EQ(pending_after(1), std::pair(0x11U, 0x09U));
  EXPECT_EQ(pending_after(2), std::pair(0x91U, 0x37U));
}

TEST_F(dispatch, many_changes_cost_one_transfer_at_the_next_begin_and_the_begin_after_it_none) {
  for (const u32 capability : {GL_LIGHTING, GL_LIGHT0, GL_FOG}) glEnable(capability);
  settle();
  for (const f32 x : {0.25F, 0.5F, 0.75F}) {
    glLightfv(GL_LIGHT0, GL_DIFFUSE, floats(x, x, x));
    glLightfv(GL_LIGHT0, GL_POSITION, floats(x, 0, 1));
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, floats(x, x, x));
    glFogf(GL_FOG_DENSITY, x);
    glTranslatef(x, 0, 0);
  }
  // Three rounds of changes have stored nothing so far; all of it waits for the begin.
  EXPECT_EQ(take_writes(device()), stores{});

  draw_nothing(GL_POINTS);
  EXPECT_EQ(ids_of(take_packets(device())), words(80, 84, 87, 101, 120, 102, 104, 96, 98, 97, 99));
  // This word is the first depth of the fog table. The density changed three times, but the table
  // is loaded once.
  EXPECT_EQ(values_at(take_writes(device()), 0x100008e).size(), 1U);

  // With nothing pending, what remains is the two words that an empty begin and end write
  // themselves.
  draw_nothing(GL_POINTS);
  EXPECT_EQ(take_writes(device()), (stores{{0x100054c, 0x1575c}, {0x1000420, 1}}));
}

using x_channel = evaluation_test;

TEST_F(x_channel, carries_the_alpha_from_where_it_comes) {
  const auto translucent = blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const auto lit = enable(GL_LIGHTING);
  const auto textured = [](u32 format) -> std::function<void()> {
    return [=] {
      const u8 texel[4] = {};
      glTexImage2D(GL_TEXTURE_2D, 0, static_cast<s32>(format), 1, 1, 0, format, GL_UNSIGNED_BYTE, texel);
      // Only level 0 exists, and the default filter wants mipmaps, so without this the texture
      // would be incomplete and would not count as enabled.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glEnable(GL_TEXTURE_2D);
    };
  };
  // A lit blend gives 12 and falls to 8 once colour material or a texture with alpha supplies the
  // alpha. A GL_RGB texture has none and leaves it at 12. Smooth lines change the line class only.
  const struct {
    std::function<void()> set;
    std::array<u32, 3> expected;
    rig_options options{};
  } cases[] = {
      {lit, {4, 4, 4}},
      {small, {8, 8, 8}, {.window = {.planes = window_planes::overlay}}},
      {enable(GL_ALPHA_TEST), {8, 8, 8}},
      {blend(GL_CONSTANT_ALPHA, GL_ONE), {12, 12, 12}},
      {translucent + lit, {12, 12, 12}},
      {translucent + lit + enable(GL_LINE_SMOOTH), {12, 8, 12}},
      {translucent + lit + enable(GL_COLOR_MATERIAL), {8, 8, 8}},
      {translucent + lit + textured(GL_RGB), {12, 12, 12}},
      {translucent + lit + textured(GL_LUMINANCE_ALPHA), {8, 8, 8}},
  };
  for (const auto& one : cases) {
    restart(one.options);
    one.set();
    tka_hxr_eval_attr_changed(gl);
    for (usize i = 0; i < 3; ++i) EXPECT_EQ(ci->classes[i].ppc_mc & 0xc, one.expected[i]) << &one - cases;
    // Points are the loaded primitive, so the register must agree with the first class.
    EXPECT_EQ(reg_at(0x1000080) & 0xc, one.expected[0]) << &one - cases;
  }
}

TEST_F(x_channel, is_not_stored_while_no_primitive_is_loaded) {
  glEnable(GL_ALPHA_TEST);
  forget_all();
  // With no primitive loaded there is no class whose word belongs in the register. The result is
  // still kept in the class, and the pending bit is cleared.
  ci->cur_prim = -1;
  tka_hxr_eval_all_xsrc(gl);
  EXPECT_EQ(take_writes(device()), stores{});
  EXPECT_EQ(ci->points().ppc_mc & 0xc, 8U);
  EXPECT_FALSE(ci->validate_mask.has(validate::x_source));
}

using dc_colors = evaluation_test;

TEST_F(dc_colors, carry_alpha_only_where_something_looks_at_it) {
  using flags = std::array<bool, 3>;
  // Flat is not simply the opposite of alpha: under a blend with smooth lines, the line class has
  // neither.
  const struct {
    std::function<void()> set;
    flags alpha, flat;
  } cases[] = {
      {[] {}, {false, false, false}, {true, true, true}},
      {enable(GL_ALPHA_TEST), {true, true, true}, {false, false, false}},
      {blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) + enable(GL_LINE_SMOOTH),
       {true, false, true},
       {false, false, false}},
  };
  for (const auto& one : cases) {
    restart();
    one.set();
    tka_hxr_eval_dc_alpha_and_color(gl);
    for (usize i = 0; i < 3; ++i) {
      EXPECT_EQ(ci->classes[i].dc_alpha, one.alpha[i]) << &one - cases << ", class " << i;
      EXPECT_EQ(ci->classes[i].flat_color, one.flat[i]) << &one - cases << ", class " << i;
    }
  }
}

}  // namespace
}  // namespace hxr::test
