/*
 * Checks how a list of visible rectangles becomes clip register values, and the rectangle
 * arithmetic beneath that choice. Up to five rectangles go into the registers directly; more
 * become a bound less at most four holes, else a window ID test, else several passes of five. The
 * fixture feeds a list to tka_hxr_eval_vclip and compares all stores, while for_each_clip_pass
 * replays the passes that the evaluation prepared. The plain tests below need no device and cover
 * hole finding, subtraction, intersection and pattern rotation.
 */
#include "window/view_clip.h"

#include <random>

#include "tests/support/fixture.h"
#include "window/rects.h"

namespace hxr::test {
namespace {

using rects = std::vector<clip_rect>;

// Single pixels down a diagonal, which leave many holes.
rects diagonal(s32 count) {
  rects all;
  // Fields run x0, x1, y0, y1 with both ends included, so equal ends make one pixel. Steps of two
  // keep the pixels from touching, and nothing can be merged.
  for (s32 i = 1; i <= count; ++i) all.push_back({2 * i, 2 * i, 2 * i, 2 * i});
  return all;
}

// Bars ten columns wide and ten apart, the first cut across in two: one rectangle more than bars, one hole fewer.
rects bars(s32 count) {
  // bars(5) covers columns 0-9, 20-29 and so on to 80-89 with six rectangles, one too many for the
  // registers, and leaves four holes, just as many as fit.
  rects all{{0, 9, 0, 4}, {0, 9, 5, 9}};
  for (s32 i = 1; i < count; ++i) all.push_back({20 * i, 20 * i + 9, 0, 9});
  return all;
}

// The twelve clip registers: the view rectangle, and as many auxiliary ones as are given.
stores clip_registers(std::vector<u32> corners) {
  while (corners.size() < 10) corners.insert(corners.end(), {0x10001, 0});
  // A corner has y in the high half and x in the low. Unused pairs were filled with 0x10001 and 0,
  // a first corner of (1, 1) after a last of (0, 0), which contains no pixel.
  stores all{reserve(12), {0x1000088, corners[0]}, {0x1000089, corners[1]}, {0x100008a, 0}, {0x100008b, 0}};
  for (u32 i = 0; i < 8; ++i) all.push_back({0x10000a8 + i, corners[2 + i]});
  return all;
}

struct view_clipping : pipeline_test {
  stores clip_to(rects visible) {
    // The list points into this vector, and later passes may still read it, so the rectangles must
    // live in the fixture and not in the argument.
    shown = std::move(visible);
    list = {static_cast<s32>(shown.size()), 0, shown.data()};
    gl->clip_list_ptr = &list;
    forget_all();
    tka_hxr_eval_vclip(gl);
    return take_stores(device());
  }

  // With the other fields as a new context has them.
  static stores method(u32 ppc_bits, u32 match_ab = 0x8000) {
    // Among the ppc bits, 0x40000 alone keeps to the view rectangle, 0xc0000 accepts a pixel in
    // any of the five, and 0x80000 takes the others away from the view rectangle. A match word of
    // 0x8200 adds the window ID test. Three words are reserved although only two are listed; a
    // board with an ID mask uses the third.
    return {reserve(3), {0x1000080, 0x283b0 | ppc_bits}, {0x1000097, 0x80800080 | match_ab}};
  }

  rects shown;
  clip_list list{};
};

TEST_F(view_clipping, few_rectangles_go_straight_into_the_registers) {
  EXPECT_EQ(clip_to({{10, 99, 20, 199}}), method(0x42000) + clip_registers({0x14000a, 0xc70063}));
  // An empty list must hide everything, so it takes the form for several rectangles with all five
  // of them empty.
  EXPECT_EQ(clip_to({}), method(0xc2000) + clip_registers({}));
  EXPECT_EQ(clip_to(diagonal(5)), method(0xc2000) + clip_registers({0x20002, 0x20002, 0x40004, 0x40004, 0x60006,
                                                                    0x60006, 0x80008, 0x80008, 0xa000a, 0xa000a}));
  // Eleven bits a coordinate.
  EXPECT_EQ(clip_to({{2048, 2100, 0, 4095}}), method(0x42000) + clip_registers({0, 0x7ff0034}));
}

TEST_F(view_clipping, many_rectangles_with_few_holes_are_a_bound_less_the_holes) {
  // The six rectangles form an L in a bound of 0 to 99 each way. The single hole is columns 50-99
  // of rows 0-49, written as 0x32 and 0x310063.
  EXPECT_EQ(
      clip_to({{0, 49, 0, 9}, {0, 49, 10, 19}, {0, 49, 20, 29}, {0, 49, 30, 49}, {0, 99, 50, 79}, {0, 99, 80, 99}}),
      method(0x82000) + clip_registers({0, 0x630063, 0x32, 0x310063}));
}

TEST_F(view_clipping, too_many_holes_clip_by_window_id) {
  // With the ID doing the fine work, the view rectangle is the whole window: columns 101 to 356,
  // rows 57 to 248.
  EXPECT_EQ(clip_to(diagonal(6)), method(0x42000, 0x8200) + clip_registers({0x390065, 0xf80164}));

  gl->scissor_enabled = 1;
  // Columns -10 to 19 are cut to 0-19 (0x13), and rows 2000 to 2099 to 2000-2047 (0x7d0, 0x7ff).
  gl->scissor_box = {-10, 2000, 30, 100};  // over two edges of the screen
  EXPECT_EQ(clip_to(diagonal(6)), method(0x42000, 0x8200) + clip_registers({0x7d00000, 0x7ff0013}));

  // For kind 2 the mask is the field moved into the top byte, 7 << (24 + 4) = 0x70000000. Kind 0
  // takes the full top byte, whatever wid_mask and wid_shift say.
  for (const auto& [kind, mask] : {std::pair{2U, 0x70000000U}, {0U, 0xff000000U}}) {
    const auto adjust = [kind = kind](xnp_device_info& info) {
      info.wid_kind = kind;
      info.wid_mask = 7;
      info.wid_shift = 4;
    };
    start({.board = {.device_id = 0x1236efff}, .window = {.adjust_device_info = adjust}});
    EXPECT_EQ(clip_to(diagonal(6)),
              method(0x842000, 0x8200) + (stores{{0x1000098, mask}}) + clip_registers({0x390065, 0xf80164}));
  }
}

// IDs kept beside the plane cannot clip, on either board: up to four holes the bound serves, beyond them passes.
TEST_F(view_clipping, ids_beside_the_plane_leave_passes_beyond_four_holes) {
  for (const u32 board : {0U, 0x236e000U}) {
    SCOPED_TRACE(board);
    start({.board = {.device_id = board}, .window = {.adjust_device_info = [](auto& about) { about.wid_kind = 1; }}});
    // The flag is on even here, so it alone does not decide whether IDs can be used for clipping.
    ASSERT_TRUE(window->drawable_info_ptr->wid_clip);
    EXPECT_EQ(clip_to(bars(5)), method(0x82000) + clip_registers({0, 0x90059, 0xa, 0x90013, 0x1e, 0x90027, 0x32,
                                                                  0x9003b, 0x46, 0x9004f}));
    EXPECT_FALSE(ci->vclip_multipass);

    // Six bars are seven rectangles with five holes, one more than fits. The first pass takes five
    // rectangles, and the bars at columns 80 and 100 remain for the second.
    const stores first = clip_registers({0, 0x40009, 0x50000, 0x90009, 0x14, 0x9001d, 0x28, 0x90031, 0x3c, 0x90045});
    EXPECT_EQ(clip_to(bars(6)), method(0xc2000) + first);
    std::vector<stores> passes;
    // The callback runs after a pass has set its registers, so taking the stores there separates
    // the passes. The first one is written again although the evaluation has already set it.
    for_each_clip_pass(gl, [&] { passes.push_back(take_stores(device())); });
    EXPECT_EQ(passes, (std::vector{first, clip_registers({0x50, 0x90059, 0x64, 0x9006d})}));
  }
}

TEST_F(view_clipping, without_window_ids_it_takes_a_pass_for_each_five) {
  start({.environment = {"HXR_NO_WID_CLIP"}});
  const stores first =
      clip_registers({0x20002, 0x20002, 0x40004, 0x40004, 0x60006, 0x60006, 0x80008, 0x80008, 0xa000a, 0xa000a});
  EXPECT_EQ(clip_to(diagonal(11)), method(0xc2000) + first);
  // The line state is flagged while several passes are needed, and must be cleared again once a
  // shorter list fits in one.
  EXPECT_EQ(ci->lines().class_flags.bits(), 2U);

  std::vector<stores> passes;
  for_each_clip_pass(gl, [&] { passes.push_back(take_stores(device())); });
  ASSERT_EQ(passes.size(), 3U);
  EXPECT_EQ(passes[0], first);
  // Eleven pixels split into 5, 5 and 1; the last is at 22 (0x16), and the other four rectangles
  // must be emptied, or they would draw pixels of the second pass again.
  EXPECT_EQ(passes[2], clip_registers({0x160016, 0x160016}));

  clip_to(diagonal(2));
  EXPECT_FALSE(ci->vclip_multipass);
  EXPECT_EQ(ci->lines().class_flags.bits(), 0U);

  // More passes than there is memory for: none is lost.
  const failing_memory none;
  EXPECT_EQ(clip_to(diagonal(30)), method(0xc2000) + first);
  // Copied before the clear. Rectangles six to ten are the same pixels in both diagonals, so this
  // pass serves as the expectation for the longer list too.
  const stores second = passes[1];
  passes.clear();
  for_each_clip_pass(gl, [&] { passes.push_back(take_stores(device())); });
  ASSERT_EQ(passes.size(), 6U);
  EXPECT_EQ(passes[1], second);
}

// A bound less its holes needs memory for the pieces. Without it, the region must not grow by the holes.
TEST_F(view_clipping, a_region_that_finds_no_memory_keeps_to_its_rectangles) {
  const rects l_shape{{0, 49, 0, 9},   {0, 49, 10, 19}, {0, 49, 20, 29},
                      {0, 49, 30, 49}, {0, 99, 50, 79}, {0, 99, 80, 99}};
  {
    // This is the list that needed just one hole above. When memory fails the ID test takes over,
    // and the scope ends the failure before the restart.
    const failing_memory none;
    EXPECT_EQ(clip_to(l_shape), method(0x42000, 0x8200) + clip_registers({0x390065, 0xf80164}));
  }

  start({.environment = {"HXR_NO_WID_CLIP"}});
  const failing_memory none;
  const stores first =
      clip_registers({0, 0x90031, 0xa0000, 0x130031, 0x140000, 0x1d0031, 0x1e0000, 0x310031, 0x320000, 0x4f0063});
  EXPECT_EQ(clip_to(l_shape), method(0xc2000) + first);
  std::vector<stores> passes;
  for_each_clip_pass(gl, [&] { passes.push_back(take_stores(device())); });
  // Six rectangles make passes of five and one; the last holds rows 80-99 across the full width.
  EXPECT_EQ(passes, (std::vector{first, clip_registers({0x500000, 0x630063})}));
}

TEST_F(view_clipping, the_next_lock_finds_a_changed_window) {
  // This box is x, y, width and height, with y counted up from the window's lower edge. Ten
  // columns from 101 end at 110 (0x6e), and twenty rows up from 248 begin at 229 (0xe5).
  window->set_visible({{0, 0, 10, 20}});
  settle();
  EXPECT_EQ(device().value_of(reg::view_clip), 0xe50065U);
  EXPECT_EQ(device().value_of(reg::view_clip + 1), 0xf8006eU);
}

// Returns a count and not a yes or no, so that overlapping rectangles show up as 2 or more.
int covering(std::span<const clip_rect> list, s32 x, s32 y) {
  return static_cast<int>(std::count_if(list.begin(), list.end(),
                                        [=](auto r) { return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1; }));
}

TEST(exclusion_list, has_each_hidden_pixel_of_the_bound_in_exactly_one_hole) {
  // A fixed seed gives the same 500 rounds on each run, so a failure can be repeated.
  std::mt19937 random(1);
  // Gives -4 to 19. The cast comes before the subtraction, which would otherwise wrap in unsigned
  // arithmetic.
  const auto any = [&] { return static_cast<s32>(random() % 24) - 4; };
  for (int round = 0; round < 500; ++round) {
    rects visible(1 + random() % 12);
    for (clip_rect& r : visible) {
      // Sorting the two ends gives each rectangle at least one pixel; rectangles may still overlap
      // one another.
      std::tie(r.x0, r.x1) = std::minmax({any(), any()});
      std::tie(r.y0, r.y1) = std::minmax({any(), any()});
    }
    const clip_list list{static_cast<s32>(visible.size()), 0, visible.data()};
    rects room(600);
    clip_list holes{0, 0, room.data()};
    clip_rect bound{};
    ASSERT_TRUE(tka_hxr_compute_exclusion_list(&list, 600, &bound, &holes));
    // The scan goes one pixel beyond the possible range on each side. Bound less holes must be 1
    // where something is visible and 0 elsewhere: a hidden pixel in two holes would give -1, and a
    // visible one in a hole 0.
    for (s32 y = -5; y < 21; ++y)
      for (s32 x = -5; x < 21; ++x)
        ASSERT_EQ(covering({&bound, 1}, x, y) - covering(holes.view(), x, y), std::min(covering(visible, x, y), 1));

    // Without holes there is no smaller capacity to try; count - 1 would be negative.
    if (holes.count == 0) continue;
    // One place too few must fail as a whole, with an empty bound and no holes, not a partial
    // list.
    EXPECT_FALSE(tka_hxr_compute_exclusion_list(&list, holes.count - 1, &bound, &holes));
    EXPECT_EQ(bound, (clip_rect{0, -1, 0, -1}));
    EXPECT_EQ(holes.count, 0);
  }
}

// Half-open here: what is left of r, above, left, right and below the part that c covers.
TEST(rectangles, subtraction_gives_its_pieces_in_order) {
  // In the first case the pieces cover 40 + 6 + 10 + 40 = 96 of 100 units, and c takes the other
  // 4. When c covers all of r, the result is an overlap with no pieces, which differs from no
  // overlap.
  const clip_rect r{0, 10, 0, 10};
  const struct {
    clip_rect c;
    bool overlap;
    std::vector<clip_rect> pieces;
  } cases[] = {
      {{3, 5, 4, 6}, true, {{0, 10, 0, 4}, {0, 3, 4, 6}, {5, 10, 4, 6}, {0, 10, 6, 10}}},
      {{-5, 4, -5, 20}, true, {{4, 10, 0, 10}}},
      {{2, 20, 7, 20}, true, {{0, 10, 0, 7}, {0, 2, 7, 10}}},
      {{-1, 11, -1, 11}, true, {}},
      {{10, 20, 0, 10}, false, {}},  // touching is not overlapping
      {{0, 10, -3, 0}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::vector{c.c.x0, c.c.x1, c.c.y0, c.c.y1}));
    std::array<clip_rect, 4> pieces{};
    // A value that no result can have shows that the count is left untouched when nothing
    // overlaps.
    u32 count = 99;
    EXPECT_EQ(subtract_rect(&r, &c.c, pieces.data(), &count), c.overlap);
    if (!c.overlap) {
      EXPECT_EQ(count, 99U);
      continue;
    }
    EXPECT_EQ(std::vector(pieces.begin(), pieces.begin() + count), c.pieces);
  }
}

TEST(rectangles, an_intersection_keeps_its_edges_and_an_empty_one_is_marked) {
  // Both ends are included here, unlike in the subtraction: corner shares the single pixel (9, 0)
  // with a, while beside starts one column past its edge.
  const clip_rect a{0, 9, 0, 9}, corner{9, 20, -4, 0}, beside{10, 20, 0, 9};
  clip_rect out{};
  EXPECT_TRUE(tka_hxr_intersect(&a, &corner, &out));
  EXPECT_EQ(out, (clip_rect{9, 9, 0, 0}));
  EXPECT_FALSE(tka_hxr_intersect(&a, &beside, &out));
  EXPECT_EQ(out, (clip_rect{0, -1, 0, -1}));
}

TEST(area_pattern, moves_with_the_corner_of_the_window) {
  stipple_pattern source, rotated;
  source.rows = {0x80000001, 0xf0000000};
  // Offsets count modulo 32: 36 turns each row right by 4 bits, and 63 moves it down by 31 rows.
  // Row 0 lands in row 31 as 0x18000000, its lowest bit wrapping round to the top, and row 1 lands
  // in row 0.
  tka_hxr_swizzle_area_pattern(&source, &rotated, 36, 63);
  EXPECT_EQ(rotated.rows[31], 0x18000000U);
  EXPECT_EQ(rotated.rows[0], 0x0f000000U);
  EXPECT_EQ(rotated.rows[1], 0U);
}

}  // namespace
}  // namespace hxr::test
