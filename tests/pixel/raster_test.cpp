/*
 * Tests how a pixel operation is bracketed by tka_hxr_raster_begin and tka_hxr_raster_end. Begin
 * decides whether the engine or the host does the work, leaves the answer in pixel_render_level,
 * and takes the locks and loads the registers; end undoes this, so each begin here is paired with
 * an end. The first tests ask only which side was chosen, the middle ones compare the stores of
 * both halves, and the rest cover locks, floating-point traps, missing planes and pixmaps.
 */
#include "pixel/raster.h"

#include <cfenv>
#include <cmath>

#include "tests/pixel/pixel_rig.h"

namespace hxr::test {
namespace {

using testing::IsEmpty;

constexpr raster_op_code bitmap = raster_op_code::bitmap, draw = raster_op_code::draw, read = raster_op_code::read,
                         copy = raster_op_code::copy;
constexpr u32 ubyte = GL_UNSIGNED_BYTE;

struct raster : pixel_test {
  // Begins and ends the operation without drawing anything; the level is read after the end, which
  // leaves it in place.
  render_level level_of(raster_op_code op, u32 format, u32 type) {
    tka_hxr_raster_begin(gl, op, format, type);
    tka_hxr_raster_end(gl, op);
    return gl->pixel_render_level;
  }

  // A letter for each operation that the pipeline keeps. Bitmap and copy; then for colours or indexes, depths and
  // stencil values, the draw as a capital and the read.
  std::string kept() {
    // The colour format has to suit the window, since a true-colour window refuses GL_COLOR_INDEX
    // for both draw and read.
    const u32 colors = gl->rgba_mode != 0 ? GL_RGB : GL_COLOR_INDEX;
    const std::tuple<char, raster_op_code, u32, u32> operations[] = {{'b', bitmap, 0, 0},
                                                                     {'=', copy, 0, GL_COLOR},
                                                                     {'C', draw, colors, ubyte},
                                                                     {'c', read, colors, ubyte},
                                                                     {'Z', draw, GL_DEPTH_COMPONENT, ubyte},
                                                                     {'z', read, GL_DEPTH_COMPONENT, ubyte},
                                                                     {'S', draw, GL_STENCIL_INDEX, ubyte},
                                                                     {'s', read, GL_STENCIL_INDEX, ubyte}};
    std::string letters;
    for (const auto& [letter, op, format, type] : operations)
      letters += level_of(op, format, type) == render_level::engine ? letter : '.';
    return letters;
  }

  // Settling first keeps earlier stores out of the opening half, and taking the opening before the
  // end runs keeps the two halves apart. Afterwards cur_prim must be -1, whichever path was taken.
  std::pair<stores, stores> bracket(raster_op_code op, u32 format, u32 type) {
    settle();
    tka_hxr_raster_begin(gl, op, format, type);
    const stores opening = take_stores(device());
    tka_hxr_raster_end(gl, op);
    EXPECT_EQ(ci->cur_prim, -1);
    return {opening, take_stores(device())};
  }
};

TEST_F(raster, state_that_the_device_cannot_honour_leaves_an_operation_to_the_host) {
  static gl_texture texture{};
  using state = gl_context&;
  // Each row changes one piece of state and gives the letters that survive in either kind of
  // window. A depth scale of 1.009 is near enough to 1 to be kept, while 0.989 sends both depth
  // operations to the host. A NaN counts as a change in the scales and biases but not in the zoom.
  // A zoom of 1.02 costs a true-colour window only its copy, but an index window its draw as well.
  const struct {
    void (*change)(state);
    const char* true_color;
    const char* color_index;
  } cases[] = {
      {[](state) {}, "b=CcZzSs", "b=Cc...."},
      {[](state) { glEnable(GL_BLEND); }, ".=CcZzSs", ".=.c...."},
      {[](state) { glEnable(GL_BLEND), glBlendEquation(GL_MAX); }, ".=.c.z.s", ".=.c...."},
      {[](state s) { s.fog_enabled = 1; }, "b=CcZzSs", "...c...."},
      {[](state s) { s.tex_active[0] = &texture; }, "...c.z.s", "...c...."},
      {[](state s) { s.render_mode = GL_SELECT; }, "...c.z.s", "...c...."},
      {[](state s) { s.index_shift = 1; }, "b=CcZz..", "b=......"},
      {[](state s) { s.index_offset = 1; }, "b=CcZz..", "b=......"},
      {[](state s) { s.map_stencil = 1; }, "b=CcZz..", "b=Cc...."},
      {[](state s) { s.map_color = 1; }, "b.CcZzSs", "b......."},
      {[](state s) { s.pixel_sw_enable = 1; }, "b.CcZzSs", "b......."},
      {[](state s) { s.pixel_transfer_flags = 0x10001fff; }, "b=CcZ.Ss", "b=Cc...."},
      {[](state s) { s.pixel_transfer_flags = 0x2000; }, "b=..ZzSs", "b=Cc...."},
      {[](state s) { s.depth_scale = 1.009F, s.depth_bias = -0.009F; }, "b=CcZzSs", "b=Cc...."},
      {[](state s) { s.depth_scale = 0.989F; }, "b=Cc..Ss", "b=Cc...."},
      {[](state s) { s.depth_bias = NAN; }, "b=Cc..Ss", "b=Cc...."},
      {[](state s) { s.pixel_scale[3] = NAN; }, "b.CcZzSs", "b.Cc...."},
      {[](state s) { s.pixel_bias[2] = 0.011F; }, "b.CcZzSs", "b.Cc...."},
      {[](state s) { s.pixel_zoom[0] = 0.99F, s.pixel_zoom[1] = 1.01F; }, "b=CcZzSs", "b=Cc...."},
      {[](state s) { s.pixel_zoom[0] = NAN; }, "b=CcZzSs", "b=Cc...."},
      {[](state s) { s.pixel_zoom[1] = 1.02F; }, "b.CcZzSs", "b..c...."},
  };
  for (usize row = 0; const auto& c : cases) {
    for (const bool rgba : {true, false}) {
      // A new start for each kind of window keeps one row's change from reaching the next.
      start(rgba ? rig_options{} : index_window);
      c.change(*gl);
      EXPECT_EQ(kept(), rgba ? c.true_color : c.color_index) << "row " << row;
      // The texture belongs to this test and not to the context, so its pointer is taken out
      // before the context is replaced or destroyed.
      gl->tex_active[0] = nullptr;
    }
    ++row;
  }
}

TEST_F(raster, so_do_formats_and_types_that_it_cannot_convert) {
  // Draw and read are judged separately for the same pair: GL_LUMINANCE with GL_SHORT can be drawn
  // but not read, and GL_DEPTH_COMPONENT with GL_UNSIGNED_INT read but not drawn. The transfer
  // flags matter too, as 0x2000 stops that luminance draw while 0x10001fff does not.
  const struct {
    u32 format, type;
    bool drawn, read;
    u32 transfers = 0;
  } cases[] = {
      {GL_ALPHA, ubyte, false, true},
      {GL_COLOR_INDEX, ubyte, false, false},
      {GL_LUMINANCE, GL_SHORT, true, false},
      {GL_LUMINANCE, GL_SHORT, true, false, 0x10001fff},
      {GL_LUMINANCE, GL_SHORT, false, false, 0x2000},
      {GL_RGB, GL_SHORT, false, false},
      {GL_RGBA, GL_FLOAT, false, false},
      {GL_BGRA, ubyte, true, true},
      {GL_STENCIL_INDEX, GL_FLOAT, false, true},
      {GL_STENCIL_INDEX, GL_SHORT, false, false},
      {GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false, true},
      {GL_DEPTH_COMPONENT, GL_INT, false, false},
  };
  for (const auto& c : cases) {
    gl->pixel_transfer_flags = c.transfers;
    EXPECT_EQ(level_of(draw, c.format, c.type) == render_level::engine, c.drawn)
        << c.format << " " << c.type << " " << c.transfers;
    EXPECT_EQ(level_of(read, c.format, c.type) == render_level::engine, c.read)
        << c.format << " " << c.type << " " << c.transfers;
  }
  // Without the flags, the host level below can come only from the types. The same bitmap with
  // type 0 stays with the engine.
  gl->pixel_transfer_flags = 0;
  EXPECT_EQ(level_of(bitmap, 0, 0x8367), render_level::host);
  EXPECT_EQ(level_of(copy, 0, GL_DEPTH), render_level::host);
  EXPECT_EQ(level_of(copy, 0, GL_STENCIL), render_level::host);
}

TEST_F(raster, the_device_path_loads_its_registers_and_puts_them_back) {
  const register_images& images = ci->shadow_regs;
  // FBCMP is written twice, first with its image and then with 0x8000. The images are read when
  // the lambda is called, so a later change of GL state shows in the expected values.
  const auto loads = [&](u32 ppc) {
    return stores{
        reserve(6),      {FBC, images.fbc},         {PPC, ppc}, {ROP, images.raster_op}, {FBCMP, images.fbcmp},
        {FBCMP, 0x8000}, {ALPHA, images.alpha_test}};
  };
  // ROP and ALPHA were loaded with their own images, so only the three registers that may differ
  // from theirs are put back.
  const auto restores = [&] { return stores{reserve(3), {FBC, images.fbc}, {FBCMP, images.fbcmp}, {PPC, images.ppc}}; };

  EXPECT_EQ(bracket(bitmap, 0, 0), std::pair(loads(0x41804), restores()));
  EXPECT_EQ(bracket(read, GL_DEPTH_COMPONENT, ubyte),
            std::pair(stores{reserve(1), {FBC, 0xd000}}, stores{reserve(1), {FBC, images.fbc}}));
  glEnable(GL_ALPHA_TEST);
  // The copy selects its source through FBC in a reservation of its own, before the common loads
  // write FBC again.
  EXPECT_EQ(bracket(copy, 0, GL_COLOR), std::pair(stores{reserve(1), {FBC, 0x9000}} + loads(0x41808), restores()));
  glEnable(GL_BLEND), glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE);
  gl->alt_alpha = 2;
  // The bracket runs in a statement of its own because the order in which EXPECT_EQ evaluates its
  // arguments is unspecified; this way the images are read after it. The alt_alpha of 2 goes out
  // as 0xff in the top byte of CONST_COLOR, ahead of the loads.
  const auto sent = bracket(draw, GL_RGB, ubyte);
  EXPECT_EQ(sent, std::pair(stores{reserve(1), {CONST_COLOR, 0xff000000}} + loads(0x4180c), restores()));
}

TEST_F(raster, the_host_path_opens_the_planes_that_the_host_will_write) {
  const register_images& images = ci->shadow_regs;
  // Every draw for the host opens with these two reservations. Stencil and depth draws then add
  // stores for their own planes and close with the four restores, while a colour draw adds nothing
  // and closes without a store.
  const stores common{reserve(1), {PPC, 6}, reserve(1), {FBC, 0xb000}};
  const stores restores{
      reserve(4), {FBC, images.fbc}, {FBCMP, images.fbcmp}, {STCNTL, images.stcntl}, {PPC, images.ppc}};

  EXPECT_EQ(
      bracket(draw, GL_STENCIL_INDEX, GL_FLOAT),
      std::pair(common + stores{reserve(4), {FBC, 0x80000600}, {PPC, 2}, {FBCMP, 0x80808080}, {STCNTL, 0x33300000}},
                restores));
  EXPECT_EQ(
      bracket(draw, GL_DEPTH_COMPONENT, GL_FLOAT),
      std::pair(common + stores{reserve(3), {FBC, images.fbc | 0x80000900}, {STCNTL, 0x11100000}, {PPC, 2}}, restores));
  EXPECT_EQ(bracket(draw, GL_RGB, GL_FLOAT), std::pair(common, stores{}));

  glReadBuffer(GL_FRONT);
  // The stores themselves are not compared here, only that the registers match their images once
  // the read has ended.
  bracket(read, GL_RGB, GL_FLOAT);
  expect_images_restored();
}

// A depth copy is the host's too, and reads its colours through the same callback.
TEST_F(raster, a_colour_or_depth_copy_by_the_host_takes_its_callback_away_whatever_came_before) {
  // A zoom of 2 is enough to take the colour copy away from the engine.
  glPixelZoom(2, 2);
  glReadBuffer(GL_FRONT);
  for (const u32 kind : {GL_COLOR, GL_DEPTH}) {
    // A stencil copy goes first in each round, so anything it left behind would show in the copy
    // that follows.
    level_of(copy, 0, GL_STENCIL);
    tka_hxr_raster_begin(gl, copy, 0, kind);
    // Drops what the begin sent, so that the one FBC write found below must come from the
    // callback.
    forget_all();
    ASSERT_NE(gl->pixels.select_read_buffer, nullptr) << kind;
    gl->pixels.select_read_buffer(gl);
    EXPECT_EQ(take_writes(device()), (stores{{FBC, 0x7000}})) << kind;
    tka_hxr_raster_end(gl, copy);
    EXPECT_EQ(gl->pixels.select_read_buffer, nullptr) << kind;
  }
}

TEST_F(raster, holds_both_windows_and_keeps_traps_off) {
  // This window starts at x 500, clear of the default one, which ends before x 357. It is the one
  // to read from, so the copy has two windows to lock.
  host_window source(*host, {.box = {500, 57, 64, 64}});
  ASSERT_EQ(gl->make_current(*window, &source), GL_NO_ERROR);
  // Turns a trap on, so that the begin has something to mask and the end something to put back.
  fpsetmask(FE_DIVBYZERO);
  tka_hxr_raster_begin(gl, copy, 0, GL_COLOR);
  EXPECT_EQ(fegetexcept(), 0);
  EXPECT_TRUE(window->system.locked() && source.system.locked());
  tka_hxr_raster_end(gl, copy);
  // fpsetmask returns the mask it replaces, so this line checks the restored trap and turns it off
  // again.
  EXPECT_EQ(fpsetmask(0), u32{FE_DIVBYZERO});
  EXPECT_FALSE(window->system.locked() || source.system.locked());
  // The context still refers to the local window, so it has to go before that window leaves scope.
  context.reset();
}

TEST_F(raster, makes_the_planes_that_an_operation_needs) {
  start({.window = {.depth_bits = 0, .stencil_bits = 0}});
  // A depth read makes the depth plane alone. The stencil copy after it makes its plane although
  // the copy itself is left to the host.
  level_of(read, GL_DEPTH_COMPONENT, GL_SHORT);
  EXPECT_TRUE(window->depth_buffer.present() && !window->stencil_buffer.present());
  level_of(copy, 0, GL_STENCIL);
  EXPECT_TRUE(window->stencil_buffer.present());
}

// The type is looked at last, so what the format needs has been made and selected by then.
TEST_F(raster, a_packed_type_goes_to_the_host_after_the_set_up_for_its_format) {
  start({.window = {.depth_bits = 0, .stencil_bits = 0}});
  settle();
  tka_hxr_raster_begin(gl, read, GL_DEPTH_COMPONENT, 0x8035);
  EXPECT_EQ(gl->pixel_render_level, render_level::host);
  EXPECT_TRUE(window->depth_buffer.present());
  EXPECT_TRUE(window->system.locked());
  const stores opening = take_writes(device());
  // Reading the front of an empty list would be undefined, so the test stops here if nothing was
  // written. The value expected there is the one that a depth read by the engine selects.
  ASSERT_FALSE(opening.empty());
  EXPECT_EQ(opening.front(), (bus_event{FBC, 0xd000}));
  tka_hxr_raster_end(gl, read);
}

TEST_F(raster, a_pixmap_to_read_gets_no_read_buffer_and_no_callback) {
  host_window pixmap(*host, {.pixmap = true});
  ASSERT_EQ(gl->make_current(*window, &pixmap), GL_NO_ERROR);
  for (const auto& [op, type] : {std::pair(read, ubyte), {copy, GL_COLOR}}) {
    settle();
    tka_hxr_raster_begin(gl, op, GL_RGB, type);
    // Only the selection for the host's own rasterizer, after PPC.
    EXPECT_EQ(take_stores(device()), (stores{reserve(1), {PPC, 6}, reserve(1), {FBC, 0xb000}})) << static_cast<int>(op);
    EXPECT_EQ(gl->pixels.select_read_buffer, nullptr);
    tka_hxr_raster_end(gl, op);
  }
  context.reset();
}

TEST_F(raster, pixmaps_are_the_hosts) {
  host_window pixmap(*host, {.pixmap = true});
  ASSERT_EQ(gl->make_current(*window, &pixmap), GL_NO_ERROR);
  // With a pixmap only as the source, the bitmap and the draws stay with the engine, and the copy
  // and the reads go to the host.
  EXPECT_EQ(kept(), "b.C.Z.S.");

  gl->make_current(pixmap);
  take_faults();  // the stand-in cannot draw one
  forget_all();
  // Once the pixmap is the target as well, the host gets everything, and choosing so must not
  // touch the device at all.
  EXPECT_EQ(kept(), "........");
  EXPECT_THAT(take_accesses(device()), IsEmpty());
  context.reset();
}

}  // namespace
}  // namespace hxr::test
