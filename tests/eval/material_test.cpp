/*
 * Checks how materials reach the device: colours and shininess as packets, 96 and 98 for the front
 * face and 97 and 99 for the back, and the front diffuse alpha in the top byte of a register.
 * Outside a primitive the packets wait for a flush, while inside glBegin they go out at once. The
 * constant blend alpha uses the same register, so several tests set one against the other.
 */
#include <cmath>
#include <cstring>
#include <functional>

#include "eval/lighting.h"
#include "tests/eval/evaluation.h"

namespace hxr::test {
namespace {

// Fixed-point 1, 0.5, 0.2 and 0.8. The last two are GL's default ambient and diffuse, with low
// digits that come from rounding the product to a 32-bit float.
constexpr u32 one = 0x3fff0000, half = 0x1fff8000, dim = 0x0ccc99a0, bright = 0x33326680;
constexpr u32 fg_color = 0x1000082;

struct material : evaluation_test {
  u32 alpha_register() { return reg_at(fg_color) >> 24; }

  void light_translucent(f32 front_alpha) {
    glEnable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, floats(1, 1, 1, front_alpha));
  }
};

TEST_F(material, each_face_is_sent_with_its_own_colours_and_term) {
  glMaterialfv(GL_FRONT, GL_DIFFUSE, floats(0.5F, 1.5F, -1, 1));
  glMaterialfv(GL_FRONT, GL_EMISSION, floats(1, 0, 0));
  glMaterialfv(GL_BACK, GL_SPECULAR, floats(0, 0.5F, 0));
  glMaterialf(GL_BACK, GL_SHININESS, 64);
  EXPECT_EQ(deferred_packets(), (packets{{96, {one, 0, 0, dim, dim, dim, half, one, 0, 0, 0, 0}},
                                         {98, words(0.2F, 0.2F, 0.2F, 0)},
                                         {97, {0, 0, 0, dim, dim, dim, bright, bright, bright, 0, half, 0}},
                                         {99, words(1.0F, 1.0F, 1.0F, 0x80070000)}}));
}

TEST_F(material, integers_span_the_colours_and_may_lie_anywhere) {
  const s32 values[] = {0x7fffffff, 0x3fffffff, -5, 0x7fffffff};
  // The aligned array makes unaligned + 1 certain to be misaligned. Colours map the integer range
  // to 1, so 0x3fffffff becomes half and -5 clamps to 0, while shininess is taken as it stands.
  alignas(s32) u8 unaligned[sizeof values + 1];
  std::memcpy(unaligned + 1, values, sizeof values);
  tka_hxr_eval_materialiv(gl, GL_FRONT, GL_AMBIENT_AND_DIFFUSE, reinterpret_cast<const s32*>(unaligned + 1));
  tka_hxr_eval_materiali(gl, GL_FRONT, GL_SHININESS, 1);
  EXPECT_EQ(deferred_packets(),
            (packets{{96, {0, 0, 0, one, half, 0, one, half, 0, 0, 0, 0}}, {98, words(0.2F, 0.2F, 0.2F, 0x80010000)}}));
  EXPECT_EQ(alpha_register(), 255U);
}

TEST_F(material, inside_a_primitive_it_is_sent_at_once) {
  glBegin(GL_TRIANGLES);
  forget_all();
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, floats(1, 1, 1));
  EXPECT_EQ(ids_of(take_packets(device())), words(96, 98, 97, 99));
  glEnd();
  EXPECT_EQ(deferred_packets(), packets{});
}

TEST_F(material, a_colour_index_window_takes_indexes_and_no_colours) {
  restart(color_index);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, floats(1, 1, 1));
  EXPECT_EQ(deferred_packets(), packets{});
  glMaterialfv(GL_FRONT, GL_COLOR_INDEXES, floats(2, 5, 9.5F));
  glMaterialfv(GL_BACK, GL_COLOR_INDEXES, floats(3, 2, 3));
  tka_hxr_eval_attr_changed(gl);
  EXPECT_EQ(parameter(96), words(0, 0, 0, 0, 0, 0, one, 0, 0, 0, one, 0));
  // After a leading 0, each face sends its ambient index and the distances from it to diffuse and
  // specular, in units of 0x400000. The front gives 2, 5 - 2 = 3 and 7, the half being dropped;
  // the back gives 3, -1 and 0.
  EXPECT_EQ(parameter(121), words(0, 0x800000, 0xc00000, 0x1c00000, 0xc00000, 0xffc00000, 0));

  const s32 whole[] = {2, 5, 9};  // not scaled, as integer colours are
  tka_hxr_eval_materialiv(gl, GL_BACK, GL_COLOR_INDEXES, whole);
  tka_hxr_eval_attr_changed(gl);
  EXPECT_EQ(parameter(121), words(0, 0x800000, 0xc00000, 0x1c00000, 0x800000, 0xc00000, 0x1c00000));
}

TEST_F(material, the_alpha_is_clamped) {
  // The product with 255 is truncated, not rounded: 0.5 gives 127.5 and so 127. Not-a-number
  // counts as 0.
  for (const auto& [alpha, byte] : {std::pair(1.5F, 255U), {0.5F, 127U}, {-1.0F, 0U}, {not_a_number, 0U}}) {
    glMaterialfv(GL_FRONT, GL_DIFFUSE, floats(1, 1, 1, alpha));
    draw_nothing(GL_TRIANGLES);
    EXPECT_EQ(reg_at(fg_color), byte << 24) << alpha;
  }
}

TEST_F(material, a_lit_primitive_finds_the_front_alpha_whatever_came_before) {
  light_translucent(0.5F);
  const u8 bits[4] = {0x80};
  // These run in order on the same context, and state such as flat shading and the GL_ONE blend
  // factor stays for those that follow. After each, a lit primitive must find 0.5 * 255 = 127
  // again, not the back's alpha or one left by other drawing.
  const std::function<void()> intruders[] = {
      [] { glMaterialfv(GL_BACK, GL_DIFFUSE, floats(1, 1, 1, 0.25F)); },
      [&] {
        glDisable(GL_BLEND);
        glBitmap(1, 1, 0, 0, 0, 0, bits);
        draw_nothing(GL_TRIANGLES);
        glEnable(GL_BLEND);
      },
      [] { glClear(GL_COLOR_BUFFER_BIT); },
      [] {
        glLineWidth(3);
        glShadeModel(GL_FLAT);
        glDisable(GL_LIGHTING);
        glBegin(GL_LINES);
        glColor4f(1, 1, 1, 0.75F);
        glVertex2f(0, 0);
        glVertex2f(0.5F, 0);
        glEnd();
        draw_nothing(GL_TRIANGLES);
        glEnable(GL_LIGHTING);
      },
      [] {
        glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE);
        draw_nothing(GL_TRIANGLES);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      },
  };
  for (const auto& intrude : intruders) {
    intrude();
    draw_nothing(GL_TRIANGLES);
    EXPECT_EQ(alpha_register(), 127U) << &intrude - intruders;
  }
}

TEST_F(material, one_sent_inside_a_primitive_leaves_a_constant_alpha_blend_its_alpha) {
  light_translucent(0.5F);
  glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE);
  glBlendColor(0, 0, 0, 0.75F);
  glBegin(GL_TRIANGLES);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, floats(1, 1, 1, 0.25F));
  // The new material alpha must not displace the constant one, 0.75 * 255 = 191, while the blend
  // still uses it. It shows up as 63 once the blend function asks for source alpha.
  EXPECT_EQ(alpha_register(), 191U);
  glEnd();

  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  draw_nothing(GL_TRIANGLES);
  EXPECT_EQ(alpha_register(), 63U);
}

TEST_F(material, colour_material_words) {
  glEnable(GL_COLOR_MATERIAL);
  const u32 cases[][3] = {{GL_FRONT, GL_AMBIENT_AND_DIFFUSE, 0x1000},
                          {GL_BACK, GL_EMISSION, 0x8000},
                          {GL_FRONT_AND_BACK, GL_AMBIENT, 0xd000},
                          {GL_BACK, GL_DIFFUSE, 0xa000},
                          {GL_FRONT, GL_SPECULAR, 0x7000}};
  for (const auto& [face, mode, word] : cases) {
    glColorMaterial(face, mode);
    EXPECT_EQ(parameter(100), words(word));
  }
  glDisable(GL_COLOR_MATERIAL);
  EXPECT_EQ(parameter(100), words(0));
}

TEST_F(material, the_current_colour_overrides_only_the_face_that_follows_it) {
  glColor4f(0.25F, 0.5F, 0.75F, 0.5F);
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  settle();

  tka_hxr_eval_materialfv(gl, GL_FRONT_AND_BACK, GL_DIFFUSE, floats(1, 0, 0, 1));
  // The front diffuse follows the current colour, so red, green and blue stay and no front packet
  // is sent. The alpha does change to the material's 1, and has to return to 0.5 when colour
  // material is turned off.
  EXPECT_EQ(device().current_vertex().color, (std::array{0.25F, 0.5F, 0.75F, 1.0F}));
  EXPECT_EQ(ids_of(deferred_packets()), words(97, 99));
  EXPECT_EQ(parameter(97), words(0, 0, 0, dim, dim, dim, one, 0, 0, 0, 0, 0));

  gl->color_material_enabled = 0;
  tka_hxr_eval_color_material(gl);
  EXPECT_EQ(device().current_vertex().color[3], 0.5F);
  EXPECT_FALSE(ci->color_overwritten);
}

TEST_F(material, floating_point_lighting_loads_the_start_of_the_first_row_that_is_shiny_enough) {
  restart({.environment = {"HXR_FP_LIGHTING"}});
  // Pairs a shininess with the power of the table row it should select: 10 moves up to 10.4579,
  // 8.943 matches its row exactly, and infinity stops at the last row. Zero and not-a-number take
  // power 0.
  for (const auto& [shininess, power] : {std::pair(0.0F, 0.0),
                                         {not_a_number, 0.0},
                                         {10.0F, 10.4579},
                                         {8.943F, 8.943},
                                         {127.5F, 127.896},
                                         {infinity, 127.896}}) {
    gl->host_material[1].shininess = shininess;
    tka_hxr_eval_materialf(gl, GL_BACK, GL_SHININESS, shininess);
    const packets sent = deferred_packets();
    ASSERT_EQ(ids_of(sent), words(97, 99, 95, 95));
    ASSERT_EQ(sent[2].words.size(), 17U);
    EXPECT_EQ(sent[2].words[0], 0U);
    // Word 0 is the offset, so word 16 is entry 15, or (15 / 127) ^ power. At 127.896 this
    // underflows to 0, and so does the tolerance, so the word must then be exactly zero.
    const auto last = static_cast<f32>(std::pow(15.0 / 127, power));
    EXPECT_NEAR(std::bit_cast<f32>(sent[2].words[16]), last, last * 1e-4) << shininess;
    EXPECT_EQ(sent[3].words, words(128, 1.0F));
  }
}

}  // namespace
}  // namespace hxr::test
