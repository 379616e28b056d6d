/*
 * Drives compressed geometry through its begin, draw and end entries and checks the bytes and
 * registers they leave on the device. Begin either refuses, leaving no draw entry and no lock, or
 * takes the lock, sends the current attributes and picks a draw entry of one or two passes. Draw
 * sends the bytes of the stream, and end closes it, restores the primitive code and gives the lock
 * back. The last tests check by themselves how a normal is reduced to the short code used among
 * those attributes.
 */
#include "primitive/compressed.h"

#include <cmath>
#include <limits>

#include "primitive/cg_normal.h"
#include "tests/primitive/slots.h"

namespace hxr::test {
namespace {

using testing::IsEmpty;

constexpr u32 CG_PORT = 0x1000510;

// The port takes a stream of bytes, so the highest byte of the word must come first in memory:
// 0x1848004d40821701 arrives as 0x18, 0x48, 0x00 and so on.
bus_event command(u64 word) { return sized(CG_PORT, big_endian(word)); }

struct compressed : slot_test {
  void cg_begin(u32 prim_class, u32 flags = 0, u32 kind = 0x860a) {
    gl->dp_procs.cg_begin(gl, kind, prim_class, flags, 0, nullptr, nullptr);
  }
  void cg_end() { gl->dp_procs.cg_end(gl); }

  // Sets the current normal directly, so that values reach the quantizer just as given, be they
  // too long, infinite or not numbers.
  quantized_normal quantize(f32 x, f32 y, f32 z) {
    gl->current_normal[0] = x, gl->current_normal[1] = y, gl->current_normal[2] = z;
    return quantizeCurrentNormal(gl);
  }
};

TEST_F(compressed, a_stream_is_framed_by_the_current_attributes_and_an_end) {
  glColor4f(1, 0.5F, 0, 2), glNormal3f(0, 0, -1);
  settle();
  cg_begin(4);
  stores sent = take_stores(device());
  // This is the first begin on the device, so the unit is switched on before anything else. A
  // later begin would not open with that store.
  EXPECT_EQ(stores(sent.begin(), sent.begin() + 3), (stores{reserve(2), {0x1000260, 0xc}, {0x1000555, 23}}));
  EXPECT_EQ(stores(sent.end() - 15, sent.end()), (stores{pair(0x10006a0, 0, 0x1c001b),
                                                         pair(0x10006a2, 0, 0),
                                                         pair(0x10006a4, 0, 0),
                                                         pair(0x10006a6, 0, 0),
                                                         pair(0x10006a8, 0, 0),
                                                         pair(0x10006aa, 0, 0),
                                                         pair(0x10006ac, 0, 0x2000),
                                                         pair(0x10006ae, 0, 0),
                                                         reserve(1),
                                                         {PRIM_CODE, 0x15f56},
                                                         reserve(2),
                                                         command(0x1848004d40821701),
                                                         command(0x7f9fc00ff0178000),
                                                         reserve(1),
                                                         command(0x1511820b4007a000)}));
  // The lock stays held after begin and is given back by end, so draw runs under it. A begin that
  // succeeds must therefore be matched by an end.
  EXPECT_TRUE(window->system.locked());

  forget_all();
  const u8 stream[] = {1, 2, 3, 4};
  gl->dp_procs.cg_draw(gl, sizeof stream, stream);
  cg_end();
  // End adds eight bytes of its own behind the four of the stream. The primitive code then returns
  // from 0x15f56 to 0x15756, so that ordinary drawing finds its winding again.
  EXPECT_EQ(take_cg_bytes(device()), (std::vector<u8>{1, 2, 3, 4, 0x01, 0xf8, 0, 0, 0, 0, 0x13, 0x80}));
  EXPECT_EQ(values_at(take_writes(device()), PRIM_CODE), words(0x15756));
}

// For class 4, flag 1 saves eight bytes and flag 2 saves sixteen: 24 becomes 16 or 8. Classes 1
// and 3 send 16 without flags, and class 2 with flag 2 sends nothing.
TEST_F(compressed, the_class_and_the_flags_say_which_attributes_are_sent) {
  for (const auto& [prim_class, flags, bytes] :
       {std::array<u32, 3>{4, 0, 24}, {4, 1, 16}, {4, 2, 8}, {1, 0, 16}, {2, 2, 0}, {3, 0, 16}}) {
    // Drops the bytes that the end of the previous round added, which would otherwise be counted
    // here.
    forget_all();
    cg_begin(prim_class, flags);
    EXPECT_EQ(take_cg_bytes(device()).size(), bytes) << prim_class << ", " << flags;
    cg_end();
  }
}

TEST_F(compressed, the_unit_is_switched_on_once_for_each_device) {
  // The second round runs on a fresh device, since the loop calls start between rounds. Two begins
  // on one device must give a single switching store, and a new device must get its own.
  for (int devices = 0; devices < 2; ++devices, start()) {
    settle();
    for (int begins = 0; begins < 2; ++begins) cg_begin(1), cg_end();
    EXPECT_EQ(values_at(take_writes(device()), 0x1000260), words(0xc));
  }
}

TEST_F(compressed, the_next_ordinary_primitive_gets_its_own_matrix_back) {
  settle();
  // A matrix given to begin is loaded as packet 80 in place of the current one. The next ordinary
  // primitive has to send packet 80 again, or it would be drawn with the matrix of the stream.
  gl->dp_procs.cg_begin(gl, 0x860a, 4, 0, 0, standin::identity_matrix.data(), nullptr), cg_end();
  EXPECT_EQ(ids_of(take_packets(device())), words(80));
  bracket(call_kind::immediate, GL_POINTS);
  EXPECT_EQ(ids_of(take_packets(device())), words(80));
}

TEST_F(compressed, refusals_need_no_pending_work_and_leave_the_lock_balanced) {
  // The refused begin is tried after a first one has flushed pending state, so that any write seen
  // is its own. The end that follows must not release a lock that was not taken.
  const auto expect_refusal = [&](u32 prim_class, u32 kind) {
    cg_begin(prim_class, 0, kind), cg_end();  // does what is pending
    forget_all();
    cg_begin(prim_class, 0, kind);
    EXPECT_EQ(gl->dp_procs.cg_draw, nullptr);
    EXPECT_FALSE(window->system.locked());
    cg_end();
    EXPECT_FALSE(window->system.locked());
    EXPECT_THAT(take_writes(device()), IsEmpty());
  };
  // Three reasons to refuse are tried: a kind other than 0x860a, lines wider than one, and a
  // current texture on a textured class.
  expect_refusal(4, 0x860b);
  glLineWidth(3);
  expect_refusal(2, 0x860a);

  // The host need not end what was refused.
  cg_begin(2);
  // The line width is still 3, so the begin before this one was refused. This one must set the
  // draw entry anew, not leave it null.
  cg_begin(4);
  EXPECT_EQ(gl->dp_procs.cg_draw, tka_hxr_cg_draw);
  cg_end();

  gl_texture texture{};
  ci->polygons().class_flags |= class_flag::textured;
  ci->cur_texobj = &texture;
  expect_refusal(1, 0x860a);
  // The texture is a local of this test, so the context must not keep its address once the test
  // returns.
  ci->cur_texobj = nullptr;
}

TEST_F(compressed, both_faces_are_drawn_in_the_winding_of_the_stream) {
  // Polygon modes that differ between the faces call for two passes. The primitive code must come
  // out the same after them: 0x15756 here, which differs from the ordinary clockwise code in bit
  // 0x800 alone.
  glFrontFace(GL_CW), glPolygonMode(GL_BACK, GL_LINE);
  const u8 stream[8] = {};
  cg_begin(4);
  gl->dp_procs.cg_draw(gl, sizeof stream, stream);
  EXPECT_EQ(device().value_of(reg::prim_code), 0x15756U);
  cg_end();
  EXPECT_EQ(device().value_of(reg::prim_code), 0x15f56U);
}

// Culling back faces leaves triangles one face to draw, but it is no reason for points or lines to skip the pass of
// each face.
TEST_F(compressed, only_triangles_with_their_back_faces_culled_take_one_pass_when_the_faces_differ) {
  const struct {
    u32 prim_class;
    bool cull;
    u32 culled;
    decltype(&tka_hxr_cg_draw) draw;
  } cases[] = {
      {4, false, GL_BACK, tka_hxr_cg_draw_2pass}, {4, true, GL_BACK, tka_hxr_cg_draw},
      {4, true, GL_FRONT, tka_hxr_cg_draw_2pass}, {1, true, GL_BACK, tka_hxr_cg_draw_2pass},
      {2, true, GL_BACK, tka_hxr_cg_draw_2pass},  {2, false, GL_BACK, tka_hxr_cg_draw_2pass},
  };
  glPolygonMode(GL_BACK, GL_LINE);
  for (const auto& c : cases) {
    (c.cull ? glEnable : glDisable)(GL_CULL_FACE), glCullFace(c.culled);
    cg_begin(c.prim_class);
    EXPECT_EQ(gl->dp_procs.cg_draw, c.draw)
        << "class " << c.prim_class << (c.cull ? ", culled " : ", no culling ") << c.culled;
    cg_end();
  }
  // With both faces filled again there is nothing to tell them apart, and one pass serves for
  // points as well.
  glPolygonMode(GL_BACK, GL_FILL);
  cg_begin(1);
  EXPECT_EQ(gl->dp_procs.cg_draw, tka_hxr_cg_draw) << "faces alike";
  cg_end();
}

TEST_F(compressed, points_are_drawn_although_both_faces_are_culled) {
  glPolygonMode(GL_BACK, GL_LINE), glEnable(GL_CULL_FACE), glCullFace(GL_FRONT_AND_BACK);
  const u8 stream[8] = {};
  // Flags 3 suppress the attributes, so the count below is that of the stream alone. Eight bytes
  // mean that the points went out exactly once, neither dropped by culling nor repeated for a
  // second face.
  cg_begin(1, 3);
  gl->dp_procs.cg_draw(gl, sizeof stream, stream);
  EXPECT_EQ(take_cg_bytes(device()).size(), sizeof stream);
  cg_end();
}

TEST_F(compressed, a_blend_with_the_constant_alpha_finds_it_loaded) {
  glEnable(GL_BLEND), glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE), glBlendColor(0, 0, 0, 0.25F);
  cg_begin(4);
  // The constant alpha sits in the top byte: 0.25 * 255 is 63.75, cut to 63.
  EXPECT_EQ(device().value_of(reg::fg_color) >> 24, 63U);
  cg_end();
}

TEST_F(compressed, the_version_tells_whether_the_device_decompresses) {
  EXPECT_STREQ(gl->dp_procs.cg_get_version(gl), "1.0.1");
  start({.board = {.hw_caps = 0x10000000}});
  // Without the unit the answer is a single space: neither null nor an empty string.
  EXPECT_STREQ(gl->dp_procs.cg_get_version(gl), " ");
}

TEST_F(compressed, axes_and_diagonals_have_codes_of_their_own) {
  // The last three rows are not unit normals. Equal components give the diagonal's code even at 9,
  // 9, 9, while infinities and NaN must still end in a fixed code instead of an index taken from
  // their value.
  constexpr f32 d = 0.57735027F, huge = std::numeric_limits<f32>::infinity();
  const struct {
    f32 x, y, z;
    quantized_normal code;
  } cases[] = {{1, 0, 0, {6, 0, 0, 0}},       {-1, 0, 0, {6, 2, 0, 0}},         {0, 1, 0, {6, 4, 0, 0}},
               {0, -1, 0, {6, 6, 0, 0}},      {0, 0, 1, {7, 0, 0, 0}},          {0, 0, -1, {7, 2, 0, 0}},
               {d, d, d, {6, 1, 0, 0}},       {-d, d, -d, {7, 3, 0, 0}},        {9, 9, 9, {6, 1, 0, 0}},
               {NAN, NAN, NAN, {0, 0, 0, 0}}, {huge, huge, huge, {0, 0, 0, 63}}};
  for (const auto& c : cases) EXPECT_EQ(quantize(c.x, c.y, c.z), c.code) << c.x << ", " << c.y << ", " << c.z;
}

// The table and the search once more, with the library's trigonometry.
TEST_F(compressed, a_normal_takes_the_nearest_direction_of_two_rows) {
  // The patch spans the angle whose sine is 1 / sqrt(3), about 35.26 degrees, in 64 steps each
  // way. Components are cut down to multiples of 1 / 16384, for the grid and the tested normals
  // alike, because the unrounded values could pick another neighbor.
  const f64 patch = std::asin(1 / std::sqrt(3.0));
  const auto direction = [patch](u32 u, u32 v) {
    const f64 psi = patch * v / 64, theta = std::asin(std::tan(patch * (64 - u) / 64));
    const auto cut = [](f64 component) { return std::floor(component * 16384) / 16384; };
    return std::array{cut(std::cos(theta) * std::cos(psi)), cut(std::sin(psi)), cut(std::sin(theta) * std::cos(psi))};
  };

  for (u32 v = 0; v < 62; ++v) {
    // These bounds stay clear of the borders of the patch. At u = 0 the first and third components
    // are equal and at u + v = 64 the second and third are, so the sextant would be a matter of
    // ties.
    for (u32 u = 1; u + v < 62; ++u) {
      const auto [a, b, c] = direction(u, v);
      // Guesses the row from the smallest component, with only eight bits of it. For v = 1 the
      // component is about 0.0096, cut to 2 / 256, which gives 0.81 and rounds to row 1; rows 0
      // and 1 are then searched.
      const auto estimate = static_cast<u32>(std::lround(64 * std::asin(std::floor(b * 256) / 256) / patch));
      quantized_normal expected{.sextant = 5, .octant = 2, .u = 0, .v = 0};
      f64 best = -1;
      for (u32 row = estimate == 0 ? 0 : estimate - 1; row <= estimate; ++row) {
        for (u32 column = 0; row + column <= 64; ++column) {
          const auto n = direction(column, row);
          // Strictly greater, so of equally near directions the first one found wins, in the lower
          // row and then the lower column.
          if (const f64 dot = a * n[0] + b * n[1] + c * n[2]; dot > best)
            best = dot, expected.u = column, expected.v = row;
        }
      }
      // The smallest component in x and the largest in z.
      ASSERT_EQ(quantize(static_cast<f32>(b), static_cast<f32>(-c), static_cast<f32>(a)), expected) << u << ", " << v;
    }
  }
}

}  // namespace
}  // namespace hxr::test
