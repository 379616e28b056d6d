/*
 * Checks how point, line and polygon state becomes register stores, packets and fields of the
 * context's primitive classes. Some state is written at once if the primitive it concerns is
 * loaded, and otherwise waits until one is drawn; settle and draw_nothing choose which primitive
 * that is. The order of calls within a test therefore decides which register values it sees.
 */
#include "eval/rasterization.h"

#include "tests/eval/evaluation.h"
#include "vertex/headers.h"

namespace hxr::test {
namespace {

constexpr u32 prim_attr_word = 0x100054e;

using rasterization = evaluation_test;

TEST_F(rasterization, point_sizes_reach_the_loaded_primitive) {
  glPointSize(12);
  // Size 12 is sent as 5.5, half of 12 - 1. Smoothing later adds 0x80000 to the attribute word.
  EXPECT_EQ(take_writes(device()), (stores{{0x1000460, 109}, {0x1000472, 5.5F}, {prim_attr_word, 0x2000012}}));
  glEnable(GL_POINT_SMOOTH);
  glPointSize(1);
  EXPECT_EQ(take_writes(device()), (stores{{prim_attr_word, 0x2080012}, {prim_attr_word, 0x1080010}}));
}

TEST_F(rasterization, only_an_aliased_wide_line_sends_its_width) {
  settle(GL_LINES);
  glLineWidth(2);
  EXPECT_EQ(take_packets(device()), (packets{{110, words(2.0F, 0)}}));
  EXPECT_EQ(reg_at(prim_attr_word), 0x3040015U);
  glEnable(GL_LINE_SMOOTH);
  glLineWidth(3);
  // Neither enabling smoothing nor the new width may send packet 110; the change shows in the
  // attribute word and dc_word2 instead.
  EXPECT_EQ(take_packets(device()), packets{});
  EXPECT_EQ(reg_at(prim_attr_word), 0x30c0014U);
  EXPECT_EQ(ci->lines().dc_word2, 5U);
}

// The device antialiases through alpha, which an index does not have.
TEST_F(rasterization, a_colour_index_window_leaves_smoothing_to_the_host) {
  restart(color_index);
  settle(GL_LINES);
  const u32 before = ci->lines().attr_word;
  glEnable(GL_LINE_SMOOTH);
  EXPECT_EQ(ci->lines().attr_word, before);
  EXPECT_FALSE(ci->lines().smooth_on);
  EXPECT_EQ(take_writes(device()), stores{});
  // Masking the two reason words together demands the bit in both of them.
  EXPECT_EQ(ci->lines().sr_reasons & ci->lines().dc_reasons & 0x40, 0x40U);
  EXPECT_EQ(ci->polygons().sr_reasons & ci->polygons().dc_reasons & 0x1000, 0x1000U);
}

TEST_F(rasterization, the_line_pattern_is_loaded_once_the_device_has_drained) {
  glEnable(GL_LINE_STIPPLE);
  forget_all();
  gl->fifo_free = 100;
  device().script_status(reg::drain_status, {0x200081, 0x80});
  glLineStipple(15, 0xf00d);
  // Two scripted statuses are followed by a third read before the pattern is stored. The repeat
  // count sits in four bits from bit 20, so 15 gives 0xf0f00d and 16 wraps to 0, leaving 0xf00d.
  EXPECT_EQ(take_accesses(device()),
            (stores{load(0x1000250), load(0x1000250), load(0x1000250), reserve(1), {0x10000c3, 0xf0f00d}}));
  glLineStipple(16, 0xf00d);
  glDisable(GL_LINE_STIPPLE);
  EXPECT_EQ(values_at(take_writes(device()), 0x10000c3), words(0xf00d, 0));
}

TEST_F(rasterization, flat_shading_spares_points_and_gives_a_polygon_its_first_colour) {
  glShadeModel(GL_FLAT);
  // GL colours a flat polygon from its first vertex but a flat quad from its last, hence the extra
  // 0x10000 for GL_POLYGON.
  for (const auto& [mode, word] : {std::pair(GL_POINTS, 0U), {GL_QUADS, 0x1800U}, {GL_POLYGON, 0x11800U}}) {
    draw_nothing(mode);
    EXPECT_EQ(reg_at(0x100054f), word);
  }
  glShadeModel(GL_SMOOTH);
  EXPECT_EQ(reg_at(0x100054f), 0U);
}

TEST_F(rasterization, the_front_mode_gives_polygons_their_words) {
  glPointSize(3);
  glEnable(GL_POINT_SMOOTH);
  glEnable(GL_POLYGON_OFFSET_LINE);
  glEnable(GL_POLYGON_STIPPLE);
  glPolygonOffset(2, 1);
  settle(GL_TRIANGLES);

  const struct {
    u32 mode, attr, ppc, offset;
  } cases[] = {{GL_POINT, 0x208000f, 0x806, 0}, {GL_LINE, 0x300000c, 0x806, 1}, {GL_FILL, 0x4000016, 0xc06, 0}};
  for (const auto& one : cases) {
    glPolygonMode(GL_FRONT_AND_BACK, one.mode);
    // Offset is enabled for lines alone, so the last word of packet 127 is 1 just for GL_LINE.
    // Stippling is on throughout, but its bit 0x400 appears only for GL_FILL.
    EXPECT_EQ(take_stores(device()), packet_stores(127, words(2.0F, 0x36c80001, one.offset)) +
                                         (stores{reserve(2), {prim_attr_word, one.attr}, {0x1000080, one.ppc}}));
    EXPECT_EQ(ci->modes[10].hdr_func == tka_hxr_output_tri_strip_hdr, one.mode == GL_FILL);
  }
  glEnable(GL_POLYGON_OFFSET_FILL);
  EXPECT_EQ(parameter(127), words(2.0F, 0x36c80001, 1));
  EXPECT_EQ(reg_at(prim_attr_word), 0x4000011U);
}

TEST_F(rasterization, loaded_corners_and_outlines_follow_the_smoothing_of_their_class_and_of_nothing_else) {
  const struct {
    u32 mode, smoothing, other_smoothing, attr;
  } cases[] = {{GL_POINT, GL_POINT_SMOOTH, GL_LINE_SMOOTH, 0x108000e},
               {GL_LINE, GL_LINE_SMOOTH, GL_POINT_SMOOTH, 0x308000c}};
  for (const auto& drawn_as : cases) {
    restart();
    glPolygonMode(GL_FRONT_AND_BACK, drawn_as.mode);
    settle(GL_TRIANGLES);
    glEnable(drawn_as.smoothing);
    EXPECT_EQ(reg_at(prim_attr_word), drawn_as.attr);

    // Toggling the other class's smoothing must leave no trace, either in the loaded word or when
    // a new primitive is loaded.
    glEnable(drawn_as.other_smoothing);
    glDisable(drawn_as.other_smoothing);
    draw_nothing(GL_QUADS);
    EXPECT_EQ(reg_at(prim_attr_word), drawn_as.attr) << drawn_as.mode;
  }

  // Filled again, they need their own alpha at level 1.
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_ALPHA_TEST);
  tka_hxr_eval_dc_alpha_and_color(gl);
  EXPECT_TRUE(ci->polygons().dc_alpha);
  EXPECT_FALSE(ci->lines().dc_alpha);
}

TEST_F(rasterization, faces_in_different_modes_take_two_passes_unless_the_back_alone_is_culled) {
  glPolygonMode(GL_FRONT, GL_LINE);
  EXPECT_TRUE(ci->modes[GL_TRIANGLE_FAN].special_path);
  EXPECT_EQ(ci->polygons().relevance_mask, 0x880117ffU | 0x87fcc1ffU);
  EXPECT_EQ(ci->modes[GL_QUADS].hdr_func, tka_hxr_output_hollow_tri_strip_hdr);
  // Slot 10 lies past GL_POLYGON, which is 9. Strips and fans, 5 and 6, and slot 10 itself must
  // not ask for a reload.
  for (u32 mode = GL_TRIANGLES; mode <= 10; ++mode) {
    EXPECT_EQ(ci->modes[mode].mode_reload, mode == 4 || mode == 7 || mode == 8 || mode == 9) << mode;
  }

  glEnable(GL_CULL_FACE);
  // The code has bit 1 for the back and bit 2 for the front, so culling both gives 3. Culling the
  // back leaves one mode to draw and ends the special path; the next two rows must bring it back.
  for (const auto& [face, code] : {std::pair(GL_BACK, 1), {GL_FRONT_AND_BACK, 3}, {GL_FRONT, 2}}) {
    glCullFace(face);
    EXPECT_EQ(parameter(113), words(code));
    EXPECT_EQ(ci->modes[GL_TRIANGLE_FAN].special_path, face != GL_BACK);
  }
  glDisable(GL_CULL_FACE);
  EXPECT_EQ(parameter(113), words(0));

  glPolygonMode(GL_FRONT, GL_FILL);
  EXPECT_EQ(ci->polygons().relevance_mask, 0x87fcc1ffU);
  EXPECT_FALSE(ci->modes[GL_TRIANGLE_FAN].special_path);
  EXPECT_FALSE(ci->modes[GL_QUADS].mode_reload);
}

// The pattern is pinned to the window's bottom left corner: host row 0, turned to row 31, moves down by y + height
// rows, and every row turns right by x bits.
TEST_F(rasterization, the_stipple_is_turned_upside_down_and_only_filled_polygons_take_it) {
  const struct {
    screen_box window;
    // In the last case y + height = 140, which is 12 modulo 32, so row 31 moves to 43 - 32 = 11,
    // register 0x10000eb, and the blank row 0 to 12. x = 40 turns the bits by 8, making 0x12345678
    // into 0x78123456.
    u32 host_row_0, row_below, word;  // the row below is host row 31, blank
  } cases[] = {{{64, 32, 256, 192}, 0x10000ff, 0x10000e0, 0x12345678},
               {{64, 32, 256, 100}, 0x10000e3, 0x10000e4, 0x12345678},
               {{40, 40, 256, 100}, 0x10000eb, 0x10000ec, 0x78123456}};
  std::array<u8, 128> rows{0x12, 0x34, 0x56, 0x78};
  for (const auto& one : cases) {
    restart({.window = {.box = one.window}});
    glPolygonStipple(rows.data());
    glEnable(GL_POLYGON_STIPPLE);
    EXPECT_EQ(reg_at(one.host_row_0), one.word) << one.window.x << ", " << one.window.height;
    EXPECT_EQ(reg_at(one.row_below), 0U) << one.window.x << ", " << one.window.height;
  }
  // No polygon has been drawn since the restart, so the stipple bit 0x400 is still clear although
  // stippling is enabled; drawing quads sets it.
  EXPECT_EQ(reg_at(0x1000080) & 0xc00, 0x800U);

  draw_nothing(GL_QUADS);
  EXPECT_EQ(reg_at(0x1000080) & 0xc00, 0xc00U);
  glDisable(GL_POLYGON_STIPPLE);
  EXPECT_EQ(reg_at(0x1000080) & 0xc00, 0x800U);
}

}  // namespace
}  // namespace hxr::test
