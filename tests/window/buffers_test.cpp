/*
 * Drives a window's swap, buffer selection, transparency and lock procedures against a recorded
 * device and checks what they leave behind: register stores, lookup table posts, window system
 * calls and the driver's own records. A test may call start() again for another board, environment
 * or window, after which window, gl, ci and device() stand for the new rig. Taking the stores also
 * empties their record, so each comparison covers just the steps since the one before. Expected
 * values are whole words, so a wrong bit in any field fails the test.
 */
#include "tests/support/fixture.h"
#include "window/buffer_select.h"
#include "window/lock.h"

namespace hxr::test {
namespace {

using testing::ElementsAre;

constexpr u32 FBC = 0x1000095;

// The lookup table posts and the window system calls are the two records read through these
// helpers; register stores are taken directly with take_stores.
struct windows : pipeline_test {
  drawable_info& info() { return *window->drawable_info_ptr; }

  // Flags, and the item's four words.
  std::vector<u32> last_post() {
    // back() needs at least one post, so tests that expect none check wlut_posts.empty() instead
    // of calling this.
    const auto post = hardware->log().wlut_posts.back();
    const wlut_item& item = post.items.at(0);
    return {post.flags, item.kind, item.wid, item.attr, item.source};
  }

  // The grabs that a window makes, and those that it releases, with their last argument.
  std::string grabs_of(const window_options& options, u8 shared = 0) {
    // Drops the calls made before, so that the string holds those of this one window.
    calls->take();
    // The window is a temporary that dies at the end of this statement. Its grabs and its releases
    // are therefore both recorded by the next line, and shared is set in time for the destructor
    // to see it.
    std::make_unique<host_window>(*host, options)->shared = shared;
    std::string all;
    // Cutting four letters removes the XXnp prefix, and the sign tells a nonzero last argument
    // from zero: a grab with 1 on XXnpGrabWids becomes "GrabWids+ ".
    for (const call& made : calls->take("XXnp"))
      all += made.name.substr(4) + (made.arguments.back() != 0 ? "+ " : "- ");
    return all;
  }
};

// The shift is the place of the mask's lowest set bit, as 16 for 0xff0000. Codes with 0x10 in them
// expect buffer word 0x40008000 and a source with 0x20 set; the others expect 0x20004000. Code 9
// matches no plane group here and expects an empty mask.
TEST_F(windows, each_plane_group_has_its_words) {
  const struct {
    s8 code;
    std::vector<u32> mask_shift_on_masked_buffer_source_attr_field_view;
  } cases[] = {
      {0, {0xff0000, 16, 0x100065, 0x100075, 0x20004000, 3, 10, 24, 0x800000}},
      {0x11, {0xff00, 8, 0x100059, 0x10005d, 0x40008000, 0x22, 10, 20, 0x400000}},
      {2, {0xff, 0, 0x100056, 0x100057, 0x20004000, 1, 10, 16, 0}},
      {3, {0x0f000000, 24, 0x100095, 0x1000d5, 0x20004000, 0, 10, 28, 0xc00000}},
      {0x14, {0xffffff, 0, 0x10006a, 0x10007f, 0x40008000, 0x20, 8, 0, 0x1000000}},
      {9, {0, 0, 0x100000, 0x100000, 0x20004000, 0, 10, 0, 0}},
  };
  start({.board = {.device_id = 0x236e000}});
  for (const auto& c : cases) {
    const host_window other(*host, {.adjust_device_info = [&](xnp_device_info& about) {
      about.pg_code[0] = c.code;
      about.wid_kind = 2;
    }});
    // The bases are compared as distances from dev_base, so the result does not depend on where
    // the device is mapped.
    const mpg_info& m = other.drawable_info_ptr->mpg[0];
    EXPECT_EQ(words(m.pixel_mask, m.pixel_shift, m.fbc_on, m.fbc_masked, m.fbc_buffer, m.wlut_source, m.wlut_attr,
                    m.index_field, m.pg_base - gl->dev_base),
              c.mask_shift_on_masked_buffer_source_attr_field_view);
  }
}

// In both set-ups a row is 2048 pixels: 8192 bytes at 4 a pixel, then 2048 bytes at 1. The front,
// back, depth and stencil records are expected to give the same place, so the address alone does
// not tell them apart.
TEST_F(windows, the_host_learns_where_its_buffers_are) {
  const auto place = [&](const buffer_rec& r) {
    return words(r.buf_base - gl->dev_base, r.buf_stride, r.buf_bpp, r.buf_flags);
  };
  for (const buffer_rec& record :
       {window->front_buffer, window->back_buffer, window->depth_buffer, window->stencil_buffer})
    EXPECT_EQ(place(record), words(0x1000000, 8192, 4, 0x40));

  // The lambda reads gl through the fixture, so after this restart it measures from the new
  // context's dev_base.
  start({.environment = {"HXR_NO_XNP"}, .window = {.planes = window_planes::color_index, .stencil_bits = 0}});
  EXPECT_EQ(place(window->back_buffer), words(0, 2048, 1, 0x40));
  EXPECT_FALSE(window->stencil_buffer.present());
}

// The strings fix the order and the number of calls, not just which ones occur.
TEST_F(windows, grabs_are_taken_at_creation_and_released_at_the_end) {
  EXPECT_EQ(grabs_of({.stereo = true}),
            "GrabWids+ GrabZbuf+ GrabZbuf+ DrawGrabStereo+ GrabZbuf- GrabWids- DrawGrabStereo- ");
  EXPECT_EQ(grabs_of({.double_buffered = false, .stencil_bits = 0}), "GrabZbuf+ ");
  EXPECT_EQ(grabs_of({.planes = window_planes::overlay}), "GrabZbuf+ GrabZbuf- ");
  // A nonzero shared makes the window leave without releasing, so the string has no entry with a
  // minus.
  EXPECT_EQ(grabs_of({.depth_bits = 0}, 1), "GrabWids+ GrabZbuf+ ");
  EXPECT_EQ(grabs_of({.pixmap = true}), "");
  start({.environment = {"HXR_NO_XNP"}});
  EXPECT_EQ(grabs_of({.stereo = true}), "DrawGrabStereo+ ");
}

TEST_F(windows, a_swap_waits_for_the_device_posts_the_new_front_and_redirects_drawing) {
  const u32 wid = info().wid;
  EXPECT_EQ(last_post(), words(0, 3, wid, 8, 0));

  // The first two values have bits set above the low byte and the third has not, so the wait must
  // end at the third read. The low byte is 0x80 throughout and must not count as busy.
  device().script_status(reg::fifo_status, {0x1000080, 0x2000080, 0x80});
  // With no context there is no drawing to redirect, hence no stores, yet the post and the window
  // system calls still take place.
  window->swap_proc(&*window, nullptr);
  EXPECT_EQ(device().seen().status_reads, 3U);
  EXPECT_EQ(take_stores(device()), stores{});
  EXPECT_EQ(last_post(), words(0, 3, wid, 8, 0x20));
  // ElementsAre accepts exactly these three calls in this order: display, read, write.
  EXPECT_THAT(calls->take("xnp_draw_db"), ElementsAre(testing::Field(&call::name, "xnp_draw_db_display"),
                                                      testing::Field(&call::name, "xnp_draw_db_read"),
                                                      testing::Field(&call::name, "xnp_draw_db_write")));
  EXPECT_EQ(window->system.displayed_buffer, 1U);

  // A second swap brings the first buffer back to the front, so the source returns from 0x20 to 0.
  // This time a context is given, and drawing moves to the back buffer with write enable
  // 0x40000000.
  window->swap_proc(&*window, gl);
  EXPECT_EQ(last_post(), words(0, 3, wid, 8, 0));
  EXPECT_EQ(take_stores(device()), (stores{reserve(1), {FBC, 0x4000b57f}}));
}

TEST_F(windows, options_shape_the_lookup_table_post) {
  start({.environment = {"HXR_NO_XNP", "TKA_NO_VBLANK"}});
  window->swap_buffers();
  EXPECT_EQ(last_post(), words(0x10000000, 3, 0, 1, 0x34));
  start({.environment = {"HXR_NO_XNP", "TKA_FORCE_GAMMA=NEVER"}});
  // The source is decimal here: 24 is 0x18. No swap has happened, so it lacks the 0x20 found in
  // the 0x34 above.
  EXPECT_EQ(last_post(), words(0, 3, 0, 1, 24));
  start({.board = {.device_id = 0x236e000}, .window = {.adjust_device_info = [](auto& about) { about.wid_mask = 1; }}});
  // The mask is applied to the posted word alone; the drawable keeps its whole ID.
  EXPECT_EQ(last_post()[2], info().wid & 1);

  start({.environment = {"HXR_NO_WLUT"}});
  window->swap_buffers();
  // Without the table the front index still advances, and the context must be pointed at the other
  // buffer just the same.
  EXPECT_EQ(info().front_mpg, 1U);
  EXPECT_TRUE(hardware->log().wlut_posts.empty());
  EXPECT_EQ(take_stores(device()), (stores{reserve(1), {FBC, 0x2000757f}}));  // drawing follows to buffer A
}

// Only an ID of 16 or more tells the plain board's 0x1f from a narrower mask, or from none.
TEST_F(windows, a_swap_posts_the_id_within_the_boards_mask) {
  // On board 0 the ID is cut to 0x1f although wid_mask is 0xff: 0x35 & 0x1f = 0x15. On the other
  // board wid_mask alone decides: 0x35 & 0x3f stays 0x35, and 0x13 & 7 = 3.
  const struct {
    u32 board, wid_mask, wid, posted;
  } cases[] = {{0, 0xff, 0x13, 0x13}, {0, 0xff, 0x35, 0x15}, {0x236e000, 0x3f, 0x35, 0x35}, {0x236e000, 7, 0x13, 3}};
  for (const auto& c : cases) {
    start({.board = {.device_id = c.board},
           .window = {.adjust_device_info = [&](auto& about) { about.wid_mask = c.wid_mask; }}});
    info().wid = c.wid;  // as the window system might grant it
    window->swap_proc(&*window, gl);
    EXPECT_EQ(last_post()[2], c.posted) << c.board << " " << c.wid;
  }
}

// Being granted no ID is silent, while being granted two prints an error; both leave the window
// with a single buffer.
TEST_F(windows, without_a_second_buffer_a_swap_does_nothing) {
  const std::pair<rig_options, std::string> cases[] = {
      {{.window = {.double_buffered = false}}, ""},
      {{.window = {.wids_granted = 0}}, ""},
      {{.window = {.wids_granted = 2}}, "OpenGL/HXR Error: Unable to allocate HW WID\n"},
      {{.window = {.grants_back_buffer = false}}, ""},
      {{.environment = {"HXR_NO_DB"}}, "tka_hxr: disabling double buffering\n"},
  };
  for (const auto& [options, message] : cases) {
    // Capturing must begin before start(), because the messages are printed while the window is
    // being set up.
    testing::internal::CaptureStderr();
    start(options);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message);
    // Posts made during the set-up are counted first, so that only one from the swap would show.
    const usize posts = hardware->log().wlut_posts.size();
    window->swap_proc(&*window, gl);
    EXPECT_EQ(info().front_mpg + info().back_mpg, 0U);
    EXPECT_EQ(hardware->log().wlut_posts.size(), posts);
    EXPECT_EQ(take_stores(device()), stores{});
  }
}

TEST_F(windows, without_its_own_window_id_a_window_has_one_buffer) {
  for (const s16 granted : {s16{0}, s16{2}}) {
    // The message for two granted IDs is checked in the test above; here it is captured only to
    // keep it out of the output.
    testing::internal::CaptureStderr();
    start({.window = {.wids_granted = granted}});
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(info().has_wid || info().double_buffered || info().wid_clip) << granted;
    // The back record falls back on the front's memory, so code that addresses the back buffer
    // still reaches valid pixels.
    const buffer_rec &front = window->front_buffer, &back = window->back_buffer;
    EXPECT_EQ(back.buf_base, front.buf_base);
    EXPECT_EQ(words(back.buf_word0, back.buf_stride, back.buf_word3, back.buf_bpp, back.buf_flags, back.buf_word5,
                    back.buf_word6),
              words(0, 8192, 0, 4, 0x40, 0, 0));
    EXPECT_TRUE(hardware->log().wlut_posts.empty()) << granted;
  }
}

// In the top bits 0x20000000 enables the front, 0x40000000 the back and 0x80000000 comes with the
// depth test. Of 0x3000, a stereo window gets 0x1000 for left and 0x2000 for right. Without stereo
// both bits are set, even for GL_RIGHT.
TEST_F(windows, the_draw_buffer_chooses_write_enables_channels_and_eye) {
  const struct {
    u32 mode;
    bool stereo, depth;
    u32 fbc;
  } cases[] = {
      {GL_FRONT, false, false, 0x2000757f},        {GL_BACK_RIGHT, true, false, 0x4000a57f},
      {GL_LEFT, true, false, 0x6000d57f},          {GL_RIGHT, false, false, 0x6000f57f},
      {GL_FRONT_AND_BACK, true, true, 0xe000f57f}, {GL_NONE, false, false, 0x20103555},
      {GL_FRONT_LEFT, true, false, 0x2000557f},
  };
  for (const auto& c : cases) {
    start({.window = {.stereo = c.stereo}});
    gl->draw_buffer_mode = c.mode;
    gl->depth_test_enabled = c.depth;
    gl->dp_procs.draw_buffer(gl);
    // Two stores are expected: one for the back buffer with the new eye bits, then the final word.
    // For GL_FRONT that is 0x4000857f | 0x3000 = 0x4000b57f, followed by 0x2000757f.
    EXPECT_EQ(take_stores(device()),
              (stores{reserve(1), {FBC, 0x4000857f | (c.fbc & 0x3000)}, reserve(1), {FBC, c.fbc}}));
    // The mask drops the depth bit: 0xe000f57f gives 0x60000000. GL_NONE still reports 0x20000000.
    EXPECT_EQ(tka_hxr_get_write_buffer(&info(), ci), c.fbc & 0x60000000);
  }
}

// Bits 0xc000 select the source: 0x4000 front, 0x8000 back, both for depth or stencil. Bits 0x3000
// hold one eye, left unless the mode names right. All cases share one context and run in order;
// GL_FRONT_AND_BACK selects neither buffer and expects the same view as the GL_BLUE case before
// it.
TEST_F(windows, the_read_buffer_chooses_read_select_eye_and_view) {
  const struct {
    u32 mode, kind, fbc, view;
  } cases[] = {
      {GL_FRONT, GL_COLOR, 0x5000, 0x1000000}, {GL_BACK_RIGHT, GL_COLOR, 0xa000, 0x1000000},
      {GL_RIGHT, GL_RED, 0x6000, 0},           {GL_BACK, GL_GREEN, 0x9000, 0x400000},
      {GL_LEFT, GL_BLUE, 0x5000, 0x800000},    {GL_FRONT_AND_BACK, GL_COLOR, 0x1000, 0x800000},
      {GL_BACK, GL_DEPTH, 0xd000, 0x1000000},  {GL_FRONT_RIGHT, GL_STENCIL, 0xe000, 0x1000000},
  };
  for (const auto& c : cases) {
    gl->read_buffer_mode = c.mode;
    gl->dp_procs.read_buffer(gl);
    tka_hxr_set_fb_read_base(gl, c.kind, true);
    EXPECT_EQ(take_stores(device()), (stores{reserve(1), {FBC, c.fbc}}));
    EXPECT_EQ(ci->read_base, gl->dev_base + c.view);
  }
  // The mode is still GL_FRONT_RIGHT from the last case, yet both eye bits are expected: 0x4000 |
  // 0x3000.
  tka_hxr_set_read_buffer_for_sr(gl);
  EXPECT_EQ(take_stores(device()), (stores{reserve(1), {FBC, 0x7000}}));
}

TEST_F(windows, the_transparent_index_comes_from_the_visual_the_window_below_or_the_window_system) {
  start({.window = {.transparent_index = 7, .adjust_device_info = [](auto& about) { about.transparent_value = 9; }}});
  // Turns a refusal into -1, so that it cannot be mistaken for an index of 0.
  const auto index_over = [&](gl_drawable* other) {
    u32 index = 0;
    return window->transparent_index_proc(&*window, other, &index) == 1 ? static_cast<s32>(index) : -1;
  };
  host_window with_wid(*host), without_wid(*host, {.double_buffered = false}), pixmap(*host, {.pixmap = true});
  EXPECT_EQ(index_over(nullptr), 9);
  EXPECT_EQ(index_over(&with_wid), with_wid.system.wids().first);
  EXPECT_EQ(index_over(&without_wid), -1);
  EXPECT_EQ(index_over(&pixmap), -1);
  // Now the visual's own 7 wins over the ID of the window below, which was the answer two steps
  // earlier.
  window->system.device_info.transparency = xnp_transparency::visual_index;
  EXPECT_EQ(index_over(&with_wid), 7);
}

TEST_F(windows, overlay_emulation_follows_the_window_system_and_stays_with_its_window) {
  start({.window = {.planes = window_planes::color_index, .adjust_device_info = [](auto& about) {
                      about.transparency = xnp_transparency::emulated_overlay;
                      about.sov_transparent = 5;
                      about.sov_substitute = 9;
                    }}});
  EXPECT_EQ(ci->sov_state.visible_index(5), 9U);
  // Changing the window system's answer has no effect by itself; the update of the window bounds
  // carries it into the context.
  window->system.device_info.sov_substitute = 11;
  gl->dp_procs.update_win_bounds(gl, 0x4, 0);
  EXPECT_EQ(ci->sov_state.visible_index(5), 11U);

  host_window plain(*host, {.planes = window_planes::color_index});
  gl->make_current(plain);
  EXPECT_EQ(ci->sov_state.visible_index(5), 5U);
  // plain is destroyed at the end of the test, so the context must be back on the fixture's window
  // before that.
  gl->make_current(*window);
}

TEST_F(windows, missing_device_information_ends_clipping_by_window_id) {
  // Clipping by ID has to be on first, or the check after the update would prove nothing.
  ASSERT_TRUE(info().wid_clip);
  window->system.withholds_device_info = true;
  gl->dp_procs.update_win_bounds(gl, 0x4, 0);
  EXPECT_FALSE(info().wid_clip);
}

TEST_F(windows, the_lock_nests_and_only_the_last_unlock_releases) {
  // A static can be used by a lambda without captures, which converts to a plain function pointer.
  // It outlives the test, so it is reset for repeated runs.
  static int releases;
  releases = 0;
  window->system.unlock_callback = [](xnp_drawable*) { ++releases; };
  {
    const drawable_lock outer(gl);
    { const drawable_lock inner(gl); }
    // The inner lock has already gone: the word stays 1, neither raised to 2 by nesting nor
    // cleared by the first unlock.
    EXPECT_EQ(*window->system.lock_word_ptr, 1U);
    EXPECT_EQ(releases, 0);
  }
  EXPECT_EQ(*window->system.unlock_word_ptr, 0U);
  EXPECT_EQ(releases, 1);
}

}  // namespace
}  // namespace hxr::test
