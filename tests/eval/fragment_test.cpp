/*
 * Checks the register words made from the per-fragment state: alpha test, blend, logic operation,
 * stencil, depth, masks and clear values. Some tests write the context's fields and call one
 * evaluator, which isolates its stores and lets in values that an entry point might refuse. Others
 * go through the gl calls and read the register straight afterwards, with no begin between, so
 * they also show that the change reaches the device at once. Clear values are checked in the ci
 * fields that keep them.
 */
#include "eval/fragment.h"

#include "tests/eval/evaluation.h"

namespace hxr::test {
namespace {

using fragment = evaluation_test;

// The function's code sits above bit 16 and is 0 while the test is off, though the reference is
// still stored. The reference is multiplied by 256, cut and held to 0..255: 0.996 gives 254.98 and
// so 0xfe, and 1 gives 0xff.
TEST_F(fragment, alpha_test_word) {
  const struct {
    bool enabled;
    u32 func;
    f32 ref;
    u32 word;
  } cases[] = {
      {true, GL_GREATER, 0.5F, 0x10080}, {true, GL_LESS, 1, 0x700ff},
      {true, GL_NEVER, 0.996F, 0x400fe}, {false, GL_LESS, 0.25F, 0x40},
      {true, GL_LEQUAL, 300, 0x500ff},   {true, GL_NOTEQUAL, -1, 0x60000},
      {true, GL_GEQUAL, 0, 0x30000},     {true, GL_EQUAL, not_a_number, 0x20000},
      {true, GL_EQUAL, 0.75F, 0x200c0},  // 192, where a rounding of 0.75 x 255 would give 191
  };
  for (const auto& one : cases) {
    gl->alpha_test_enabled = one.enabled;
    gl->alpha_func = one.func;
    gl->alpha_ref = one.ref;
    tka_hxr_eval_alpha(gl);
    EXPECT_EQ(take_stores(device()), (stores{reserve(1), {0x1000086, one.word}}));
  }
}

TEST_F(fragment, blend_words) {
  const struct {
    u32 equation, source, destination;
    u32 control, ppc, flags;
  } cases[] = {
      {GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 0x1b, 0xc000, 1},
      {GL_FUNC_ADD, GL_CONSTANT_ALPHA, GL_ONE, 0x17, 0xc000, 3},
      {GL_FUNC_ADD, GL_ZERO, GL_ONE_MINUS_CONSTANT_ALPHA, 0x18, 0xc000, 3},
      {GL_MAX, GL_ONE, GL_ONE, 0x10, 0x8000, 0},
  };
  // Blending stays enabled for every row, so the zero flags of GL_MAX come from the equation
  // alone. A constant alpha factor on either side adds flag 2.
  gl->blend_enabled = 1;
  for (const auto& one : cases) {
    gl->blend_equation = one.equation;
    gl->blend_sfactor = one.source;
    gl->blend_dfactor = one.destination;
    tka_hxr_eval_blend(gl);
    EXPECT_EQ(take_writes(device()),
              (stores{{0x1000091, one.control}, {0x1000080, one.ppc}, {0x1000092, 0}, {0x1000093, 0}}));
    EXPECT_EQ(ci->blend_flags.bits(), one.flags);
    EXPECT_EQ(ci->blend_active, one.flags != 0);
  }
}

TEST_F(fragment, a_blend_by_logic_operation_ends_with_the_blend_or_its_equation) {
  glLogicOp(GL_XOR);
  glBlendEquation(GL_LOGIC_OP);
  glEnable(GL_BLEND);
  // The low digit of the enumerant appears in the two low bytes: GL_XOR is 0x1506 and gives 6, and
  // GL_COPY, 0x1503, gives the 0x838383 that returns below. The blend counts as active although
  // bit 0x4000 of the other register is clear.
  EXPECT_EQ(reg_at(0x1000096), 0x838686U);
  EXPECT_EQ(reg_at(0x1000080) & 0xc000, 0x8000U);
  EXPECT_TRUE(ci->blend_active);

  glDisable(GL_BLEND);
  EXPECT_EQ(reg_at(0x1000096), 0x838383U);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  EXPECT_EQ(reg_at(0x1000096), 0x838383U);
}

TEST_F(fragment, a_logic_operation_on_colours_takes_the_place_of_the_blend) {
  glEnable(GL_BLEND);
  glLogicOp(GL_INVERT);
  glEnable(GL_COLOR_LOGIC_OP);
  EXPECT_EQ(reg_at(0x1000096), 0x838a8aU);
  EXPECT_EQ(reg_at(0x1000080) & 0xc000, 0x8000U);
  // The blend was never disabled, so its bit 0x4000 has to come back by itself.
  glDisable(GL_COLOR_LOGIC_OP);
  EXPECT_EQ(reg_at(0x1000096), 0x838383U);
  EXPECT_EQ(reg_at(0x1000080) & 0xc000, 0xc000U);
}

TEST_F(fragment, stencil_words) {
  glStencilFunc(GL_EQUAL, 1, 0xff);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glStencilMask(0x36);
  glEnable(GL_STENCIL_TEST);
  // Drops the stores made by the calls above, so that the list below is the work of one
  // evaluation.
  forget_all();

  tka_hxr_eval_stencil_params(gl);
  // From the top, the digits of 0x1132 are the stencil-fail, depth-fail and pass operations and
  // then the function. Of the mask 0x36 only the low four bits arrive, as 6.
  const register_images& images = ci->shadow_regs;
  EXPECT_EQ(take_stores(device()), (stores{reserve(5),
                                           {0x1000095, images.fbc | 0x300},
                                           {0x1000097, images.fbcmp},
                                           {0x1000884, 1},
                                           {0x10000cf, 0x11320000},
                                           {0x10000ce, 0xf0f00000},
                                           reserve(1),
                                           {0x10008a6, 6}}));
  EXPECT_EQ(reg_at(0x1000097) & 0x83000000, 0x82000000U);

  glStencilOp(GL_INCR, GL_DECR, GL_INVERT);
  EXPECT_EQ(reg_at(0x10000cf), 0x45220000U);
  glStencilOp(GL_ZERO, GL_DECR, GL_ZERO);
  EXPECT_EQ(reg_at(0x10000cf), 0x05020000U);
  // Written into the fields directly, as glStencilOp would refuse the value. The fields hold 5 and
  // 2 beforehand, so a reset to 0 would show.
  gl->stencil_func = gl->stencil_zfail_op = 0x1234;
  tka_hxr_eval_stencil_params(gl);
  EXPECT_EQ(reg_at(0x10000cf), 0x05020000U) << "an unknown enumerant leaves its field alone";
  glDisable(GL_STENCIL_TEST);
  EXPECT_EQ(reg_at(0x10000cf), 0x11100000U);
  EXPECT_EQ(reg_at(0x1000095) & 0x300, 0x100U);
  EXPECT_EQ(reg_at(0x1000097) & 0x83000000, 0x80000000U);
}

TEST_F(fragment, depth_is_compared_and_written_only_while_the_test_is_on) {
  // With the test off, the write bits read 0x400, just as they do under glDepthMask(0), although
  // the depth mask is still on.
  const auto fields = [&] { return std::pair(reg_at(0x1000097) & 0x870000, reg_at(0x1000095) & 0x80000c00); };
  glDepthFunc(GL_LEQUAL);
  EXPECT_EQ(fields(), std::pair(0x800000U, 0x400U));
  glEnable(GL_DEPTH_TEST);
  EXPECT_EQ(fields(), std::pair(0x850000U, 0x80000800U));
  glDepthMask(0);
  EXPECT_EQ(fields(), std::pair(0x850000U, 0x80000400U));
}

TEST_F(fragment, masks_and_clear_values_go_by_the_kind_of_window) {
  const auto set_both_kinds = [] {
    glColorMask(1, 0, 1, 0);
    glClearColor(1, 0.5F, 0, 0.25F);
    glIndexMask(0x1a5);
    glClearIndex(258.9F);
  };
  // Each kind of window ignores the calls meant for the other. Red is the lowest byte, and the
  // clear colour is cut, not rounded: 0.5 x 255 is 127.5 and gives 0x7f. In an index window 258.9
  // becomes 258, whose low byte 2 fills all four bytes.
  set_both_kinds();
  EXPECT_EQ(take_writes(device()), (stores{{0x10000a4, 0xff00ff}}));
  EXPECT_EQ(ci->clear_color, 0x3f007fffU);

  restart(color_index);
  set_both_kinds();
  EXPECT_EQ(take_writes(device()), (stores{{0x10000a4, 0xa5a5a5a5}, {0x10000a5, 0xa5}}));
  EXPECT_EQ(ci->clear_color, 0x02020202U);

  window_of(gl).wid_kind = 2;
  tka_hxr_eval_index_mask(gl);
  EXPECT_EQ(reg_at(0x10000a5), 0x5U);
}

TEST_F(fragment, switches_of_one_register_write_their_words) {
  const struct {
    u32 capability, word, on, off;
  } cases[] = {
      {GL_DITHER, 0x10000c4, 3, 2},
      {GL_OCCLUSION_TEST, 0x1000240, 0xc0000, 0x80000},
  };
  for (const auto& one : cases) {
    glEnable(one.capability);
    EXPECT_EQ(values_at(take_writes(device()), one.word), words(one.on)) << one.capability;
    glDisable(one.capability);
    EXPECT_EQ(values_at(take_writes(device()), one.word), words(one.off)) << one.capability;
  }
}

TEST_F(fragment, a_clear_depth_never_reaches_the_stencil_bits) {
  // Depth is held to 0..1, with NaN as 0, and scaled by 0xff80000, so 0.5 gives 0x7fc0000.
  for (const auto& [depth, word] : {std::pair(0.5, 0x7fc0000U), {9.0, 0xff80000U}, {-1.0, 0U}, {not_a_number, 0U}}) {
    gl->clear_depth_value = depth;
    tka_hxr_eval_clear_depth(gl);
    EXPECT_EQ(ci->clear_depth, word);
  }
}

}  // namespace
}  // namespace hxr::test
