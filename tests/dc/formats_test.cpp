// The words that each family makes of a colour and a position.
#include <limits>

#include "device/numbers4.h"
#include "tests/dc/renderer_rig.h"

namespace hxr::test {
namespace {

using dc_formats = renderer_test;

// As a colour or a coordinate NaN becomes 0, while an infinity becomes the nearer end of the
// range.
constexpr f32 not_a_number = std::numeric_limits<f32>::quiet_NaN();
constexpr f32 infinity = std::numeric_limits<f32>::infinity();

TEST(four_at_a_time, converts_exactly_as_one_at_a_time) {
  // These lie at the ends of both ranges: the last float below 1, the last below 2^31, 2^31
  // itself, which no longer fits, -2^31, which does, and the next float beneath it.
  std::vector<f32> values{not_a_number, -not_a_number, infinity,      -infinity,      -0.0F,         0.5F,
                          0.99999994F,  2147483520.0F, 2147483648.0F, -2147483648.0F, -2147483904.0F};
  // The counter has 64 bits so that it can reach 2^32 and stop; the step leaves some 107,000 bit
  // patterns spread over both signs and all exponents.
  for (u64 bits = 0; bits >> 32 == 0; bits += 40009) values.push_back(std::bit_cast<f32>(static_cast<u32>(bits)));
  for (usize i = 0; i < values.size(); ++i) {
    // The window slides by one and wraps at the end, so each value passes through all four lanes.
    const auto at = [&](usize lane) { return values[(i + lane) % values.size()]; };
    const f32x4 four{at(0), at(1), at(2), at(3)};
    ASSERT_EQ(pack_color(four), pack_color(at(0), at(1), at(2), at(3))) << at(0);
    for (usize lane = 0; lane < 4; ++lane) {
      ASSERT_EQ(to_s32(four)[lane], to_s32(at(lane))) << at(lane);
      ASSERT_EQ(scale_color(four, 1071644672.0F)[lane], to_s32(clamp_unit(at(lane)) * 1071644672.0F)) << at(lane);
    }
  }
}

TEST_F(dc_formats, each_family_stores_its_own_words) {
  // Index 5 is transparent, and only the low byte of 0x109 reaches the packed word: 5.7 truncates
  // to 5 and goes out as 0x09090909, while 4 stays.
  ci->sov_state = {true, 5, 0x109};
  // Truncated toward zero from 65536.9 and -2.9. The x word goes last, and its address says what
  // the vertex does, here replace the oldest.
  const stores zyx{{0x1000807, 1071644672}, {0x1000808, -2}, {0x1000809, 65536}};
  const auto channels = [](u32 value) {
    return stores{reserve(7), {0x1000803, value}, {0x1000804, value}, {0x1000805, value}, {0x1000806, value}};
  };
  const auto packed = [](s32 entries, u32 word) { return stores{reserve(entries), {0x1000882, word}}; };
  // A full channel is 1071644672, or 0x3fe00000: 1.5 clamps to it, -0.25 clamps to 0, and 0.5
  // gives half.
  const stores rgb{{0x1000804, 0x3fe00000}, {0x1000805, 0}, {0x1000806, 0x1ff00000}};
  const std::vector<f32> color{1.5F, -0.25F, 0.5F, 0.25F};

  // A packed word has alpha in the top byte and red in the lowest, each truncated: 0.25 * 255 =
  // 63.75 gives 0x3f. Points of the smooth families pack their colour too, yet reserve the 7 or 6
  // entries of an unpacked vertex.
  const struct {
    const char* name;
    dc_renderer renderer;
    std::vector<f32> color;
    stores expected;
  } cases[] = {
      {"argbs", tka_jvr_triangle_strip_argbs_zyx, color, stores{reserve(7), {0x1000803, 0x0ff80000}} + rgb + zyx},
      {"rgbs", tka_jvr_triangle_strip_rgbs_zyx, color, stores{reserve(6)} + rgb + zyx},
      {"argbf", tka_jvr_triangle_strip_argbf_zyx, color, packed(4, 0x3f7f00ff) + zyx},
      {"argbf, no numbers",
       tka_jvr_triangle_strip_argbf_zyx,
       {not_a_number, infinity, -infinity, 1},
       packed(4, 0xff00ff00) + zyx},
      {"rgbf", tka_jvr_triangle_strip_rgbf_zyx, color, packed(4, 0x007f00ff) + zyx},
      {"is 300", tka_jvr_triangle_strip_is_zyx, {300}, channels(1071644672) + zyx},
      {"is 1", tka_jvr_triangle_strip_is_zyx, {1}, channels(4202528) + zyx},
      {"is 128", tka_jvr_triangle_strip_is_zyx, {128}, channels(537923584) + zyx},
      {"if", tka_jvr_triangle_strip_if_zyx, {5.7F}, packed(4, 0x05050505) + zyx},
      {"if 300", tka_jvr_triangle_strip_if_zyx, {300}, packed(4, 0xffffffff) + zyx},
      {"sov, transparent", tka_jvr_triangle_strip_if_zyx_sov, {5.7F}, packed(4, 0x09090909) + zyx},
      {"sov, visible", tka_jvr_triangle_strip_if_zyx_sov, {4}, packed(4, 0x04040404) + zyx},
      {"zyx", tka_jvr_triangle_strip_zyx, {}, stores{reserve(3)} + zyx},
      {"yx", tka_jvr_triangle_strip_yx, {}, {reserve(2), {0x1000008, -2}, {0x1000009, 65536}}},
      {"argbs point", tka_jvr_points_argbs_zyx, color, packed(7, 0x3f7f00ff) + zyx},
      {"rgbs point", tka_jvr_points_rgbs_zyx, color, packed(6, 0x007f00ff) + zyx},
      {"is point", tka_jvr_points_is_zyx, {5}, packed(7, 0x05050505) + zyx},
      {"zyx point", tka_jvr_points_zyx, {}, stores{reserve(3)} + zyx},
  };
  for (const auto& one : cases) {
    // Flag 0 goes on with a strip, so the lone vertex is sent with its colour; in a flat family
    // the two vertices that open a strip carry none.
    const renderer_input input{{{1, 0}}, {{65536.9F, -2.9F, 1071644672.0F, not_a_number}}, one.color};
    EXPECT_EQ(stores_of(one.renderer, input), one.expected) << one.name;
  }
}

// The stores come as z, y, x: NaN gives 0, -infinity the least integer and 3e9 the greatest.
TEST_F(dc_formats, coordinates_out_of_range_saturate) {
  EXPECT_EQ(stores_of(tka_jvr_points_zyx, {{{1, 0}}, {{3e9F, -infinity, not_a_number, 1}}}),
            (stores{reserve(3), {0x1000807, 0}, {0x1000808, 0x80000000}, {0x1000809, 0x7fffffff}}));
}

TEST_F(dc_formats, wide_flat_lines_clamp_their_channels_and_separate_ones_wrap_their_index) {
  // The transparent index 44 is the low byte of 300 (300 - 256). The plain renderers do not look
  // at it and send 0x2c, which is 44; the `_sov` one substitutes 9.
  ci->sov_state = {true, 44, 9};
  ci->dc_line_width = 1.2F;
  const std::vector<dc_vertex> ends(2);
  const std::vector<f32> bright{1.5F, -0.5F, 0, 1};
  const struct {
    const char* name;
    dc_renderer renderer;
    std::vector<f32> color;  // of the end, which provokes
    u32 expected;
  } cases[] = {
      // Not 126 and 129, as 382 and -127 would wrap.
      {"argbf", tka_jvr_lines_wide_argbf_zyx, bright, 0xff0000ff},
      {"rgbf, stippled", tka_jvr_lines_wide_rgbf_zyx_ls, bright, 0x000000ff},
      {"if 300", tka_jvr_lines_wide_if_zyx, {300}, 0x2c2c2c2c},
      {"if 300, stippled", tka_jvr_lines_wide_if_zyx_ls, {300}, 0x2c2c2c2c},
      {"if -1", tka_jvr_lines_wide_if_zyx, {-1}, 0xffffffff},
      {"if 5.7", tka_jvr_lines_wide_if_zyx_ls, {5.7F}, 0x05050505},
      // An index beyond any 32-bit integer saturates, as every conversion of ours does, and keeps its low byte.
      {"if, beyond any integer", tka_jvr_lines_wide_if_zyx, {3e9F}, 0xffffffff},
      // 300 would draw as 44, the transparent index, so it takes the substitute as 44 does.
      {"sov 300", tka_jvr_lines_wide_if_zyx_sov, {300}, 0x09090909},
      // Strips clamp a channel and an index.
      {"argbf strip", tka_jvr_line_strip_wide_argbf_zyx, bright, 0xff0000ff},
      {"if strip 300", tka_jvr_line_strip_wide_if_zyx, {300}, 0xffffffff},
      {"if strip -1", tka_jvr_line_strip_wide_if_zyx_ls, {-1}, 0x00000000},
  };
  for (const auto& one : cases) {
    // The first end keeps a colour of zeros; the second gets the one under test.
    std::vector<f32> colors(one.color.size());
    colors.insert(colors.end(), one.color.begin(), one.color.end());
    const auto floats = static_cast<s32>(one.color.size());
    // A single word is expected, since a width of 1.2 makes one pass.
    EXPECT_EQ(values_at(stores_of(one.renderer, {{{2, opens}}, ends, colors, floats}), 0x1000882), words(one.expected))
        << one.name;
  }
}

TEST_F(dc_formats, wide_lines_substitute_the_transparent_index) {
  // Both ends, 5.7 and 5.2, truncate to the transparent 5, so the substitute 9 is due whichever
  // end gives the colour.
  ci->sov_state = {true, 5, 9};
  ci->dc_line_width = 2;
  const std::vector<dc_vertex> ends{{0, 0, 0, 1}, {65536, 0, 0, 1}};
  // Two passes of one segment; a loop closes with a second.
  const struct {
    dc_renderer renderer;
    usize words;
  } cases[] = {
      {tka_jvr_lines_wide_if_zyx_sov, 2},         {tka_jvr_line_strip_wide_if_zyx_sov, 2},
      {tka_jvr_line_loop_wide_if_zyx_sov, 4},     {tka_jvr_lines_wide_if_zyx_ls_sov, 2},
      {tka_jvr_line_strip_wide_if_zyx_ls_sov, 2}, {tka_jvr_line_loop_wide_if_zyx_ls_sov, 4},
  };
  for (const auto& one : cases) {
    EXPECT_EQ(values_at(stores_of(one.renderer, {{{2, opens}}, ends, {5.7F, 5.2F}, 1}), 0x1000882),
              std::vector<u32>(one.words, 0x09090909));
  }
}

TEST_F(dc_formats, packed_colours_carry_the_constant_alpha_of_blending) {
  // 0.5 * 255 = 127.5 truncates to 0x7f, which takes the place of the vertex alpha of 1 and of the
  // zero byte that `rgbf` sends without blending.
  glBlendColor(0, 0, 0, 0.5F);
  glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE);
  glEnable(GL_BLEND);
  const renderer_input input{{{1, 0}}, {{}}, {1, 0, 0, 1}};
  for (const dc_renderer renderer :
       {tka_jvr_triangle_fan_argbf_zyx, tka_jvr_triangle_fan_rgbf_zyx, tka_jvr_points_argbs_zyx}) {
    EXPECT_EQ(values_at(stores_of(renderer, input), 0x1000882), words(0x7f0000ff));
  }
}

TEST_F(dc_formats, printers_write_each_line_to_its_own_stream) {
  const dc_vertex vertices[] = {{65536, 131072, 0, 0}, {32768, 0, 0, 0}};
  const f32 colors[] = {1, 0.5F, 0, 1, 9, 0, 0, 0.25F, 0};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // A stride of 20 bytes is five floats, so the 9 is padding and the second colour starts at index
  // 5. Flag 9 is `opens` with `new_pattern`.
  tka_jvr_pargs(2, vertices, colors, 20, 9);
  tka_jvr_pargsxy(1, vertices, 2);
  // With a negative count no vertex is read, so a null pointer will do; the header is still
  // printed.
  tka_jvr_pargsxy(-1, nullptr, 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "n        = 2\nbuf_flag = start reset_lstipcstride = 20\n"
            "\tx,y     = 1.000000, 2.000000\n\tr,g,b,a = 1.000000, 0.500000, 0.000000, 1.000000\n"
            "\tx,y     = 0.500000, 0.000000\n\tr,g,b,a = 0.000000, 0.000000, 0.250000, 0.000000\n"
            "n        = 1\nbuf_flag = cstride = 0\n\tx,y     = 1.000000, 2.000000\n"
            "n        = -1\nbuf_flag = start cstride = 0\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nVertex 0\nVertex 1\n\nVertex 0\n\n");
}

}  // namespace
}  // namespace hxr::test
