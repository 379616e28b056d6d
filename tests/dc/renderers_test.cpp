// The order in which each renderer sends its vertices and colours, and the room that it reserves.
#include <algorithm>
#include <limits>

#include "tests/dc/renderer_rig.h"

namespace hxr::test {
namespace {

// Feeds small batches of numbered vertices to the renderers and checks the words that come out.
// `expect_orders` compares rows of `order_case` with the text of `transcript_of`, `pixels_of`
// turns the stores of y and x into pixel coordinates, and `colours_sent` follows the red channel
// of smooth lines. Line width and stipple word are set on `ci` before the renderer is called.
struct order_case {
  dc_renderer renderer;
  std::vector<batch_shape> batches;
  const char* expected;
  std::vector<u32> codes{};
  // One for each triangle or quad, and in a list one more for each batch that holds part of a
  // triangle ended later.
  std::vector<f32> offsets{};
};

struct dc_renderers : renderer_test {
  void expect_orders(const std::vector<order_case>& cases) {
    for (const order_case& one : cases) {
      renderer_input input = numbered(one.batches);
      input.codes = one.codes;
      input.offsets = one.offsets;
      EXPECT_EQ(transcript_of(one.renderer, input), one.expected);
    }
  }

  // x and y of every vertex sent, in pixels.
  std::vector<f64> pixels_of(dc_renderer renderer, f32 width, const std::vector<std::array<f32, 2>>& path) {
    ci->dc_line_width = width;
    renderer_input input{{{static_cast<s32>(path.size()), opens}}};
    for (const auto [x, y] : path) input.vertices.push_back({x * 65536, y * 65536, 0, 1});
    std::vector<f64> pixels;
    for (const bus_event& event : stores_of(renderer, input)) {
      if (event.what != bus_event::kind::store) continue;
      const bool is_x = event.word % 2 == 1;
      // Here y arrives first, at an even word, and x second, at an odd one, so x is slipped in
      // before the y just stored. A z, a colour or a stipple word would be taken for a coordinate,
      // so only plain `yx` renderers fit.
      pixels.insert(pixels.end() - is_x, static_cast<s32>(event.value) / 65536.0);
    }
    return pixels;
  }

  // For each vertex sent: "R" or "O" for the restart or replace-oldest pair, its pixel column, and after "/" the number
  // of the vertex whose colour the red channel holds when the vertex completes. Vertex i lies at pixel (i, 0), so that
  // every segment is x-major and its passes leave x alone; it has index i, or red (i + 0.5) / 255.
  std::string colours_sent(dc_renderer renderer, std::vector<batch_shape> batches, bool indexed) {
    constexpr s32 per_index = 4202528;  // the channel word of index 1, and of red 1/255
    renderer_input input = numbered(std::move(batches), indexed);
    for (dc_vertex& vertex : input.vertices) vertex = {vertex.x * 65536, 0, 1000, 1};
    std::string text;
    s32 red = -1;
    for (const bus_event& event : stores_of(renderer, input)) {
      if (event.what != bus_event::kind::store) continue;
      const auto value = static_cast<s32>(event.value);
      const auto add = [&](const char* pair) {
        text.append(" ").append(pair).append(std::to_string(value / 65536)).append("/").append(std::to_string(red));
      };
      // The division truncates: vertex 2 sends about 2.5 * 4202528 as its red and reads back as 2.
      // The added half keeps a rounding loss from making it 1.
      if (event.word == 0x1000804) red = value / per_index;
      // The x word completes the vertex, so the red held at this moment is the one it is drawn
      // with.
      if (event.word == 0x100080d) add("R");
      if (event.word == 0x1000809) add("O");
    }
    return text.empty() ? text : text.substr(1);
  }
};

// A vertex takes 3 entries and a packed colour 1, hence 7 for a line, 10 for a triangle and 13 for
// a quad. The colour comes from the last vertex of the line, triangle or quad, and goes ahead of
// the vertex that first completes something to draw; the polygon takes it from its first vertex,
// and a loop's closing segment from vertex 0.
TEST_F(dc_renderers, flat_colour_comes_from_the_provoking_vertex) {
  expect_orders({
      {tka_jvr_points_if_zyx, {{2, 0}}, "[4] c0 O0 [4] c1 O1"},
      {tka_jvr_lines_if_zyx, {{4, 0}}, "[7] R0 c1 O1 [7] R2 c3 O3"},
      {tka_jvr_line_strip_if_zyx, {{3, opens | new_pattern}}, "[3] R0 [4] c1 O1 [4] c2 O2"},
      {tka_jvr_line_loop_if_zyx, {{3, opens}}, "[3] R0 [4] c1 O1 [4] c2 O2 [4] c0 O0"},
      {tka_jvr_triangles_if_zyx, {{3, 0}}, "[10] R0 O1 c2 O2"},
      {tka_jvr_triangle_strip_if_zyx, {{4, opens}}, "[6] R0 O1 [4] c2 O2 [4] c3 O3"},
      {tka_jvr_triangle_fan_if_zyx, {{4, opens}}, "[10] R0 M1 [4] c2 M2 [4] c3 M3"},
      {tka_jvr_quads_if_zyx, {{4, 0}}, "[13] R0 M1 c3 M2 M3"},
      {tka_jvr_quad_strip_if_zyx, {{6, opens}}, "[6] R0 O1 [7] c3 O2 O3 [7] c5 O4 O5"},
      {tka_jvr_polygon_if_zyx, {{2, opens | goes_on}, {1, 0}}, "[10] c0 R0 [3] M1 [3] M2"},
  });
}

// A smooth vertex takes 7 entries, so a quad takes 28, and a stipple word adds 1. A fan or polygon
// opens with room for three vertices, though fewer are sent before the next reservation: 21 for
// this fan, 6 for the `yx` polygon.
TEST_F(dc_renderers, smooth_and_constant_families_reserve_by_the_vertex) {
  expect_orders({
      {tka_jvr_quads_is_zyx, {{4, 0}}, "[28] R0 M1 M2 M3"},
      {tka_jvr_triangle_fan_is_zyx, {{3, opens}}, "[21] R0 M1 [7] M2"},
      {tka_jvr_lines_is_zyx_ls, {{2, 0}}, "[15] S R0 O1"},
      {tka_jvr_quad_strip_zyx, {{4, opens}}, "[6] R0 O1 [6] O2 O3"},
      {tka_jvr_polygon_yx, {{2, opens}}, "[6] R0 [2] M1"},
      {tka_jvr_lines_yx_ls, {{2, 0}}, "[5] S R0 O1"},
  });
}

// Each pass sends both ends again with their colours. Separate segments finish their passes one by
// one, while a strip or loop runs through all segments of a batch before the next pass.
TEST_F(dc_renderers, a_smooth_segment_sends_each_end_with_its_own_colour) {
  ci->dc_line_width = 2;  // two passes for the wide renderers
  const struct {
    dc_renderer renderer;
    bool indexed;
    std::vector<batch_shape> batches;
    const char* expected;
  } cases[] = {
      // clang-format off
      {tka_jvr_lines_is_zyx, true, {{4, 0}}, "R0/0 O1/1 R2/2 O3/3"},
      {tka_jvr_lines_argbs_zyx_ls, false, {{2, 0}, {2, 0}}, "R0/0 O1/1 R2/2 O3/3"},
      {tka_jvr_lines_wide_rgbs_zyx, false, {{4, 0}}, "R0/0 O1/1 R0/0 O1/1 R2/2 O3/3 R2/2 O3/3"},
      {tka_jvr_lines_wide_is_zyx_ls, true, {{2, 0}}, "R0/0 O1/1 R0/0 O1/1"},
      {tka_jvr_line_strip_wide_argbs_zyx, false, {{3, opens}}, "R0/0 O1/1 R1/1 O2/2 R0/0 O1/1 R1/1 O2/2"},
      // A batch that goes on from another starts at the vertex kept from it, with that vertex's colour.
      {tka_jvr_line_strip_wide_is_zyx_ls, true, {{2, opens | goes_on}, {1, 0}},
       "R0/0 O1/1 R0/0 O1/1 R1/1 O2/2 R1/1 O2/2"},
      {tka_jvr_line_loop_wide_rgbs_zyx, false, {{3, opens}},
       "R0/0 O1/1 R1/1 O2/2 R2/2 O0/0 R0/0 O1/1 R1/1 O2/2 R2/2 O0/0"},
      // The closing segment ends at the first vertex kept from the batch that started the loop,
      {tka_jvr_line_loop_wide_is_zyx, true, {{2, opens | goes_on}, {1, 0}},
       "R0/0 O1/1 R0/0 O1/1 R1/1 O2/2 R2/2 O0/0 R1/1 O2/2 R2/2 O0/0"},
      // and starts, in a batch of none, at the last vertex kept.
      {tka_jvr_line_loop_wide_argbs_zyx_ls, false, {{2, opens | goes_on}, {0, 0}},
       "R0/0 O1/1 R0/0 O1/1 R1/1 O0/0 R1/1 O0/0"},
      // clang-format on
  };
  for (const auto& one : cases) {
    EXPECT_EQ(colours_sent(one.renderer, one.batches, one.indexed), one.expected) << &one - cases;
  }
}

// A batch of separate primitives drops what does not fill one. Of 3, -4 and 2 vertices, 0 and 1
// are sent, 2 is dropped, the negative batch takes none, and the last starts at 3. A triangle list
// instead keeps its triangle open and reserves 7 entries for the two vertices still owed.
TEST_F(dc_renderers, a_ragged_batch_sends_only_what_it_has_and_shifts_nothing) {
  ci->dc_line_width = 1.2F;
  expect_orders({
      {tka_jvr_triangles_if_zyx, {}, ""},
      {tka_jvr_lines_if_zyx, {{3, 0}, {-4, 0}, {2, 0}}, "[7] R0 c1 O1 [7] R3 c4 O4"},
      {tka_jvr_lines_wide_if_zyx, {{1, 0}, {2, 0}}, "[7] R1 c2 O2"},
      {tka_jvr_triangles_if_zyx, {{2, 0}, {4, 0}}, "[10] R2 O3 c4 O4"},
      {tka_jvr_quads_if_zyx, {{3, 0}, {4, 0}}, "[13] R3 M4 c6 M5 M6"},
      {tka_jvr_quad_strip_if_zyx, {{3, opens | goes_on}, {3, 0}}, "[6] R0 O1 [7] c4 O3 O4"},
      {tka_jvr_quad_strip_zoffset_if_zyx, {{3, opens | goes_on}, {3, 0}}, "[13] R0 O1 c4 O3 O4", {}, {0}},
      {tka_jvr_quad_strip_zoffset_if_zyx, {{1, opens}}, ""},
      {tka_jvr_triangle_strip_if_zyx, {{1, opens}}, "[6] R0"},
      {tka_jvr_triangle_fan_if_zyx, {{0, opens}}, ""},
      {tka_jvr_polygon_if_zyx, {{-1, opens}}, ""},
      {tka_jvr_line_loop_if_zyx, {{0, opens}}, ""},
      {tka_jvr_line_loop_wide_if_zyx, {{0, opens}}, ""},
      {tka_jvr_line_loop_if_zyx, {{1, opens}}, "[3] R0 [4] c0 O0"},
      {tka_jvr_triangle_list_if_zyx, {{1, opens}, {1, 0}, {0, 0}}, "[10] R0 [7] O1", {1, 1}},
  });
}

// The first three vertices of an opening batch make a triangle whatever their codes, as 2, 2, 5
// shows. Later a 3 replaces the oldest and a 2 the middle, while 0 and 7 send nothing, so vertices
// 3 and 4 are absent from the second row.
TEST_F(dc_renderers, a_triangle_list_follows_its_codes) {
  expect_orders({
      {tka_jvr_triangle_list_if_zyx, {{5, opens}}, "[10] R0 O1 c2 O2 [4] c3 O3 [4] c4 M4", {2, 2, 5, 3, 2}},
      {tka_jvr_triangle_list_if_zyx, {{7, opens}}, "[10] R0 O1 c2 O2 [10] R5 O6", {1, 1, 1, 0, 7, 1, 1}},
      {tka_jvr_triangle_list_if_zyx, {{1, opens}, {3, 0}}, "[10] R0 [7] O1 c2 O2 [4] c3 M3", {1, 1, 1, 2}},
      {tka_jvr_triangle_list_if_zyx, {{2, opens}, {1, 0}}, "[10] R0 O1 [4] c2 O2", {1, 1, 1}},
      {tka_jvr_triangle_list_if_zyx, {{1, opens | goes_on}, {3, opens}}, "[10] R0 [10] R1 O2 c3 O3", {1, 3, 3, 3}},
      // Even an empty start discards what was owed.
      {tka_jvr_triangle_list_if_zyx, {{1, opens}, {0, opens}, {2, 0}}, "[10] R0 [10] R1 O2", {1, 1, 1}},
  });
}

// Neighbouring triangles may have different offsets, so a shared vertex is sent again at its new
// depth and each triangle begins with a restart. A quad takes a single offset for its 13 entries.
TEST_F(dc_renderers, polygon_offset_sends_each_triangle_whole_with_its_own_offset) {
  // clang-format off
  expect_orders({
      {tka_jvr_triangle_strip_zoffset_if_zyx, {{4, opens}},
       "[10] R0 O1 c2 O2 [10] +8 R1 +8 O2 c3 +8 O3", {}, {0, 8}},
      {tka_jvr_triangle_fan_zoffset_if_zyx, {{4, opens}},
       "[10] R0 O1 c2 O2 [10] +8 R0 +8 O2 c3 +8 O3", {}, {0, 8}},
      {tka_jvr_quad_strip_zoffset_if_zyx, {{6, opens}},
       "[13] R0 O1 c3 O2 O3 [13] +8 R2 +8 O3 c5 +8 O4 +8 O5", {}, {0, 8}},
      // An undefined code replaces the middle vertex.
      {tka_jvr_triangle_list_zoffset_zyx, {{5, opens}},
       "[9] R0 O1 O2 [9] R1 O2 O3 [9] +8 R1 +8 O3 +8 O4", {3, 1, 1, 3, 0}, {0, 0, 8}},
      // Each batch that holds some of a triangle takes an offset for it.
      {tka_jvr_triangle_list_zoffset_zyx, {{1, opens | goes_on}, {1, goes_on}, {1, 0}},
       "[9] +3 R0 +3 O1 +3 O2", {1, 1, 1}, {1, 2, 3}},
      // Without depth no offset is read, and a quad strip is a triangle strip.
      {tka_jvr_quad_strip_zoffset_yx, {{3, opens}}, "[4] R0 O1 [2] O2"},
      {tka_jvr_triangle_fan_zoffset_yx, {{3, opens}}, "[6] R0 M1 [2] M2"},
      {tka_jvr_triangle_list_zoffset_yx, {{4, opens}}, "[6] R0 O1 O2 [2] M3", {1, 1, 1, 2}},
  });
  // clang-format on
}

TEST_F(dc_renderers, an_offset_depth_stays_within_the_range) {
  renderer_input input = numbered({{5, opens}});
  // Five vertices make three triangles at z = 1000: 2e9 is held at 0x3fe00000, -1001 would give -1
  // and is held at 0, and NaN gives 0 as well.
  input.offsets = {2e9F, -1001, std::numeric_limits<f32>::quiet_NaN()};
  EXPECT_EQ(values_at(stores_of(tka_jvr_triangle_strip_zoffset_zyx, input), 0x1000807),
            words(0x3fe00000, 0x3fe00000, 0x3fe00000, 0, 0, 0, 0, 0, 0));
}

// Separate lines send the pattern before each segment. Narrow strips and loops send it once, for a
// batch with both `opens` and `new_pattern`, even an empty one; `new_pattern` on a later batch
// does nothing. The wide loop sends it for each batch without that flag.
TEST_F(dc_renderers, the_stipple_restarts_where_it_should) {
  ci->dc_line_width = 1.2F;
  expect_orders({
      {tka_jvr_lines_if_zyx_ls, {{2, 0}, {2, 0}}, "[8] S R0 c1 O1 [8] S R2 c3 O3"},
      {tka_jvr_line_strip_zyx_ls, {{1, opens | goes_on | new_pattern}, {1, new_pattern}}, "[1] S [3] R0 [3] O1"},
      {tka_jvr_line_strip_zyx_ls, {{2, opens}}, "[3] R0 [3] O1"},
      {tka_jvr_line_loop_zyx_ls, {{0, opens | goes_on | new_pattern}, {2, 0}}, "[1] S [3] R0 [3] O1 [3] O0"},
      {tka_jvr_line_loop_wide_if_zyx_ls, {{2, opens | goes_on}, {0, 0}}, "[1] S [7] R0 c1 O1 [1] S [7] R1 c0 O0"},
  });

  ci->dc_line_width = 3;
  ci->line_stipple_word = 0x30f0f0;
  const auto patterns = [&](dc_renderer renderer) {
    return values_at(stores_of(renderer, numbered({{4, opens}})), 0x10008c3);
  };
  // Two segments of three passes each give 6; the strip below sends the pattern once a pass, not
  // once for each of its three segments.
  EXPECT_EQ(patterns(tka_jvr_lines_wide_yx_ls), std::vector<u32>(6, 0x30f0f0));
  EXPECT_EQ(patterns(tka_jvr_line_strip_wide_yx_ls), std::vector<u32>(3, 0x30f0f0));
}

TEST_F(dc_renderers, wide_lines_spread_across_the_minor_axis) {
  using testing::ElementsAre;
  // 1.5 rounds to two passes, half a pixel to either side; a slope of exactly 1 counts as x-major,
  // so y moves.
  EXPECT_THAT(pixels_of(tka_jvr_lines_wide_yx, 1.5F, {{1, 5}, {4, 8}}), ElementsAre(1, 4.5, 4, 7.5, 1, 5.5, 4, 8.5));
  // 2.5 rounds up to three passes, at -1, 0 and 1, and the steep segment moves in x.
  EXPECT_THAT(pixels_of(tka_jvr_lines_wide_yx, 2.5F, {{5, 9}, {6, 1}}),
              ElementsAre(4, 9, 5, 1, 5, 9, 6, 1, 6, 9, 7, 1));
  // 2.49 gives two passes. Each segment moves along its own minor axis, so the ends at the corner
  // (9, 1) do not meet.
  EXPECT_THAT(pixels_of(tka_jvr_line_strip_wide_yx, 2.49F, {{1, 1}, {9, 1}, {9, 7}}),
              ElementsAre(1, 0.5, 9, 0.5, 8.5, 1, 8.5, 7, 1, 1.5, 9, 1.5, 9.5, 1, 9.5, 7));
}

TEST_F(dc_renderers, an_absurd_width_draws_no_more_than_covers_the_screen) {
  for (const dc_renderer renderer : {tka_jvr_lines_wide_yx, tka_jvr_line_strip_wide_yx}) {
    for (const f32 width : {7e4F, 3e38F}) {
      const std::vector<f64> pixels = pixels_of(renderer, width, {{0, 0}, {1, 0}});
      // Two ends of two numbers for each of 4096 passes, the first of which lies at -(4096 - 1) /
      // 2 = -2047.5.
      ASSERT_EQ(pixels.size(), 4 * 4096U);
      EXPECT_EQ(pixels[1], -2047.5);
      EXPECT_EQ(pixels.back(), 2047.5);
    }
    // 0.4 rounds to no pass at all, and a negative width or NaN draws none either.
    for (const f32 width : {0.4F, -3e38F, std::numeric_limits<f32>::quiet_NaN()}) {
      EXPECT_THAT(pixels_of(renderer, width, {{0, 0}, {1, 0}}), testing::IsEmpty());
    }
  }
}

}  // namespace
}  // namespace hxr::test
