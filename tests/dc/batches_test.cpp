// However a primitive is cut into batches, the device draws the same.
#include <algorithm>

#include "tests/dc/renderer_rig.h"

namespace hxr::test {
namespace {

// Draws a primitive of ten vertices in one batch, then cut in three at each pair of places, and
// expects the device to collect the same raster primitives. `piece` makes the input of one batch,
// `joined` merges the three into a single call, and `drawn` renders either form after an unrelated
// primitive. `expect_same_however_cut` runs the cuts for one renderer of one table, and the suite
// repeats them for each entry of `families`.
struct family_case {
  const char* name;
  bool indexed;
  // Plain, stippled, wide, then wide and stippled: the lines test relies on this order when it
  // expects two passes from form 2 on.
  std::array<const dc_output_table*, 4> tables;
};

void PrintTo(const family_case& family, std::ostream* out) { *out << family.name; }

#define FAMILY_CASE(f, sov)                                                                                  \
  family_case{#f #sov,                                                                                       \
              dc::f##sov.indexed(),                                                                          \
              {&tka_jvr_outtable_##f##sov, &tka_jvr_outtable_##f##_ls##sov, &tka_jvr_outtable_wide_##f##sov, \
               &tka_jvr_outtable_wide_##f##_ls##sov}},

const family_case families[] = {HXR_DC_FAMILIES(FAMILY_CASE)};

constexpr s32 length = 10;
// Vertices 0 to 2 make a triangle, 3 replaces the oldest, 4 the middle, 5 to 7 start afresh, 8
// replaces the middle and 9 the oldest, so six triangles end at 2, 3, 4, 7, 8 and 9.
constexpr u32 list_codes[length] = {1, 0, 0, 3, 2, 1, 0, 0, 2, 3};

struct renderer_case {
  dc_renderer dc_output_table::*slot;
  std::vector<s32> completing;  // the vertices that complete a segment, a triangle or a quad
  usize drawn;                  // segments or triangles
  // A quad strip batch drops an odd last vertex, so quad strips are cut at even places only.
  s32 step = 1;                 // between the places where it can be cut
};

struct dc_batches : renderer_test, testing::WithParamInterface<family_case> {
  // The batch from vertex `from` up to `to`. A polygon's offset is the number of its last vertex.
  renderer_input piece(const renderer_case& renderer, s32 from, s32 to, u32 flag) const {
    renderer_input input = numbered({{to - from, flag}}, GetParam().indexed, from);
    input.codes.assign(list_codes + from, list_codes + to);
    for (const s32 vertex : renderer.completing) {
      if (vertex >= from && vertex < to) input.offsets.push_back(static_cast<f32>(vertex));
    }
    const bool leaves_triangle_open = to > from && std::ranges::count(renderer.completing, to - 1) == 0;
    // The list takes an offset even for a triangle that the batch leaves open, but the batch that
    // completes it brings the one that counts. From 0 to 6 the offsets are 2, 3, 4 and a -500 that
    // must reach no depth.
    if (renderer.slot == &dc_output_table::triangle_list_zoffset && leaves_triangle_open) input.offsets.push_back(-500);
    return input;
  }

  static renderer_input joined(const std::vector<renderer_input>& pieces) {
    renderer_input all{.batches = {}, .color_floats = pieces[0].color_floats};
    const auto append = [](auto& to, const auto& more) { std::ranges::copy(more, std::back_inserter(to)); };
    for (const renderer_input& one : pieces) {
      append(all.batches, one.batches);
      append(all.vertices, one.vertices);
      append(all.colors, one.colors);
      append(all.codes, one.codes);
      append(all.offsets, one.offsets);
    }
    return all;
  }

  // Another primitive goes first, so that nothing kept from the last try can make up for a fault.
  std::vector<standin::raster_primitive> drawn(dc_renderer renderer, const std::vector<renderer_input>& calls_made) {
    renderer_input other = numbered({{4, opens | goes_on}}, GetParam().indexed, 50);
    other.codes = {1, 1, 1, 3};
    other.offsets = {0, 0};
    render(renderer, other);
    forget(device());
    for (const renderer_input& input : calls_made) render(renderer, input);
    return take_raster_primitives(device());
  }

  void expect_same_however_cut(const dc_output_table& table, const renderer_case& renderer, usize passes = 1) {
    const dc_renderer function = table.*renderer.slot;
    const auto whole = drawn(function, {piece(renderer, 0, length, opens)});
    ASSERT_EQ(whole.size(), renderer.drawn * passes);
    // The passes of a wide line run batch by batch.
    const auto same = [&](const auto& cut) {
      // Uncut, a strip 0-1-2 draws 0-1, 1-2, 0-1, 1-2; cut at 2 it draws 0-1 twice and then 1-2
      // twice, so only the order may differ.
      return passes > 1 ? std::ranges::is_permutation(cut, whole) : cut == whole;
    };
    for (s32 a = 0; a <= length; a += renderer.step) {
      // `b` runs from `a` to `length`, so empty first, middle and last batches occur too; a step
      // of 1 gives 66 pairs.
      for (s32 b = a; b <= length; b += renderer.step) {
        // The last batch lacks `goes_on`, and that closes a loop even when the batch is empty.
        const std::vector pieces{piece(renderer, 0, a, opens | goes_on), piece(renderer, a, b, goes_on),
                                 piece(renderer, b, length, 0)};
        ASSERT_TRUE(same(drawn(function, pieces))) << "three calls, cut at " << a << " and " << b;
        ASSERT_TRUE(same(drawn(function, {joined(pieces)}))) << "one call, cut at " << a << " and " << b;
      }
    }
  }
};

TEST_P(dc_batches, surfaces) {
  // One offset for each triangle; a quad strip takes one for each quad, at 3, 5, 7 and 9, though
  // it draws two triangles.
  const std::vector<s32> strip{2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<s32> list{2, 3, 4, 7, 8, 9};
  const renderer_case cases[] = {
      {&dc_output_table::triangle_strip, {}, 8},
      {&dc_output_table::triangle_fan, {}, 8},
      {&dc_output_table::triangle_list, {}, 6},
      {&dc_output_table::quad_strip, {}, 8, 2},
      {&dc_output_table::polygon, {}, 8},
      {&dc_output_table::triangle_strip_zoffset, strip, 8},
      {&dc_output_table::triangle_fan_zoffset, strip, 8},
      {&dc_output_table::triangle_list_zoffset, list, 6},
      {&dc_output_table::quad_strip_zoffset, {3, 5, 7, 9}, 8, 2},
  };
  prepare(draw_op::triangles);
  for (const renderer_case& one : cases) {
    SCOPED_TRACE(&one - cases);
    expect_same_however_cut(*GetParam().tables[0], one);
  }
}

TEST_P(dc_batches, lines) {
  ci->dc_line_width = 2;
  prepare(draw_op::lines);
  for (usize form = 0; form < 4; ++form) {
    SCOPED_TRACE(form);
    const usize passes = form < 2 ? 1 : 2;
    expect_same_however_cut(*GetParam().tables[form], {&dc_output_table::line_strip, {}, 9}, passes);
    expect_same_however_cut(*GetParam().tables[form], {&dc_output_table::line_loop, {}, 10}, passes);
  }
}

INSTANTIATE_TEST_SUITE_P(every_family, dc_batches, testing::ValuesIn(families), testing::PrintToStringParamName());

}  // namespace
}  // namespace hxr::test
