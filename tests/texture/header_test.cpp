/*
 * Checks the state sent ahead of textured primitives, and that it gives the right picture. The
 * first two tests set up a texture and its environment, run a batch without drawing a picture, and
 * compare the exact words stored, the packets, or the format fields kept with the texture. The
 * last two draw a square and read back a pixel, so they also cover how the device model interprets
 * those words. Stores are compared in order, so moving a word in the header breaks the first test
 * even if the device would end in the same state.
 */
#include "tests/texture/texture_fixture.h"

namespace hxr::test {
namespace {

using header = texture_test;
using testing::ElementsAre;
using testing::FieldsAre;

TEST_F(header, sends_primitive_depth_function_filters_and_projection) {
  define_mipmaps(GL_RGBA, 16, 16);
  set(GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
  // The 0.5 arrives as 0x7f in 0xff007fff: 127.5 is cut down, not rounded up to 0x80.
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, std::array{1.0F, 0.5F, 0.0F, 1.0F}.data());
  glMatrixMode(GL_PROJECTION);
  glFrustum(-1, 1, -1, 1, 0.25, 0.75);
  settle(GL_TRIANGLES);
  ci->cur_mode().prim_ctl = 0xffffffff;
  try_batch();
  EXPECT_EQ(take_stores(device()),
            (stores{reserve(3), {0x100054e, 0x5000017}, {0x100054c, 0x707e}}) + packet_stores(118, words(0, 0.25F)) +
                (stores{reserve(1), {0x10000d0, 49}, reserve(1), {0x10000d1, 0xff007fff}}) +
                (stores{reserve(1), {0x10000d0, 0x20000}, reserve(2), {0x10000d0, 0xc00}, {0x10000d0, 0x200}}) +
                (stores{reserve(2), {0x10000d0, 0xc0}, {0x10000d0, 0x2000}}));

  // glOrtho multiplies the current matrix, so without this the frustum would remain part of the
  // projection and the packet would not be two zeros.
  glLoadIdentity();
  glOrtho(-1, 1, -1, 1, 0.25, 0.75);
  set(GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  set(GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  settle(GL_TRIANGLES);
  try_batch();
  EXPECT_EQ(take_packets(device()), (packets{{118, {0, 0}}}));
  // The first two words are as before, since format and environment have not changed. The other
  // four differ, because both filters and the projection did.
  EXPECT_THAT(values_at(take_stores(device()), 0x10000d0), ElementsAre(49, 0x20000, 0x400, 0x300, 0x80, 0x3000));

  set(GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  // Only the minification filter has changed since the last batch, so the third word alone
  // differs: 0x800 in place of 0x400.
  settle(GL_TRIANGLES);
  try_batch();
  EXPECT_THAT(values_at(take_stores(device()), 0x10000d0), ElementsAre(49, 0x20000, 0x800, 0x300, 0x80, 0x3000));
}

TEST_F(header, format_and_environment_choose_the_codes) {
  constexpr u32 none = 0x20000;  // the word that follows the function
  // The function is the first word stored at 0x10000d0; the other three results are fields of the
  // texture. A burst holds 60 bytes of untiled texels: 60 texels of one byte, 30 of two or 15 of
  // four. The narrow RGB and RGBA formats therefore all have 15, as they share the untiled format
  // 5120 with full RGBA.
  struct row {
    u32 format, mode, function, tile_format, notile_format, burst;
  };
  // GL_LUMINANCE4_ALPHA4 is tiled as one byte a texel, and would be untiled as two.
  const row rows[] = {{GL_LUMINANCE12, GL_REPLACE, 32, 512, 512, 60},
                      {GL_ALPHA4, GL_MODULATE, 39, 0, 0, 60},
                      {GL_INTENSITY, GL_BLEND, 46, 512, 512, 60},
                      {GL_LUMINANCE6_ALPHA2, GL_REPLACE, 35, 3072, 3072, 30},
                      {GL_R3_G3_B2, GL_DECAL, 50, 1536, 5120, 15},
                      {GL_RGB4, GL_BLEND, 48, 2560, 5120, 15},
                      {GL_RGB5, GL_REPLACE, 36, 4608, 5120, 15},
                      {GL_RGBA2, GL_ADD, 43, 2048, 5120, 15},
                      {GL_RGBA4, GL_REPLACE, 37, 4096, 5120, 15},
                      {GL_RGB5_A1, GL_DECAL, 51, 3584, 5120, 15},
                      {4, GL_MODULATE, 43, 5120, 5120, 15},
                      {GL_LUMINANCE, GL_DECAL, none, 0, 0, 0},
                      {GL_LUMINANCE4_ALPHA4, GL_REPLACE, 35, 1024, 3072, 30},
                      {GL_LUMINANCE4_ALPHA4, GL_MODULATE, 41, 1024, 3072, 30},
                      {GL_LUMINANCE4_ALPHA4, GL_BLEND, 47, 1024, 3072, 30}};
  for (const row& expected : rows) {
    define_single(expected.format, 4, 4);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<s32>(expected.mode));
    // The batch must return a texture even for GL_LUMINANCE with GL_DECAL, where no function is
    // sent and the first word found is already the one that follows it.
    const tex_private& tex = *try_batch();
    EXPECT_THAT(std::tuple(values_at(take_stores(device()), 0x10000d0).at(0), tex.tile_format, tex.notile_format,
                           tex.notile_burst_texels),
                FieldsAre(expected.function, expected.tile_format, expected.notile_format, expected.burst))
        << expected.format;
  }
}

// The formats that no picture shows, through the model's own reading of their codes.
TEST_F(header, narrow_formats_reach_the_screen) {
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glViewport(0, 0, 8, 8);
  // The texels are exact in the few bits of their formats, so nothing is lost to rounding: 0x55 is
  // a third of 255, which two bits can hold, and 0x33 is 3/15, which four can. The luminance comes
  // from the lowest byte, and the pixel repeats it in all three channels.
  for (const auto& [format, texel, shown] : {std::tuple{GL_R3_G3_B2, 0xff5500ffU, 0x5500ffU},
                                             {GL_RGBA2, 0xff55aaffU, 0x55aaffU},
                                             {GL_RGB5_A1, 0xff00ffffU, 0x00ffffU},
                                             {GL_LUMINANCE4_ALPHA4, 0xff000033U, 0x333333U}}) {
    define_single(format, 8, 8, 0, texel);
    draw_square();
    EXPECT_EQ(color_at(4, 4), shown) << format;
  }
}

// Three texels to a pixel lie log2(3) = 1.585 levels down.
TEST_F(header, the_minification_filter_picks_or_mixes_levels) {
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  const u32 colors[] = {0xff0000, 0x00ff00, 0x0000ff, 0, 0, 0};
  // Six levels, from 32 x 32 down to 1 x 1, make the set complete. Those past the third are black,
  // so a choice too far down would show.
  for (s32 level = 0; level < 6; ++level) define(level, GL_RGB, 32 >> level, 32 >> level, 0, colors[level]);
  glMatrixMode(GL_TEXTURE);
  glScalef(3, 3, 1);
  glViewport(0, 0, 32, 32);
  // Without mipmaps the base level shows, red. The nearest level to 1.585 is 2, blue. The mixture
  // takes 0.415 of level 1 and 0.585 of level 2: 0.415 * 255 = 106 = 0x6a of green and 0.585 * 255
  // = 149 = 0x95 of blue.
  for (const auto& [filter, shown] : {std::pair{GL_LINEAR, 0xff0000U},
                                      {GL_LINEAR_MIPMAP_NEAREST, 0x0000ffU},
                                      {GL_NEAREST_MIPMAP_LINEAR, 0x006a95U}}) {
    set(GL_TEXTURE_MIN_FILTER, filter);
    draw_square();
    // Coordinates stop half a per cent short of a tile's far edge, which shifts the mixture a little.
    for (const u32 shift : {0, 8, 16}) EXPECT_NEAR(color_at(5, 7) >> shift & 0xff, shown >> shift & 0xff, 3) << filter;
  }
}

}  // namespace
}  // namespace hxr::test
