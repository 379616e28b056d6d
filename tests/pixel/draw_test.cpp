/*
 * Checks glDrawPixels for each kind of image: colours in several formats, luminance, indexes,
 * depth and stencil. Most tests draw a small image at a raster position and compare the pixels
 * with values worked out from its bytes. Where the way matters as well, they look at the stores
 * sent or at the host functions called with their arguments. The later tests cover work the host
 * does for the pipeline, such as transfers and zooming, and images that lie partly or wholly off
 * the screen. Several go below the GL entry, and then have to put raster_begin and raster_end
 * around the drawing themselves.
 */
#include <climits>
#include <cmath>

#include "tests/pixel/pixel_rig.h"

namespace hxr::test {
namespace {

using testing::ElementsAre;
using draw_pixels = pixel_test;

constexpr u32 ubyte = GL_UNSIGNED_BYTE;

// The alpha test shows which alpha each pixel was given.
TEST_F(draw_pixels, every_format_reaches_each_visible_piece) {
  constexpr int none = -1;
  const struct {
    u32 format;
    s32 pixel_bytes;
    std::array<int, 4> rgba;  // which byte holds each
  } cases[] = {
      {GL_RGBA, 4, {0, 1, 2, 3}},           {GL_ABGR_EXT, 4, {3, 2, 1, 0}},
      {GL_BGRA, 4, {2, 1, 0, 3}},           {GL_RGB, 3, {0, 1, 2, none}},
      {GL_BGR, 3, {2, 1, 0, none}},         {GL_RED, 1, {0, none, none, none}},
      {GL_GREEN, 1, {none, 0, none, none}}, {GL_BLUE, 1, {none, none, 0, none}},
      {GL_LUMINANCE, 1, {0, 0, 0, none}},   {GL_LUMINANCE_ALPHA, 2, {0, 0, 0, 1}},
  };
  // Columns 17 and 18 are hidden. Of the 37 by 7 image the first piece shows 7 by 4 pixels and the
  // second 28 by 5.
  const std::vector<window_rect> visible{{0, 0, 17, 24}, {19, 22, 40, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    start({.visible = visible});
    // A limit of 0.5 lets alpha bytes from 128 on through. Formats without alpha must be given
    // 255, so all of their pixels appear.
    glEnable(GL_ALPHA_TEST), glAlphaFunc(GL_GEQUAL, 0.5F);
    const bytes image = noise(static_cast<usize>(37 * 7 * c.pixel_bytes));
    glWindowPos2i(10, 20);
    glDrawPixels(37, 7, c.format, ubyte, image.data());
    expect_colors(64, 32, [&](s32 x, s32 y) {
      if (x < 10 || x >= 47 || y < 20 || y >= 27 || !contains(visible, x, y)) return 0U;
      // Rows are taken to follow each other without padding: a row of 37 GL_RGB pixels is 111
      // bytes long.
      const u8* pixel = &image[((y - 20) * 37 + x - 10) * c.pixel_bytes];
      const auto byte = [&](int channel, u32 absent) {
        return c.rgba[channel] == none ? absent : pixel[c.rgba[channel]];
      };
      return byte(3, 255) >= 128 ? byte(0, 0) | byte(1, 0) << 8 | byte(2, 0) << 16 : 0;
    });
  }
}

// x is moved down by 0.49 and y up, and each is taken to the next pixel only from 0.49999 on: both images start at
// window pixel (10, 20).
TEST_F(draw_pixels, start_where_the_offset_raster_position_falls) {
  const struct { f32 x, y; } cases[] = {{10.99F, 20.01F}, {10, 19.6F}};
  const bytes image{1, 2, 3, 4};
  for (const auto& c : cases) {
    // A new window for each case, so that pixels left by the first image cannot hide a wrong place
    // of the second.
    start();
    gl->raster_pos[0] = c.x, gl->raster_pos[1] = c.y;
    glDrawPixels(2, 2, GL_RED, ubyte, image.data());
    expect_colors(16, 24, [&](s32 x, s32 y) {
      return x >= 10 && x < 12 && y >= 20 && y < 22 ? u32{image[(y - 20) * 2 + x - 10]} : 0;
    });
    ASSERT_FALSE(HasFailure()) << c.x << ", " << c.y;
  }
}

TEST_F(draw_pixels, short_luminance_is_expanded_by_the_host) {
  // 0x7fff becomes 0xff, 0x4000 becomes 0x80 and 0x0080 becomes 1, the same in all three channels.
  // The negative value is clamped to black.
  const s16 image[] = {0x7fff, 0x4000, -5, 0x0080};
  glDrawPixels(2, 2, GL_LUMINANCE, GL_SHORT, image);
  EXPECT_THAT((std::array{color_at(0, 0), color_at(1, 0), color_at(0, 1), color_at(1, 1)}),
              ElementsAre(0xffffff, 0x808080, 0, 0x010101));
}

// Each piece gets records of its own corner: the source's rows run up the image, the destination's up the screen.
TEST_F(draw_pixels, luminance_reaches_the_host_in_records_of_a_kind_that_it_takes) {
  const struct {
    u32 format;
    const char* expansion;
    s32 components;
    u32 component_mask;
  } cases[] = {
      {GL_LUMINANCE_ALPHA, "qm_expand_la8_abgr", 2, 0x3},
      {GL_LUMINANCE, "qm_expand_l8_abgr", 1, 0x1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    start({.visible = std::vector<window_rect>{{0, 0, 17, 24}, {19, 22, 40, 10}}});
    const s32 stride = 37 * c.components;
    const bytes image = noise(static_cast<usize>(7 * stride));
    // Addresses are compared as f64, the form in which they are passed to call here. User
    // addresses are small enough to be held exactly.
    const auto source = [&](s32 x, s32 y) {
      return f64(reinterpret_cast<std::uintptr_t>(&image[y * stride + x * c.components]));
    };
    // A row of the frame buffer is 8192 bytes, which is 2048 pixels of four bytes.
    const auto destination = [&](s32 x, s32 y) {
      return f64(reinterpret_cast<std::uintptr_t>(gl->dev_base + 0x1000000 + screen_y(y) * 8192 + screen_x(x) * 4));
    };
    glWindowPos2i(10, 20);
    glDrawPixels(37, 7, c.format, ubyte, image.data());
    const auto records = [&](s32 x, s32 y, s32 columns, s32 rows) {
      // The destination's stride is negative because the image's next row is one line higher on
      // the screen. For the second piece the source starts 9 pixels along and 2 rows up in the
      // image.
      return call(c.expansion, 0xf, 8, 4, 0xf, columns, rows, -8192, destination(x, y), 8, c.components,
                  c.component_mask, columns, rows, stride, source(x - 10, y - 20));
    };
    EXPECT_THAT(calls->take("qm_expand"), ElementsAre(records(10, 20, 7, 4), records(19, 22, 28, 5)));
  }
}

TEST_F(draw_pixels, blending_takes_the_alpha_of_the_image_or_the_constant_one) {
  // An alpha of 51 is 0.2 of 255, so the image's own alpha turns 200, 100 and 50 into 40, 20 and
  // 10. The constant 0.401 comes to 102 steps, or 0.4, and doubles these results.
  const bytes pixel{200, 100, 50, 51};
  glEnable(GL_BLEND), glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
  glDrawPixels(1, 1, GL_RGBA, ubyte, pixel.data());
  EXPECT_EQ(color_at(0, 0), 0x0a1428U);
  glBlendFunc(GL_CONSTANT_ALPHA, GL_ZERO), glBlendColor(0, 0, 0, 0.401F);
  glDrawPixels(1, 1, GL_RGBA, ubyte, pixel.data());
  EXPECT_EQ(color_at(0, 0), 0x142850U);
}

TEST_F(draw_pixels, colours_lie_at_the_raster_depth_and_depths_carry_the_raster_colour) {
  glEnable(GL_DEPTH_TEST), glDepthFunc(GL_ALWAYS);
  glEnable(GL_STENCIL_TEST), glStencilOp(GL_INCR, GL_INCR, GL_INCR);
  glColor3f(1, 0, 1);
  glWindowPos2i(0, 0);
  glPixelZoom(3, 3);  // a depth image is not zoomed
  glDrawPixels(2, 1, GL_DEPTH_COMPONENT, ubyte, bytes{255, 1}.data());
  // Pixel 2 stays black although the zoom is 3. The top four bits are 0, so a depth image does not
  // count up the stencil as the colour image below does.
  EXPECT_THAT((std::array{depth_stencil_at(0, 0), depth_stencil_at(1, 0), color_at(1, 0), color_at(2, 0)}),
              ElementsAre(0x0ff7fff8, 0x100808, 0xff00ff, 0));
  expect_images_restored();

  gl->raster_pos[2] = 0.5F;
  glDrawPixels(1, 1, GL_RED, ubyte, bytes{9}.data());
  // The stencil has gone up to 1 and the depth is that of the raster position, half of the full
  // 0xff80000.
  EXPECT_EQ(depth_stencil_at(0, 0), 0x17fc0000U);
}

TEST_F(draw_pixels, depth_and_stencil_images_choose_their_planes) {
  const auto set_up_for = [&](u32 format) {
    settle();
    // raster_begin comes before the recorded stores are dropped, so only what draw_pixels sends is
    // compared.
    gl->dp_procs.raster_begin(gl, raster_op_code::draw, format, ubyte);
    forget_all();
    gl->dp_procs.draw_pixels(gl, 1, 1, format, ubyte, bytes{1}.data(), 0);
    const stores sent = take_stores(device());
    gl->dp_procs.raster_end(gl, raster_op_code::draw);
    return sent;
  };
  const auto stencil_set_up = [](u32 fbc) {
    return stores{reserve(2), {CONST_Z, 0}, {PPC, 0xc2}} +
           stores{reserve(3), {PPC, 0x20}, {FBCMP, 0x80808080}, {FBC, fbc}} + stores{reserve(1), {STCNTL, 0x33300000}};
  };
  EXPECT_EQ(set_up_for(GL_DEPTH_COMPONENT),
            (stores{reserve(2), {PPC, 0x82}, reserve(1), {FBC, 0x100}, reserve(1), {STCNTL, 0x11100000}}));
  EXPECT_EQ(set_up_for(GL_STENCIL_INDEX), stencil_set_up(0x80000755));
  glEnable(GL_STENCIL_TEST);
  // With the stencil test on, the same image takes a different FBC value, and nothing else in the
  // set-up changes.
  EXPECT_EQ(set_up_for(GL_STENCIL_INDEX), stencil_set_up(0x455));
}

TEST_F(draw_pixels, a_stencil_image_is_written_under_its_mask_whatever_is_being_tested) {
  // GL_DITHER stands for no test at all. The others are set to reject every pixel and would stop
  // the image if they were applied to it.
  for (const u32 test : {GL_DITHER, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_DEPTH_TEST}) {
    start();
    glStencilFunc(GL_NEVER, 1, 15), glAlphaFunc(GL_NEVER, 0), glDepthFunc(GL_NEVER);
    glEnable(test);
    glStencilMask(7);
    color_at(0, 0) = 0x123456, depth_stencil_at(0, 0) = 0x82345678;
    glDrawPixels(1, 1, GL_STENCIL_INDEX, ubyte, bytes{0x15}.data());
    // Under mask 7 the low three bits of 0x15, 101, replace those of the old 8, 1000. The result
    // is 1101, or d.
    EXPECT_EQ(depth_stencil_at(0, 0), 0xd2345678U) << test;
    EXPECT_EQ(color_at(0, 0), 0x123456U);
    expect_images_restored();
  }
}

TEST_F(draw_pixels, indexes_reach_each_buffer_once) {
  start(index_window);
  glDrawBuffer(GL_FRONT_AND_BACK);
  // XOR shows a pixel written twice: the second write would turn it back to 0.
  glEnable(GL_INDEX_LOGIC_OP), glLogicOp(GL_XOR);
  glWindowPos2i(3, 4);
  glDrawPixels(2, 2, GL_COLOR_INDEX, ubyte, bytes{1, 2, 3, 4}.data());
  for (const u32 buffer : {GL_FRONT, GL_BACK}) {
    // Filled with 0xee so that the zeros expected in the first column must really have been read
    // from the window.
    bytes read(6, 0xee);
    glReadBuffer(buffer);
    glReadPixels(2, 4, 3, 2, GL_COLOR_INDEX, ubyte, read.data());
    EXPECT_EQ(read, (bytes{0, 1, 2, 0, 3, 4}));
  }
}

TEST_F(draw_pixels, an_emulated_overlay_gets_the_substitute_for_its_transparent_index) {
  start(emulated_overlay());
  glDrawPixels(3, 1, GL_COLOR_INDEX, ubyte, bytes{6, 7, 8}.data());
  EXPECT_THAT((std::array{x_plane_at(0, 0), x_plane_at(1, 0), x_plane_at(2, 0)}), ElementsAre(6, 200, 8));
  // The transparent index cannot be written with the rest, so the stores show two rounds, each
  // ending with PPC back at its own image.
  const stores sent = take_writes(device());
  EXPECT_THAT(values_at(sent, PPC),
              ElementsAre(0x41808, 0x288fc, ci->shadow_regs.ppc, 0x41808, 0xc8, ci->shadow_regs.ppc));
  EXPECT_THAT(values_at(sent, 0x1000886), ElementsAre(0, 0x60007));
  expect_images_restored();
}

TEST_F(draw_pixels, the_host_transfers_first_and_a_failure_draws_nothing) {
  glPixelTransferf(GL_GREEN_SCALE, 0.5F), glPixelTransferf(GL_BLUE_BIAS, 1);
  gl->pixels.transfers_granted = 1;
  glDrawPixels(1, 1, GL_LUMINANCE, ubyte, bytes{0x80}.data());
  glDrawPixels(1, 1, GL_LUMINANCE, ubyte, bytes{0x10}.data());
  // Luminance 0x80 gives red 0x80, green halved to 0x40 and blue raised to 0xff. The second image
  // is refused its transfer, so the pixel still shows the first.
  EXPECT_EQ(color_at(0, 0), 0xff4080U);

  gl->pixel_transfer_flags = 1;
  gl->pixels.transfers_granted.reset();
  calls->take();
  const s16 level = 0;
  glDrawPixels(1, 1, GL_LUMINANCE, GL_SHORT, &level);
  // The transfer is asked for once and keeps the format and type of the image, so expanding the
  // short values comes after it.
  EXPECT_THAT(calls->take("tkaApply"),
              ElementsAre(call("tkaApplyPixelTransfer", 1, 1, GL_LUMINANCE, GL_SHORT, GL_LUMINANCE, GL_SHORT)));
}

TEST_F(draw_pixels, a_zoom_is_lent_to_the_host_for_the_one_image) {
  const std::vector<window_rect> visible{{0, 0, 7, 20}};
  start({.visible = visible});
  glWindowPos2i(2, 6);
  glPixelZoom(3, -2);
  glDrawPixels(2, 2, GL_RED, ubyte, bytes{1, 2, 3, 4}.data());
  // Each pixel is 3 wide and 2 high, and the negative factor makes the image grow downwards from
  // row 5 to row 2. The window shows only up to column 6, which cuts the second pixel's width to
  // two columns.
  expect_colors(12, 12, [](s32 x, s32 y) {
    return x >= 2 && x < 7 && y >= 2 && y < 6 ? static_cast<u32>(1 + (x - 2) / 3 + (5 - y) / 2 * 2) : 0;
  });
  // The host's own zoom is back at one, so later images are not scaled by what was lent.
  EXPECT_THAT(gl->pixels.transform_zoom, ElementsAre(1, 1));

  // Factors this close to one count as no zoom, and the host is not asked to transform.
  glPixelZoom(1.005F, 0.995F);
  calls->take();
  glDrawPixels(1, 1, GL_RED, ubyte, bytes{1}.data());
  EXPECT_THAT(calls->take("tkaPixelTransform"), testing::IsEmpty());
}

// A transform of the application's own is the host's to apply, zoomed or not, and the pipeline lends it no zoom.
TEST_F(draw_pixels, a_transform_of_the_applications_own_is_left_to_the_host) {
  for (const f32 zoom : {1.0F, 3.0F}) {
    start();
    gl->pixels.own_transform = {2, 2};
    glWindowPos2i(2, 6);
    glPixelZoom(zoom, zoom);
    calls->take();
    glDrawPixels(2, 2, GL_RED, ubyte, bytes{1, 2, 3, 4}.data());
    const std::vector<call> made = calls->take();
    EXPECT_EQ(std::ranges::count(made, "tkaStuffZoomIntoPixelTransformMatrix", &call::name), 0) << zoom;
    EXPECT_EQ(std::ranges::count(made, "tkaPixelTransform", &call::name), 1) << zoom;
    // The application's factor of two alone decides the size, 4 by 4, even when the zoom is 3.
    expect_colors(12, 12, [](s32 x, s32 y) {
      return x >= 2 && x < 6 && y >= 6 && y < 10 ? static_cast<u32>(1 + (x - 2) / 2 + (y - 6) / 2 * 2) : 0;
    });
  }
}

TEST_F(draw_pixels, touches_nothing_off_the_screen) {
  const bytes image = noise(8 * 8 * 4);
  const auto draw = [&](s32 width, s32 height) {
    gl->dp_procs.raster_begin(gl, raster_op_code::draw, GL_RGBA, ubyte);
    gl->dp_procs.draw_pixels(gl, width, height, GL_RGBA, ubyte, image.data(), 1);
    gl->dp_procs.raster_end(gl, raster_op_code::draw);
    return take_row_count();
  };
  // A sum of row counts is 0 only if none of the four sizes, empty, negative or extreme, touched a
  // row.
  EXPECT_EQ(draw(0, 8) + draw(8, 0) + draw(-8, -8) + draw(INT_MIN, INT_MAX), 0U);
  for (const f32 far : {NAN, INFINITY, -3e9F, 2.1e9F}) {
    for (const int axis : {0, 1}) {
      glWindowPos2i(0, 0);
      gl->raster_pos[axis] = far;
      EXPECT_EQ(draw(8, 8), 0U) << far;
    }
  }

  // The window's bottom left corner is at (2044, 2050), and the list shows all of it.
  window->system.move({2044, 2000, 50, 51});
  window->system.set_visible_on_screen(std::array{clip_rect{2044, 2093, 2000, 2050}});
  glWindowPos2i(0, 0);
  EXPECT_EQ(draw(8, 8), 5U);
  glPixelZoom(2, 2);
  EXPECT_EQ(draw(8, 8), 13U);
}

// Rows of the frame buffer are 2048 pixels apart, so the host is never given an image of a window that is wider than a
// row, which would make its rows overlap; the stand-in counts that as a fault.
TEST_F(draw_pixels, zooms_into_a_window_wider_than_the_screen) {
  window->system.move({-100, 10, 2200, 40});
  window->system.set_visible_on_screen(std::array{clip_rect{0, 2047, 10, 49}});
  // Window column 100 is the first one on the screen. At double size 7 fills columns 100 and 101
  // and 9 fills 102 and 103, so column 104 stays black.
  glWindowPos2i(100, 0);
  glPixelZoom(2, 2);
  glDrawPixels(2, 1, GL_RED, ubyte, bytes{7, 9}.data());
  EXPECT_EQ(color_at(100, 0), 7U);
  EXPECT_EQ(color_at(103, 1), 9U);
  EXPECT_EQ(color_at(104, 0), 0U);
}

}  // namespace
}  // namespace hxr::test
