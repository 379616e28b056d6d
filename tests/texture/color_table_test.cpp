/*
 * Tests how a texture color table reaches the device, and which tables are refused. The entries go
 * either straight to the routine that writes the stores or through the driver's color table call.
 * The results are read from the recorded stores, from the table in the device model, or from a
 * drawn pixel. Without a usable table the device is expected to hold a ramp, in which entry 0x80
 * is 0x80808080.
 */
#include <numeric>

#include "eval/texture_state.h"
#include "standin/device/texture_unit.h"
#include "tests/texture/texture_fixture.h"

namespace hxr::test {
namespace {

struct texture_table : texture_test {
  void SetUp() override {
    start_texturing();
    define_single(GL_LUMINANCE, 4, 4, 0, 0x80);
  }

  void give(const std::vector<u32>& colors, u32 format = GL_RGBA, u32 type = GL_UNSIGNED_BYTE) {
    bytes entries(4 * colors.size());
    for (usize i = 0; i < colors.size(); ++i) store_big_endian(&entries[4 * i], colors[i]);
    // The table only points into entries, which is freed on return, so the call has to finish
    // reading it.
    const gl_color_table table{entries.data(), static_cast<s32>(colors.size())};
    gl->dp_procs.tex_color_table(gl, &table, format, type);
  }

  const color_table& on_device() { return device().texture().color_table(); }
  // The bit counts only when it is set in both masks.
  bool rejected() const { return (ci->polygons().dc_reasons & ci->polygons().sr_reasons & 0x200000) != 0; }
};

TEST_F(texture_table, goes_in_full_bursts) {
  color_table table;
  std::iota(table.begin(), table.end(), 0);
  for (const auto& [entries, bursts, wraps_at] :
       {std::tuple{0, 0U, 256U}, {31, 1U, 256U}, {32, 2U, 256U}, {248, 8U, 256U}, {249, 9U, 249U}, {256, 9U, 256U}}) {
    stores expected{reserve(5),      {0x10000d2, 0x147c}, {0x1000557, 0x3800020},
                    {0x1000555, 62}, {0x1000556, 0},      {0x100054c, 0x400}};
    // A burst is 31 words, the last of them at an address of its own, and a partial burst is
    // filled up. For 32 entries the filling reads on to table[61], so the array must be readable
    // past the count. For 249 it would take 279 words, more than the 256 there are, so entry 0
    // follows entry 248.
    for (u32 i = 0; i < 31 * bursts; ++i) {
      if (i % 31 == 0) expected.push_back(reserve(32));
      expected.emplace_back(i % 31 == 30 ? 0x1000470 : 0x1000460, i < wraps_at ? i : i - wraps_at);
    }
    forget_all();
    tka_hxr_write_texture_clut(gl, entries, table.data());
    EXPECT_EQ(
        take_stores(device()),
        expected + (stores{reserve(4), {0x1000555, 23}, {0x100054c, 0x600}, {0x1000460, 0xc000021}, {0x1000470, 0}}))
        << entries;
  }
}

TEST_F(texture_table, a_short_one_is_indexed_by_the_rounded_scaled_component) {
  give({0x10, 0x20, 0xff123456, 0x40});
  EXPECT_EQ(on_device()[0x80], 0x80808080) << "not enabled yet";
  glEnable(GL_TEXTURE_COLOR_TABLE);
  // The steps lie at 1/6, 3/6 and 5/6 of 255.
  for (const auto& [component, entry] : {std::pair{0U, 0x10U},
                                         {42, 0x10},
                                         {43, 0x20},
                                         {127, 0x20},
                                         {128, 0xff123456},
                                         {212, 0xff123456},
                                         {213, 0x40},
                                         {255, 0x40}})
    EXPECT_EQ(on_device()[component], entry) << component;
  // The texel's 0x80 is 128, and 128 * 3 / 255 = 1.506 rounds to entry 2.
  draw_square();
  EXPECT_EQ(color_at(10, 10), 0x123456U);

  glDisable(GL_TEXTURE_COLOR_TABLE);
  EXPECT_EQ(on_device()[0x80], 0x80808080);
  glEnable(GL_TEXTURE_COLOR_TABLE);
  // An empty table brings the ramp back even while tables are enabled.
  give({});
  EXPECT_EQ(on_device()[0x80], 0x80808080);
}

TEST_F(texture_table, one_that_cannot_be_loaded_keeps_its_reason) {
  glEnable(GL_TEXTURE_COLOR_TABLE);
  for (const auto& [entries, format, type] : {std::tuple{257U, GL_RGBA, GL_UNSIGNED_BYTE},
                                              {256U, GL_BGRA, GL_UNSIGNED_BYTE},
                                              {16U, GL_RGB, GL_UNSIGNED_BYTE_3_3_2}}) {
    // From the second round on, the reason is still set from the round before, and a table that
    // can be loaded has to lift it.
    give(std::vector<u32>(256, 7));
    EXPECT_FALSE(rejected());
    give(std::vector<u32>(entries, 9), format, type);
    tka_hxr_eval_texture(gl, 0);
    EXPECT_TRUE(rejected());
    EXPECT_EQ(on_device()[0], 7U);

    glDisable(GL_TEXTURE_COLOR_TABLE);
    EXPECT_FALSE(rejected());
    // Cleared here so that the check below shows that the enable itself asks for validation.
    ci->validate_mask.clear(validate::render_level);
    glEnable(GL_TEXTURE_COLOR_TABLE);
    EXPECT_TRUE(rejected());
    EXPECT_TRUE(ci->validate_mask.has(validate::render_level));
    // Disabling put the ramp in place of the 7s, and enabling a refused table leaves it there.
    EXPECT_EQ(on_device()[1], 0x01010101U);
  }
}

}  // namespace
}  // namespace hxr::test
