/*
 * Checks bitmap drawing in two ways: by the exact register stores that a call sends, and by the
 * pixels it leaves in the emulated frame buffer. Place and colour come from the raster state in
 * gl, which the tests set through GL calls or write directly. The store tests call the pipeline's
 * bitmap entry themselves and compare the recorded writes in order. The pixel tests work out each
 * expected colour from the bitmap's bits, its place and the visible rectangles.
 */
#include <climits>
#include <cmath>

#include "pixel/operations.h"
#include "tests/pixel/pixel_rig.h"

namespace hxr::test {
namespace {

constexpr u32 ORIGIN = 0x10008c5, COUNT = 0x10008c6, STEP = 0x10008c7, DATA = 0x10000c8;

struct bitmaps : pixel_test {
  // What follows the three constants.
  stores sent_for(s32 width, s32 height, const bytes& rows, f32 xorig = 0) {
    // One zero serves as the vertical origin and as both moves, so the raster position is the same
    // after the call and several calls can expect the same corner.
    const f32 zero = 0;
    const u8* data = rows.data();
    forget_all();
    tka_jvr_bitmaps(gl, 1, &width, &height, &xorig, &zero, &zero, &zero, &data);
    const stores all = take_writes(device());
    // The three constants are PPC, CONST_Z and CONST_COLOR, which the next test shows are sent
    // even for an empty list.
    return {all.begin() + 3, all.end()};
  }
};

TEST_F(bitmaps, take_their_colour_and_depth_from_the_raster_position) {
  // Channels are clamped and cut down to bytes, with red lowest: 1.5 gives ff, 0.5 gives 7f, -1
  // gives 00 and the alpha of 0.25 gives 3f.
  std::ranges::copy(std::array{1.5F, 0.5F, -1.0F, 0.25F}, gl->raster_color);
  gl->raster_pos[2] = 1;
  tka_jvr_bitmaps(gl, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(take_stores(device()), (stores{reserve(3), {PPC, 0xc3}, {CONST_Z, 0x0ff80000}, {CONST_COLOR, 0x3f007fff}}));

  start(emulated_overlay());
  // The index is cut down to 7, the overlay's transparent one, so its substitute 200 (0xc8) is
  // sent in all four bytes.
  gl->raster_color[0] = 7.9F;
  tka_jvr_bitmaps(gl, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(take_writes(device()), (stores{{PPC, 0xcf}, {CONST_Z, 0}, {CONST_COLOR, 0xc8c8c8c8}}));
}

TEST_F(bitmaps, narrow_rows_take_one_word_and_others_are_split) {
  start({.visible = {{{10, 0, 100, 100}}}});
  glWindowPos2i(10, 20);  // (111, 228) on the screen
  const u32 corner = 228 << 16 | 111;

  // Data is packed from the top of the word. The step has -1 in its upper half, because the next
  // row of the bitmap is one line higher on the screen.
  EXPECT_EQ(sent_for(12, 2, {0x12, 0x30, 0xab, 0xc0}),
            (stores{{ORIGIN, corner}, {COUNT, 12}, {STEP, 0xffff0000}, {DATA, 0x12300000}, {DATA, 0xabc00000}}));
  // A row wider than 32 sends its odd 8 bits first and then a full word, each with a step of its
  // own width, and ends with an empty count.
  EXPECT_EQ(sent_for(40, 1, {1, 2, 3, 4, 5}), (stores{{ORIGIN, corner},
                                                      {COUNT, 8},
                                                      {STEP, 8},
                                                      {DATA, 0x01000000},
                                                      {COUNT, 32},
                                                      {STEP, 32},
                                                      {DATA, 0x02030405},
                                                      {COUNT, 0},
                                                      {DATA, 0}}));
  // An origin of 3 starts the bitmap at column 7, and the window shows nothing left of column 10.
  // The first three bits of 11110110 are dropped and the four left are 1011.
  EXPECT_EQ(sent_for(7, 1, {0xf6}, 3), (stores{{ORIGIN, corner}, {COUNT, 4}, {STEP, 4}, {DATA, 0xb0000000}}));
}

// Both coordinates are moved the same way, down by 0.49, and then taken to the next pixel only from 0.49999 on: each
// of these lands on window pixel (10, 20), (111, 228) on the screen.
TEST_F(bitmaps, land_where_the_offset_raster_position_falls) {
  const struct { f32 x, y; } cases[] = {{10, 20.6F}, {10.99F, 20.99F}};
  for (const auto& c : cases) {
    // Written directly, since glWindowPos2i takes only whole pixels.
    gl->raster_pos[0] = c.x, gl->raster_pos[1] = c.y;
    EXPECT_EQ(sent_for(1, 1, {0x80}).front(), (bus_event{ORIGIN, 228 << 16 | 111})) << c.x << ", " << c.y;
  }
}

// The rows fill their allocation, so the address sanitizer sees a read beyond the last.
TEST_F(bitmaps, of_any_width_clipped_at_any_column_set_exactly_their_bits) {
  start({.window = {.box = {101, 57, 96, 12}}, .record = false});
  glColor3f(0, 1, 0);
  glWindowPos2i(4, 3);
  // These widths cross the word boundaries at 32 and 64 and leave every possible number of spare
  // bits in the last byte.
  for (s32 width = 1; width <= 75; ++width) {
    const s32 row_bytes = (width + 7) / 8;
    const bytes rows = noise(static_cast<usize>(3 * row_bytes), static_cast<u32>(width));
    const auto is_set = [&](s32 x, s32 y) { return (rows[y * row_bytes + x / 8] << x % 8 & 0x80) != 0; };
    const window_rect covered{4, 3, width, 3};

    // First a rectangle that fits exactly, and two that miss one row.
    std::vector<std::vector<window_rect>> regions{{covered}, {{4, 4, width, 9}}, {{4, 0, width, 5}}};
    // The left piece ends just before the bitmap's column numbered cut and the right one starts
    // just after it, so the two together hide that single column.
    for (s32 cut = 0; cut < width; ++cut) {
      const window_rect left{0, 0, 4 + cut, 9}, right{5 + cut, 0, 90, 9};
      regions.insert(regions.end(), {{left}, {right}, {left, right}});
    }
    for (const std::vector<window_rect>& visible : regions) {
      window->set_visible(visible);
      glBitmap(width, 3, 0, 0, 0, 0, rows.data());
      // Reading a pixel also blackens it, so the next region starts from a clean picture without a
      // new window.
      expect_pixels(
          90, 8, [&](s32 x, s32 y) { return std::exchange(color_at(x, y), 0); },
          [&](s32 x, s32 y) {
            return contains({&covered, 1}, x, y) && contains(visible, x, y) && is_set(x - 4, y - 3) ? 0xff00U : 0;
          });
      ASSERT_FALSE(HasFailure()) << "width " << width << ", region " << &visible - regions.data();
    }
  }
}

TEST_F(bitmaps, each_of_a_list_advances_the_position_drawn_or_not) {
  const bytes column(150, 0x80);  // more rows than the FIFO has entries
  // Only the first and last entries draw. The four between have no area, a negative height, a far
  // origin or one that is not a number, and their data is far shorter than their sizes claim.
  const s32 width[] = {1, 0, INT_MAX, INT_MAX, 1, 1}, height[] = {1, 5, INT_MIN, INT_MAX, 1, 150};
  const f32 xorig[] = {0, 0, 0, 3e9F, NAN, 1}, yorig[] = {0, 0, 0, 0, 0, 2};
  const f32 xmove[] = {2, 2, 2, 2, 2, 2}, ymove[] = {1, 1, 1, 1, 1, 1};
  const std::vector<const u8*> data(6, column.data());
  glWindowPos2i(0, 0);
  gl->dp_procs.raster_begin(gl, raster_op_code::bitmap, 0, 0);
  tka_jvr_bitmaps(gl, 6, width, height, xorig, yorig, xmove, ymove, data.data());
  gl->dp_procs.raster_end(gl, raster_op_code::bitmap);
  // Five moves of (2, 1) lead to (10, 5). The last origin of (1, 2) then puts the column at x = 9,
  // from y = 3 up to 152.
  expect_colors(20, 160, [](s32 x, s32 y) { return x + y == 0 || (x == 9 && y >= 3 && y < 153) ? 0xffffffU : 0; });
}

TEST_F(bitmaps, leave_no_stray_alpha_to_lit_geometry) {
  glEnable(GL_LIGHTING);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, std::array{1.0F, 1.0F, 1.0F, 0.5F}.data());
  glEnable(GL_ALPHA_TEST);
  settle(GL_TRIANGLES);
  glWindowPos2i(0, 0);
  // Nothing is drawn, but the constant colour is still sent. Lit geometry must get its own alpha
  // back afterwards, 0.5 cut down to 0x7f.
  glBitmap(0, 0, 0, 0, 0, 0, nullptr);
  settle(GL_TRIANGLES);
  EXPECT_EQ(device().value_of(reg::fg_color) >> 24, 0x7fU);
}

}  // namespace
}  // namespace hxr::test
