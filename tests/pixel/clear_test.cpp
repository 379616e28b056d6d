/*
 * Checks glClear and the accumulation buffer by register stores, by calls made to the host and by
 * the pixels left behind. The clear tests find out which of three ways of filling is chosen, what
 * it may overwrite in words that hold several planes, and what happens if a request or the window
 * system fails. The accumulation tests follow the host's buffer from its first use to its
 * destruction and the way its contents return to the frame buffer. Set-up traffic is usually
 * dropped with settle or forget_all, so that the stores compared belong to the call under test.
 */
#include <climits>

#include "tests/pixel/pixel_rig.h"

namespace hxr::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using clear = pixel_test;
using accumulation = pixel_test;

constexpr u32 color = GL_COLOR_BUFFER_BIT, depth = GL_DEPTH_BUFFER_BIT, stencil = GL_STENCIL_BUFFER_BIT;

// With nothing visible there is no fill, yet the set-up and the restoring are both sent in full.
// The stencil value 0x19 is cut to its four bits, 9, and the reference 3 of the application is put
// back. A depth of 0.5 is 0x7fc0000, half of the 0xff80000 that stands for 1.
TEST_F(clear, sets_up_once_and_restores_even_with_nothing_visible) {
  start({.environment = {"HXR_NO_PAGE_FILL"}, .visible = std::vector<window_rect>{}});
  glClearColor(1, 0, 0.5F, 1);
  glClearDepth(0.5);
  glClearStencil(0x19);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_EQUAL, 3, 15);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, std::array{1.0F, 1.0F, 1.0F, 0.5F}.data());
  settle();

  glClear(color | depth | stencil);
  const register_images& images = ci->shadow_regs;
  // clang-format off
  EXPECT_EQ(take_stores(device()), (stores{
      reserve(7), {FBC, 0xc0000a7f}, {PPC, 0x698ff}, {ROP, 0x8383}, {FBCMP, 0x80808000}, {ALPHA, 0},
                  {FG_COLOR, 0xff7f00ff}, {STCNTL, 0x33300000},
      reserve(2), {0x10008a4, 0xffffff}, {0x10008a5, 0xff},
      reserve(1), {CONST_Z, 0x7fc0000}, reserve(1), {STENCIL_REF, 9}, reserve(1), {DRAW_OP, 8},
      reserve(1), {STENCIL_REF, 3},
      reserve(10), {FBC, images.fbc}, {PPC, images.ppc}, {ROP, 0x838383}, {FBCMP, images.fbcmp},
                   {ALPHA, images.alpha_test}, {0x10008a4, 0xffffff}, {0x10008a5, 0xff}, {FG_COLOR, 0x7f000000},
                   {STCNTL, images.stcntl}, {0x100054c, 0}}));
  // clang-format on
  EXPECT_EQ(ci->cur_prim, -1);
}

// A page fill writes whole words, and depth and stencil share one. Clearing depth alone may
// therefore use pages only while the stencil is unused, and having drawn a stencil image counts as
// use. A masked depth simply drops out of the clear, so colour with it still goes by pages.
TEST_F(clear, uses_pages_only_when_no_part_of_a_word_is_to_be_kept) {
  enum engine { block, fast, page };
  const rig_options separate_wids{.window = {.adjust_device_info = [](auto& info) { info.wid_kind = 1; }}};
  // It captures nothing, and neither do the lambdas in the table, because prepare is a plain
  // function pointer.
  const auto draw_stencil = [] { glDrawPixels(1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, bytes{5}.data()); };
  const struct {
    const char* name;
    rig_options options;
    void (*prepare)();
    u32 mask;
    engine used;
    u32 fbc;
  } cases[] = {
      {"colour", {}, [] {}, color, page, 0x400005aa},
      {"both buffers", {}, [] { glDrawBuffer(GL_FRONT_AND_BACK); }, color, page, 0x600005aa},
      {"separate window IDs", separate_wids, [] {}, color, page, 0x402005aa},
      {"depth, stencil unused", {}, [] {}, depth, page, 0x80000a55},
      {"depth, stencil in use", {}, [] { glEnable(GL_STENCIL_TEST); }, depth, fast, 0x80000955},
      {"depth, after a stencil image", {}, draw_stencil, depth, fast, 0x80000955},
      {"stencil, depth in use", {}, [] { glEnable(GL_DEPTH_TEST); }, stencil, fast, 0x80000655},
      {"masked stencil", {}, [] { glStencilMask(3); }, depth | stencil, fast, 0x80000b55},
      {"masked colour", {}, [] { glColorMask(1, 0, 1, 1); }, color, fast, 0x4000057f},
      {"masked depth", {}, [] { glDepthMask(0); }, color | depth, page, 0x400005aa},
      {"no window-ID clip", {.environment = {"HXR_NO_WID_CLIP"}}, [] {}, color, fast, 0x4000057f},
      {"no fast fill", {.environment = {"HXR_NO_FAST_FILL"}}, [] {}, color, block, 0x4000057f},
      {"one eye", stereo_window, [] { glDrawBuffer(GL_BACK_LEFT); }, color, block, 0x4000057f},
  };
  for (const auto& c : cases) {
    start(c.options);
    c.prepare();
    // Dropped after prepare, which may itself have drawn, so that the first FBC found below is the
    // clear's own.
    forget_all();
    glClear(c.mask);
    const stores sent = take_writes(device());
    // A last DRAW_OP of 8 marks the block fill. Of the other two, the page fill is told by a 4 as
    // the second value sent to 0x1000018.
    const engine used = values_at(sent, DRAW_OP).back() == 8    ? block
                        : values_at(sent, 0x1000018).at(1) == 4 ? page
                                                                : fast;
    EXPECT_EQ(used, c.used) << c.name;
    EXPECT_EQ(values_at(sent, FBC).at(0), c.fbc) << c.name;
  }
}

TEST_F(clear, reaches_exactly_the_visible_pixels_and_keeps_their_window_id) {
  // A wide piece, a narrow upright one and two of odd sizes, none overlapping, with gaps between
  // them that must stay black.
  const std::vector<window_rect> visible{{0, 0, 700, 70}, {3, 70, 5, 90}, {11, 75, 430, 61}, {450, 80, 33, 17}};
  for (const standin::board_config& board : {standin::board_config{}, {.stereo = true}, {.high_resolution = true}}) {
    start({.board = board, .window = {.box = {101, 57, 700, 160}}, .visible = visible});
    // Read before the clear from a pixel inside the first rectangle, so the comparison afterwards
    // shows that filling left the window ID alone.
    const u8 wid = x_plane_at(300, 30);
    glClearColor(1, 0, 1, 1);
    glClear(color);
    expect_colors(700, 160, [&](s32 x, s32 y) { return contains(visible, x, y) ? 0xff00ffU : 0; });
    EXPECT_EQ(x_plane_at(300, 30), wid);
  }
}

TEST_F(clear, stays_on_the_screen_whatever_the_clip_list_holds) {
  // Both ends are inclusive. The first rectangle covers up to (3, 2), the second runs to the last
  // pixel at (2047, 2047), and the third ends before it begins and so is empty.
  const clip_rect wild[] = {{INT_MIN, 3, INT_MIN, 2}, {2040, INT_MAX, 2045, INT_MAX}, {9, 5, 9, 5}};
  window->system.set_visible_on_screen(wild);
  glClearDepth(1);
  glClear(depth);
  EXPECT_EQ(hardware->pixels.depth_stencil(3, 2), 0x0ff80000U);
  EXPECT_EQ(hardware->pixels.depth_stencil(2047, 2047), 0x0ff80000U);
  EXPECT_EQ(hardware->pixels.depth_stencil(4, 2), 0U);
}

TEST_F(clear, keeps_the_stencil_bits_that_are_masked) {
  // The stencil is the top four bits. Under mask 3 the low two of 1010 are replaced by those of
  // 0101, which gives 1001, or 9, and the depth below is untouched.
  depth_stencil_at(100, 100) = 0xa0000123;
  glStencilMask(3);
  glClearStencil(5);
  glClear(stencil);
  EXPECT_EQ(depth_stencil_at(100, 100), 0x90000123U);
}

TEST_F(clear, a_page_fill_asks_the_window_system_what_else_the_x_plane_holds) {
  start({.window = {.adjust_device_info = [](auto& info) {
           info.wid_kind = 2, info.wid_shift = 4, info.x_plane_value = 3, info.x_plane_shift = 1;
         }}});
  glClearColor(0, 1, 0, 1);
  glClear(color);
  // The top byte is the window ID 2 shifted by 4, joined with the value 3 shifted by 1: 0x20 |
  // 0x06 is 0x26.
  EXPECT_EQ(values_at(take_writes(device()), FG_COLOR).at(0), 0x2600ff00U);  // the first window ID is 2
}

// The window-ID bits of a page fill come from the window system alone: without its word there is nothing to fill with.
TEST_F(clear, a_page_fill_without_device_information_fills_nothing_and_leaves_the_window_unlocked) {
  for (const u32 kind : {1U, 2U}) {
    SCOPED_TRACE(kind);
    start({.window = {.adjust_device_info = [kind](auto& info) { info.wid_kind = kind; }}});
    glClearColor(0, 1, 0, 1);
    settle();
    const s32 primitive = ci->cur_prim;
    // A finished clear leaves -1 here, so the later comparison would prove nothing if it started
    // from -1.
    ASSERT_NE(primitive, -1);
    color_at(9, 9) = 0x123456, depth_stencil_at(9, 9) = 0x50000123;
    window->system.withholds_device_info = true;
    glClear(color | depth | stencil | GL_ACCUM_BUFFER_BIT);
    EXPECT_THAT(take_stores(device()), IsEmpty());
    // The accumulation buffer belongs to the host and is made and cleared first. The clear then
    // asks for the device information and ends when it gets none.
    EXPECT_THAT(calls->take(),
                ElementsAre(call("tkaAllocateSWBuffer", 2), call("tkaClear", 0x200), call("xnp_draw_devinfo")));
    EXPECT_EQ(color_at(9, 9), 0x123456U);
    EXPECT_EQ(depth_stencil_at(9, 9), 0x50000123U);
    EXPECT_EQ(ci->cur_prim, primitive);
    EXPECT_FALSE(window->system.locked());
  }
}

TEST_F(clear, an_emulated_overlay_is_never_cleared_to_its_transparent_index) {
  start(emulated_overlay());
  // Index 7 is the transparent one and is stored as its substitute, 200, while its neighbour 8 is
  // stored as it is.
  for (const auto& [index, stored] : {std::pair(7, 200), {8, 8}}) {
    glClearIndex(static_cast<f32>(index));
    glClear(color);
    EXPECT_EQ(x_plane_at(9, 9), stored);
  }
}

TEST_F(clear, waits_for_the_swap_when_asked_and_goes_on_if_that_fails) {
  start({.environment = {"HXR_SWAP_BUFFER_SYNC"}});
  glClear(color);
  EXPECT_EQ(hardware->log().draw_active_waits, 1);

  // From here the wait is refused. The clear must only report that and then fill anyway, which the
  // red at the corner shows.
  hardware->fail.requests = {device_request::draw_active};
  glClearColor(1, 0, 0, 0);
  testing::internal::CaptureStderr();
  glClear(color);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::StartsWith("JVR_DRAW_ACTIVE: "));
  EXPECT_EQ(color_at(0, 0), 0xffU);
}

TEST_F(accumulation, the_buffer_is_made_once_and_its_arithmetic_leaves_the_device_alone) {
  // With all channels masked the colour part of the clear has nothing to write, so no store at all
  // may reach the device.
  glColorMask(0, 0, 0, 0);
  forget_all();
  glClear(color | GL_ACCUM_BUFFER_BIT);
  glAccum(GL_MULT, 2);
  glAccum(GL_ADD, 0.5F);
  EXPECT_THAT(calls->take("tka"), ElementsAre(call("tkaAllocateSWBuffer", 2), call("tkaClear", 0x200),
                                              call("tkaAccum", 0x103, 2), call("tkaAccum", 0x104, 0.5)));
  EXPECT_THAT(take_stores(device()), IsEmpty());

  // The buffer is held by the window, so it is looked for only after both are gone, and it must
  // have been destroyed exactly once.
  context.reset();
  window.reset();
  EXPECT_THAT(calls->take("tkaDestroy"), ElementsAre(call("tkaDestroySWBuffer")));
}

TEST_F(accumulation, without_memory_nothing_is_done) {
  window->pixels.refuses_buffers = true;
  // The failed allocation stops the colour clear as well. Reading the error resets it, so the
  // second one can only come from glAccum, which tried again.
  glClear(color | GL_ACCUM_BUFFER_BIT);
  EXPECT_EQ(glGetError(), GL_OUT_OF_MEMORY);
  glAccum(GL_LOAD, 1);
  EXPECT_EQ(glGetError(), GL_OUT_OF_MEMORY);
  EXPECT_THAT(take_stores(device()), IsEmpty());
}

TEST_F(accumulation, returns_through_a_pixel_processor_that_changes_nothing) {
  color_at(5, 5, true) = 0x204060;
  glReadBuffer(GL_FRONT);
  glAccum(GL_LOAD, 0.5F);
  // Either pair of settings would keep every returned pixel out of the frame buffer. The return
  // has to switch them off in the registers and then restore the images the application had.
  glEnable(GL_DEPTH_TEST), glDepthFunc(GL_NEVER);
  glEnable(GL_BLEND), glBlendFunc(GL_ZERO, GL_ONE);
  settle();

  glAccum(GL_RETURN, 1);
  const register_images& images = ci->shadow_regs;
  // clang-format off
  EXPECT_EQ(take_stores(device()), (stores{
      reserve(6), {FBC, 0x400}, {PPC, 0x6980a}, {FBCMP, 0x808000}, {ALPHA, 0}, {ROP, 0x838383}, {STCNTL, 0x11100000},
      reserve(6), {FBC, images.fbc}, {PPC, images.ppc}, {FBCMP, images.fbcmp}, {ALPHA, images.alpha_test},
                  {ROP, images.raster_op}, {STCNTL, images.stcntl}}));
  // clang-format on
  EXPECT_EQ(color_at(5, 5), 0x102030U);
  EXPECT_EQ(ci->cur_prim, -1);

  window->set_visible({});
  glAccum(GL_RETURN, 1);
  EXPECT_THAT(calls->take("tkaAccum"), testing::SizeIs(1));
}

TEST_F(accumulation, reading_one_eye_does_not_change_which_are_drawn) {
  start(stereo_window);
  glDrawBuffer(GL_BACK_RIGHT);
  // Reading stays on the left eye while drawing goes to the right. Half of the left value must
  // appear in the right eye, and the left must keep its own.
  color_at(5, 5) = 0x204060;
  glAccum(GL_LOAD, 1);
  expect_images_restored();
  glAccum(GL_RETURN, 0.5F);
  EXPECT_EQ(right_eye_at(5, 5), 0x102030U);
  EXPECT_EQ(color_at(5, 5), 0x204060U);
}

}  // namespace
}  // namespace hxr::test
