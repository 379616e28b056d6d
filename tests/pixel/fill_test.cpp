/*
 * Checks the exact register stores that hxr_fast_fill sends for a rectangle. Small builders
 * compose the expected stream, and one table pairs a board, a mode and a box with it. The loop
 * starts the rig anew for each row and compares the whole list, so the order of the stores and the
 * way they are split into reservations count as much as their values.
 */
#include "pixel/fill.h"

#include "tests/pixel/pixel_rig.h"

namespace hxr::test {
namespace {

using fill = pixel_test;

// A group's width goes to `last` when the group closes a run, and to `more` when another group
// follows.
constexpr u32 more = 0x100001d, last = 0x1000019;  // where a width goes

stores group(s32 phase, s32 x, s32 y, s32 width, s32 height, u32 width_word) {
  return {{0x1000018, phase}, {0x100001a, y}, {0x100001b, x}, {0x100001c, height}, {width_word, width}};
}
// DRAW_OP 8 takes y and x at the addresses that hold the phase and the closing width under DRAW_OP
// 9, so the two layouts cannot be mixed.
stores block_fill(s32 x, s32 y, s32 width, s32 height) {
  return {reserve(5), {DRAW_OP, 8}, {0x1000018, y}, {0x1000019, x}, {0x100001c, height}, {0x100001d, width}};
}
// The reservation is one for DRAW_OP plus five for each group: 11 here for two groups, 16 in
// page_fill for three.
stores fast_fill(const stores& set_up, s32 x, s32 y, s32 width, s32 height) {
  return stores{reserve(11), {DRAW_OP, 9}} + set_up + group(2, x, y, width, height, last);
}
stores page_fill(const stores& set_up, s32 rows, s32 word, s32 x, s32 y, s32 width, s32 height) {
  return stores{reserve(16), {DRAW_OP, 9}} + set_up + group(4, 0, 0, word, rows, more) +
         group(1, x, y, width, height, last);
}
// After a page fill the block set-up is sent once more, without DRAW_OP, before the edges that the
// pages left over.
stores again(const stores& set_up) { return stores{reserve(5)} + set_up; }
stores edge(s32 x, s32 y, s32 width, s32 height, u32 width_word) {
  return stores{reserve(5)} + group(2, x, y, width, height, width_word);
}

TEST_F(fill, each_configuration_has_its_own_thresholds_blocks_and_pages) {
  constexpr fill_mode plain = fill_mode::block, fast = fill_mode::fast, page = fill_mode::page;
  const standin::board_config standard{}, stereo{.stereo = true}, hires{.stereo = true, .high_resolution = true};
  const stores std_blocks = group(3, 0, 0, 32, 4, more), stereo_blocks = group(3, 0, 0, 32, 2, more),
               hires_blocks = group(3, 0, 0, 64, 4, more), both_buffers{reserve(1), {FBC, 0x60000000}};
  // On the standard board 191 x 1 stays a block fill while 16 x 12, 192 pixels, goes fast. Fast
  // sizes include the offset of the corner within its block: at (5, 6), 16 x 12 becomes 21 x 14,
  // from 5 mod 8 and 6 mod 4. High resolution takes x modulo 16 and leaves columns outside
  // multiples of 8 to block fills, so 3 to 32 splits into 3 to 7, 8 to 31 and 32.
  const struct {
    standin::board_config board;
    fill_mode mode;
    screen_box box;
    stores expected;
  } cases[] = {
      {standard, plain, {5, 6, 400, 300}, block_fill(5, 6, 400, 300)},
      {standard, fast, {5, 6, 16, 12}, fast_fill(std_blocks, 5, 6, 21, 14)},
      {standard, fast, {5, 6, 191, 1}, block_fill(5, 6, 191, 1)},
      {stereo, fast, {13, 7, 16, 8}, fast_fill(stereo_blocks, 13, 7, 21, 9)},
      {stereo, fast, {13, 7, 127, 1}, block_fill(13, 7, 127, 1)},
      {hires, fast, {3, 2, 319, 1}, block_fill(3, 2, 319, 1)},
      {hires, fast, {9, 0, 5, 100}, block_fill(9, 0, 5, 100)},
      {hires,
       fast,
       {3, 2, 30, 20},
       block_fill(3, 2, 5, 20) + block_fill(32, 2, 1, 20) + both_buffers + fast_fill(hires_blocks, 8, 2, 32, 22)},
      {standard, page, {80, 16, 320, 16}, page_fill(std_blocks, 16, 320, 80, 16, 320, 16)},
      {standard, page, {80, 16, 319, 16}, fast_fill(std_blocks, 80, 16, 319, 16)},
      {{.no_page_fill = true}, page, {80, 16, 320, 16}, fast_fill(std_blocks, 80, 16, 320, 16)},
      {standard,
       page,
       {75, 13, 330, 40},
       page_fill(std_blocks, 16, 320, 80, 16, 320, 32) + again(std_blocks) + edge(75, 13, 8, 41, more) +
           edge(400, 13, 5, 41, more) + edge(80, 13, 320, 4, more) + edge(80, 48, 320, 5, last)},
      {stereo,
       page,
       {0, 3, 320, 13},
       page_fill(stereo_blocks, 8, 320, 0, 8, 320, 8) + again(stereo_blocks) + edge(0, 3, 320, 6, last)},
      {hires,
       page,
       {150, 0, 660, 16},
       block_fill(150, 0, 2, 16) + block_fill(808, 0, 2, 16) + both_buffers +
           page_fill(hires_blocks, 16, 640, 160, 0, 640, 16) + again(hires_blocks) + edge(152, 0, 16, 16, more) +
           edge(800, 0, 8, 16, last)},
      {standard, plain, {-5, 2040, 15, 100}, block_fill(0, 2040, 10, 8)},
      {standard, page, {2048, 0, 500, 500}, {}},
      {standard, fast, {10, 10, 0, 500}, {}},
  };
  for (const auto& [board, mode, box, expected] : cases) {
    start({.board = board});
    // Both ends of the box are inclusive, so a width of 0 arrives with its right edge one below
    // its left and must send nothing.
    hxr_fast_fill(mode, fifo_of(gl), device_of(gl), {box.x, box.x + box.width - 1, box.y, box.y + box.height - 1});
    EXPECT_EQ(take_stores(device()), expected) << box.width << " x " << box.height << " at " << box.x << ", " << box.y;
  }
}

}  // namespace
}  // namespace hxr::test
