/*
 * Reads pixels back with glReadPixels and compares them with what was put into the simulated
 * screen memory. A test writes colour, x plane or depth and stencil words straight into that
 * memory and calls the fixture's read(), whose image starts out full of a marker, so that an
 * element the driver skips still shows it. Some tests call the driver's own read_pixels entry
 * instead, or make memory fail to see that the image is left alone.
 */
#include <climits>
#include <thread>

#include "tests/pixel/pixel_rig.h"

namespace hxr::test {
namespace {

using testing::ElementsAre;

constexpr u32 ubyte = GL_UNSIGNED_BYTE;
constexpr u8 untouched = 0xee;

struct read_pixels : pixel_test {
  // The image has no room for row padding, so rows must come tightly packed. Width and height must
  // not be negative, since their product becomes an unsigned size.
  template <class T = u8>
  static std::vector<T> read(window_rect area, u32 format, usize components = 1, u32 type = ubyte) {
    std::vector<T> image(static_cast<usize>(area.width * area.height) * components, untouched);
    glReadPixels(area.x, area.y, area.width, area.height, format, type, image.data());
    return image;
  }
};

TEST_F(read_pixels, gives_every_colour_format_bottom_row_first) {
  // The low byte is red: 0x1e140a is red 10, green 20 and blue 30. The x plane supplies the alpha
  // of GL_RGBA and GL_ALPHA only. Luminance is the sum of the three, so the first pixel gives 60,
  // while 100 + 101 + 102 stops at 255.
  color_at(3, 4) = 0x1e140a, x_plane_at(3, 4) = 0x77;
  color_at(3, 5) = 0x666564, x_plane_at(3, 5) = 0x88;
  const std::pair<u32, bytes> cases[] = {
      {GL_RGB, {10, 20, 30, 100, 101, 102}},
      {GL_BGR, {30, 20, 10, 102, 101, 100}},
      {GL_RGBA, {10, 20, 30, 0x77, 100, 101, 102, 0x88}},
      {GL_BGRA, {30, 20, 10, 255, 102, 101, 100, 255}},
      {GL_ABGR_EXT, {255, 30, 20, 10, 255, 102, 101, 100}},
      {GL_RED, {10, 100}},
      {GL_GREEN, {20, 101}},
      {GL_BLUE, {30, 102}},
      {GL_ALPHA, {0x77, 0x88}},
      {GL_LUMINANCE, {60, 255}},
      {GL_LUMINANCE_ALPHA, {60, 255, 255, 255}},
  };
  for (const auto& [format, expected] : cases)
    EXPECT_EQ(read({3, 4, 1, 2}, format, expected.size() / 2), expected) << format;
  expect_images_restored();

  start({.environment = {"HXR_ABGR_READPIXELS=FAST"}});
  x_plane_at(0, 0) = 0x77;
  EXPECT_EQ(read({0, 0, 1, 1}, GL_ABGR_EXT, 4), (bytes{0x77, 0, 0, 0}));
}

TEST_F(read_pixels, gives_depth_and_stencil_in_three_types) {
  // The top four bits are the stencil and the rest is depth. 0xff80000 reads as full depth and
  // 0x7fc0000 is exactly half of it, hence 0.5 as a float and 128 as a byte.
  depth_stencil_at(0, 0) = 0x9ff80000, depth_stencil_at(1, 0) = 0xf7fc0000, depth_stencil_at(2, 0) = 0x10000000;
  const window_rect three{0, 0, 3, 1};
  EXPECT_THAT(read(three, GL_DEPTH_COMPONENT), ElementsAre(255, 128, 0));
  EXPECT_THAT(read<u32>(three, GL_DEPTH_COMPONENT, 1, GL_UNSIGNED_INT), ElementsAre(0xffffffff, 0x80000001, 0));
  EXPECT_THAT(read<f32>(three, GL_DEPTH_COMPONENT, 1, GL_FLOAT), ElementsAre(1, 0.5F, 0));
  EXPECT_THAT(read(three, GL_STENCIL_INDEX), ElementsAre(9, 15, 1));
  EXPECT_THAT(read<u32>(three, GL_STENCIL_INDEX, 1, GL_UNSIGNED_INT), ElementsAre(9, 15, 1));
  EXPECT_THAT(read<f32>(three, GL_STENCIL_INDEX, 1, GL_FLOAT), ElementsAre(9, 15, 1));
}

TEST_F(read_pixels, a_whole_window_comes_in_order_and_allocates_only_once) {
  paint_pattern(256, 192);
  glReadBuffer(GL_FRONT);
  read({0, 0, 255, 191}, GL_RGB, 3);
  // The first read has obtained what this size needs, so the second must succeed while allocation
  // fails.
  const failing_memory no_more;
  const bytes image = read({1, 1, 255, 191}, GL_RGB, 3);
  expect_pixels(
      255, 191,
      [&](s32 x, s32 y) {
        const u8* pixel = &image[3 * (y * 255 + x)];
        return static_cast<u32>(pixel[0] | pixel[1] << 8 | pixel[2] << 16);
      },
      [](s32 x, s32 y) { return pattern(x + 1, y + 1, true); });
}

TEST_F(read_pixels, leaves_alone_what_lies_off_the_screen_or_beyond_all_that_is_visible) {
  start({.window = {.box = {-1, -1, 4, 4}}, .visible = {{{2, 1, 1, 1}}}});  // screen pixel (1, 1) shows
  hardware->pixels.color(standin::color_buffer::b, 0, 0) = 0x010101;
  hardware->pixels.color(standin::color_buffer::b, 1, 1) = 0x020202;
  constexpr u8 _ = untouched;
  // The window's corner is at screen (-1, -1) and rows come bottom first, so element (x, y) is
  // screen pixel (x - 1, 2 - y): (1, 2) gets 1 from (0, 0) and (2, 1) gets 2 from (1, 1).
  EXPECT_EQ(read({0, 0, 4, 4}, GL_RED), (bytes{_, _, _, _, _, 0, 2, _, _, 1, 0, _, _, _, _, _}));
  EXPECT_EQ(read({0, 2, 2, 2}, GL_ABGR_EXT, 4), (bytes{_, _, _, _, 255, 1, 1, 1, _, _, _, _, _, _, _, _}));

  window->system.set_visible_on_screen(std::array{clip_rect{INT_MIN, INT_MAX, INT_MIN, INT_MAX}});
  EXPECT_EQ(read({2048, 0, 2, 1}, GL_LUMINANCE), (bytes{0, _}));
  forget_all();
  // The image is null, so even one stored byte would crash. The extreme areas overflow s32 when a
  // corner is added to a size or to the window's position.
  const window_rect nothing[] = {
      {0, 0, 0, 5}, {0, 0, 5, -5}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, 9, 9}};
  for (const window_rect& r : nothing)
    gl->dp_procs.read_pixels(gl, r.x, r.y, r.width, r.height, GL_RGB, ubyte, nullptr);
  gl->dp_procs.read_pixels(gl, 1, 1, 1, 1, 0x1234, ubyte, nullptr);  // visible, but in no known format
  EXPECT_EQ(take_row_count(), 0U);
}

TEST_F(read_pixels, reads_the_read_window_through_the_calling_threads_mapping) {
  start({.threads = 8});
  host_window source(*host, {.box = {500, 57, 8, 8}});
  // The source is 8 rows high from y = 57, so its bottom row is screen row 64 and its pixel (1, 0)
  // is screen (501, 64).
  hardware->pixels.color(standin::color_buffer::b, 501, 64) = 0x030201;
  standin::release_current_context();
  std::thread([&] {
    ASSERT_EQ(gl->make_current(*window, &source), GL_NO_ERROR);
    forget_all();
    EXPECT_EQ(read({1, 0, 1, 1}, GL_RGBA, 4).at(2), 3);
    EXPECT_EQ(take_row_count(), 1U);
    context.reset();
  }).join();
}

TEST_F(read_pixels, without_a_read_buffer_no_earlier_source_is_used) {
  glReadBuffer(GL_FRONT_AND_BACK);
  color_at(0, 0) = color_at(0, 0, true) = 0x030201;
  // The green read that ends the first round must not decide what the RGB read of the second
  // delivers.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(read({0, 0, 1, 1}, GL_RGB, 3), (bytes{1, 2, 3}));
    read({0, 0, 1, 1}, GL_GREEN);
  }
}

TEST_F(read_pixels, the_host_transfers_from_a_raw_copy) {
  color_at(0, 0) = 0x302010, color_at(0, 1) = 0x060402, x_plane_at(0, 0) = x_plane_at(0, 1) = 9;
  depth_stencil_at(0, 1) = 0x50000000;
  glPixelTransferf(GL_GREEN_SCALE, 0.5F);
  const window_rect two{0, 0, 1, 2};
  EXPECT_EQ(read(two, GL_BGR, 3), (bytes{0x30, 0x10, 0x10, 6, 2, 2}));
  EXPECT_EQ(read(two, GL_RGBA, 4), (bytes{0x10, 0x10, 0x30, 9, 2, 2, 6, 9}));
  EXPECT_EQ(read(two, GL_GREEN), (bytes{0x10, 2}));
  EXPECT_THAT(read<f32>(two, GL_STENCIL_INDEX, 1, GL_FLOAT), ElementsAre(0, 5));

  // The transfer needs at least two allocations, and whichever of them is refused, nothing is
  // written.
  for (const s64 granted : {0, 1}) {
    const failing_memory memory(granted);
    EXPECT_EQ(read(two, GL_STENCIL_INDEX), bytes(2, untouched));
  }
  gl->pixels.transfers_granted = 0;
  EXPECT_EQ(read(two, GL_GREEN), bytes(2, untouched));
}

TEST_F(read_pixels, without_scratch_says_so_and_gives_up) {
  const struct {
    rig_options options;
    u32 format, transfer_flags;
    std::string line;
  } cases[] = {{{}, GL_LUMINANCE, 0, "1654"}, {{}, GL_RED, 1, "2152"}, {index_window, GL_COLOR_INDEX, 1, "2286"}};
  for (const auto& c : cases) {
    start(c.options);
    gl->pixel_transfer_flags = c.transfer_flags;
    // Only one allocation fails, so the second read shows that giving up left the context usable.
    const failing_memory once(0, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(read({0, 0, 1, 1}, c.format), bytes{untouched});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nAssertion failed in module 'm4/jvr_raster' at line " + c.line + "\n\tctx_info->scratch != NULL\n\n");
    EXPECT_EQ(read({0, 0, 1, 1}, c.format), bytes{0});
  }
}

}  // namespace
}  // namespace hxr::test
