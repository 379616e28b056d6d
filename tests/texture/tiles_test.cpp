/*
 * Checks how host images become the tiles that the device loads, on the tiled route, where a tree
 * of blocks is built per tile and kept, and on the untiled one, where a load gathers texels from
 * the host's image. A slow model, from index_of through expected_tree to expect_trees, is compared
 * with the buffers that begin_batch builds. The other tests fix sizes and burst counts, narrowing
 * to small formats, the choice of route, the stores that frame a load, and loads that must send
 * zeros or nothing when the image does not fit.
 */
#include <cmath>

#include "tests/texture/texture_fixture.h"
#include "texture/blocks.h"

namespace hxr::test {
namespace {

using tiles = texture_test;
using testing::Each;
using testing::ElementsAre;

constexpr s32 fill = -1;

// The plain rule for one element of a block, against which the builder's shortcuts are held.
s32 index_of(s32 tile, s32 side, s32 element, s32 size, s32 top_size, s32 border, u32 wrap) {
  const s32 stored = size + 2 * border;
  // A top level under 16 texels is stretched over the tile: for 4 texels the shift is 4 - 2 = 2,
  // so each covers four elements and element 9 reads texel 2.
  const s32 stretch = top_size < 16 ? static_cast<s32>(4 - std::log2(top_size)) : 0;
  // Blocks overlap by one element: with side 17, tile 1 begins at 16, which is also the last
  // element of tile 0. When the level is no larger than side - 1, the tile number plays no part.
  const s32 index = size > side - 1 ? tile * (side - 1) + border + element : (element >> stretch) + border;
  if (index < stored) return index;
  if (wrap == GL_CLAMP && border == 0) return fill;
  // At a stored size of 32 without a border, index 32 wraps to 0 under GL_REPEAT and stays at 31
  // under GL_CLAMP_TO_EDGE. GL_CLAMP with a border comes here too and wraps.
  return wrap == GL_CLAMP_TO_EDGE ? stored - 1 : (index % stored + border) % stored;
}

struct tree_format {
  u32 name;
  usize host_bytes, kept_bytes;  // the last of a host texel's bytes are kept
  // In the order of the kept bytes, red last: the border colour {1, 0.5, 0.25, 0.75} gives 0xbf,
  // 0x3f, 0x7f, 0xff for GL_RGBA, since 0.75 x 255 = 191.25 is cut to 191.
  bytes fill_texel;
};

bytes expected_tree(const gl_texture& object, const tree_format& format, s32 top, s32 tile_x, s32 tile_y) {
  const auto signed_size = [](u32 size) { return static_cast<s32>(size); };
  const s32 border = signed_size(object.images[0].border);
  const s32 top_width = signed_size(object.images[top].width), top_height = signed_size(object.images[top].height);
  bytes tree;
  // The sides run 17, 9, 5, 3, 2, 2, 2, so a tree holds seven levels at most and fewer when the
  // texture ends sooner.
  for (s32 level = top, side = 17; level <= std::min(top + 6, object.last_level); ++level, side = side / 2 + 1) {
    const gl_tex_image& image = object.images[level];
    for (s32 element = 0; element < side * side; ++element) {
      const s32 x = index_of(tile_x, side, element % side, signed_size(image.width), top_width, border, object.wrap_s);
      // A one-row image uses that row for every element, and so never takes the fill texel
      // vertically, even under GL_CLAMP.
      const s32 y = image.stored_height == 1 ? 0
                                             : index_of(tile_y, side, element / side, signed_size(image.height),
                                                        top_height, border, object.wrap_t);
      const u8* end =
          x == fill || y == fill
              ? format.fill_texel.data() + format.kept_bytes
              : image.texels + static_cast<usize>(y * signed_size(image.stored_width) + x + 1) * format.host_bytes;
      tree.insert(tree.end(), end - format.kept_bytes, end);
    }
  }
  if (format.name != GL_RGB4) return tree;
  // Four bits a component, the first of each pair in the high half: 0x7f gives 127 x 15 / 255 = 7.
  // An odd count, such as 289 x 3 = 867, leaves the last low half zero.
  bytes packed((tree.size() + 1) / 2);
  for (usize i = 0; i < tree.size(); ++i) packed[i / 2] |= static_cast<u8>(tree[i] * 15 / 255 << (i % 2 == 0 ? 4 : 0));
  return packed;
}

void expect_trees(const tex_private& tex, const tree_format& format) {
  ASSERT_EQ(std::ssize(tex.tile_levels), tex.tex_object->last_level + 1);
  for (const tile_level& level : tex.tile_levels) {
    const u32 across = std::max(tex.tex_width / 16 >> level.level, 1U);
    ASSERT_EQ(level.tile_count, across * std::max(tex.tex_height / 16 >> level.level, 1U));
    bytes all;
    for (u32 tile = 0; tile < level.tile_count; ++tile) {
      const bytes tree = expected_tree(*tex.tex_object, format, level.level, static_cast<s32>(tile % across),
                                       static_cast<s32>(tile / across));
      all.insert(all.end(), tree.begin(), tree.end());
      all.resize((tile + 1) * level.tree_bytes);
    }
    // The last tree's load must stay within the buffer, and find zeros there.
    all.resize(std::max<usize>(all.size(), all.size() - level.tree_bytes + level.bursts_per_tile * 60));
    ASSERT_TRUE(all == bytes(level.tile_buffer.begin(), level.tile_buffer.end())) << "level " << level.level;
  }
}

TEST_F(tiles, trees_match_a_texel_by_texel_selection) {
  const tree_format formats[] = {{GL_LUMINANCE, 1, 1, {0xff}},
                                 {GL_LUMINANCE_ALPHA, 2, 2, {0xbf, 0xff}},
                                 {GL_RGB, 4, 3, {0x3f, 0x7f, 0xff}},
                                 {GL_RGB4, 4, 3, {0x3f, 0x7f, 0xff}},
                                 {GL_RGBA, 4, 4, {0xbf, 0x3f, 0x7f, 0xff}}};
  const std::array<s32, 3> shapes[] = {{128, 128, 0}, {32, 64, 0}, {16, 16, 0},  {8, 32, 0}, {64, 1, 0},
                                       {2, 4, 0},     {1, 1, 0},   {128, 32, 1}, {4, 8, 1}};
  const std::pair<u32, u32> wraps[] = {
      {GL_REPEAT, GL_CLAMP}, {GL_CLAMP, GL_CLAMP_TO_EDGE}, {GL_CLAMP_TO_EDGE, GL_REPEAT}};
  u32 name = 1;
  for (const tree_format& format : formats) {
    for (const auto& shape : shapes) {
      glBindTexture(GL_TEXTURE_2D, ++name);
      set_border_color({1, 0.5F, 0.25F, 0.75F});
      define_mipmaps(format.name, shape[0], shape[1], shape[2]);
      for (const auto& wrap : wraps) {
        SCOPED_TRACE(testing::PrintToString(std::tuple(format.name, shape, wrap)));
        set_wrap(wrap.first, wrap.second);
        expect_trees(begin_batch(), format);
      }
    }
  }
}

// With a border, an index past the stored image wraps after the border is added to it, not before. Adding it after
// would take index 2 x stored - 1 to `stored`, a read past the stored image. The 2 x 2 blocks six levels below a
// tree's top reach that index: tile 6 of a 128-texel level with a border reads its 2-texel level, stored 4 wide, at 7.
TEST_F(tiles, an_index_that_wraps_with_a_border_stays_within_the_stored_image) {
  for (const u32 wrap : {GL_REPEAT, GL_CLAMP}) {
    // Both selections arrive at index 7, as 6 + 1 + 0 and as 5 + 1 + 1; 7 % 4 = 3, plus the border
    // is 4, and 4 % 4 = 0.
    const texel_axis axis{.stored = 4, .size = 2, .border = 1, .stretch = 0, .wrap = wrap};
    EXPECT_THAT((std::array{axis.select(6, 2, 0), axis.select(5, 2, 1)}), Each(0U)) << wrap;
  }
}

TEST_F(tiles, descriptors_give_the_size_and_bursts_of_a_tree) {
  struct row {
    u32 format, texels_per_burst;
    std::array<u32, 8> tree_bytes, bursts;  // for one level, two, and so on
  };
  // GL_ALPHA has one byte a texel: 17 x 17 = 289 is rounded up to 292, and adding 9 x 9 gives 370,
  // rounded to 372. At 60 texels a burst, 289 take 5 bursts. The eighth column equals the seventh
  // because a tree stops at seven levels.
  const row rows[] = {
      {GL_ALPHA, 60, {292, 372, 396, 404, 408, 412, 416, 416}, {5, 7, 7, 7, 7, 7, 7, 7}},
      {GL_RGB4, 40, {580, 740, 792, 808, 816, 824, 832, 832}, {8, 10, 11, 11, 11, 11, 11, 11}},
      {GL_RGBA4, 30, {580, 740, 792, 808, 816, 824, 832, 832}, {10, 13, 14, 14, 14, 14, 14, 14}},
      {GL_RGB, 20, {868, 1112, 1188, 1212, 1224, 1236, 1248, 1248}, {15, 19, 20, 21, 21, 21, 21, 21}},
      {GL_RGBA, 15, {1156, 1480, 1580, 1616, 1632, 1648, 1664, 1664}, {20, 25, 27, 27, 28, 28, 28, 28}}};
  for (const row& expected : rows) {
    define_mipmaps(expected.format, 128, 128);
    const tex_private& tex = begin_batch();
    for (usize below = 0; below < 8; ++below) {
      const tile_level& level = tex.tile_levels[7 - below];
      EXPECT_THAT((std::array{static_cast<u32>(level.levels_below), level.texels_per_burst, level.tree_bytes,
                              level.bursts_per_tile}),
                  ElementsAre(below, expected.texels_per_burst, expected.tree_bytes[below], expected.bursts[below]))
          << expected.format;
    }
  }
}

TEST_F(tiles, texels_and_border_colour_are_narrowed_by_truncation) {
  struct row {
    u32 format, color;
    bytes texel, border;
  };
  // For GL_RGBA4, 0xfe112233 has alpha 254 x 15 / 255 = 14.9, cut to 14, so the texel is e, 1, 2,
  // 3. In GL_RGB5_A1 the single alpha bit of 0xfe is cut to 0, and only full alpha keeps it.
  const row rows[] = {{GL_RGBA4, 0xff808080, {0xf7, 0x77}, {0xf3, 0x7f}},
                      {GL_RGBA4, 0xfe112233, {0xe1, 0x23}, {0xf3, 0x7f}},
                      {GL_RGB10_A2, 0xff808080, {0xbd, 0xef}, {0x9d, 0xff}},
                      {GL_RGB5_A1, 0xfe0000ff, {0x00, 0x1f}, {0x9d, 0xff}},
                      {GL_RGBA2, 0xff808080, {0xd5}, {0xc7}},
                      {GL_R3_G3_B2, 0xff808080, {0x5b}, {0x1f}},
                      {GL_LUMINANCE4_ALPHA4, 0x220000ff, {0x2f}, {0xff}},
                      {GL_ALPHA16, 0x12345678, {0x12}, {0xff}},
                      {3, 0x12345678, {0x34, 0x56, 0x78}, {0x3f, 0x7f, 0xff}}};
  set_wrap(GL_CLAMP, GL_CLAMP);
  set_border_color({1, 0.5F, 0.25F, 1});
  for (const row& expected : rows) {
    define_single(expected.format, 8, 8, 0, expected.color);
    const bytes block = loaded(begin_batch(), 0);
    const auto texel = [&](isize i) {
      const isize size = std::ssize(expected.texel);
      return bytes(block.begin() + i * size, block.begin() + (i + 1) * size);
    };
    // The 8 texel wide image is stretched by two, so element 15 reads texel 7, the last, and
    // element 16 is the first to fall outside and take the border colour.
    EXPECT_EQ(texel(15), expected.texel) << expected.format;
    EXPECT_EQ(texel(16), expected.border) << expected.format;
  }
}

TEST_F(tiles, the_route_follows_size_filter_wrap_and_format) {
  const auto route = [&](u32 format, s32 width, s32 height) {
    define_single(format, width, height);
    return begin_batch().tile_mode;
  };
  EXPECT_EQ(route(GL_RGB4, 16, 16), tiling::tiled) << "from its first residency";
  EXPECT_EQ(record()->tile_levels[0].texels_per_burst, 40U);
  EXPECT_EQ(route(GL_LUMINANCE4_ALPHA4, 16, 16), tiling::tiled);
  EXPECT_EQ(route(GL_RGB, 8, 16), tiling::tiled);
  EXPECT_EQ(route(GL_RGB, 16, 16), tiling::untiled);
  // The image stays as it was; changing the wrap modes is enough to change the route.
  set_wrap(GL_REPEAT, GL_CLAMP_TO_EDGE);
  EXPECT_EQ(begin_batch().tile_mode, tiling::tiled);

  start_texturing({.environment = {"HXR_NO_LOD"}});
  define_mipmaps(GL_RGB, 16, 16);
  EXPECT_EQ(begin_batch().tile_mode, tiling::untiled);
}

TEST_F(tiles, a_tiled_and_an_untiled_load_give_the_same_block) {
  set_border_color({1, 0.5F, 0.25F, 0.75F});
  for (const auto& [format, texel_bytes, sent] :
       {std::tuple{GL_INTENSITY, 1U, 300U}, {GL_LUMINANCE_ALPHA, 2U, 600U}, {GL_RGBA, 4U, 1200U}}) {
    for (const auto& [s, t, border] : {std::tuple{GL_REPEAT, GL_CLAMP, 0},
                                       {GL_CLAMP, GL_REPEAT, 0},
                                       {GL_REPEAT, GL_REPEAT, 0},
                                       {GL_CLAMP, GL_CLAMP, 1}}) {
      set_wrap(s, t);
      define_mipmaps(format, 64, 32, border);
      std::vector<bytes> blocks;
      for (u32 tile = 0; tile < 8; ++tile) {
        blocks.push_back(loaded(begin_batch(), tile));
        // A tiled load carries the smaller levels after the base block, where an untiled one has
        // zeros; cutting to 289 texels and growing again makes the two comparable.
        blocks.back().resize(289 * texel_bytes);
        blocks.back().resize(sent);
      }
      set(GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      ASSERT_EQ(begin_batch().tile_mode, tiling::untiled);
      for (u32 tile = 0; tile < 8; ++tile)
        EXPECT_EQ(loaded(*record(), tile), blocks[tile]) << format << " tile " << tile;
    }
  }
}

TEST_F(tiles, an_untiled_fill_texel_is_in_the_format_sent) {
  set_wrap(GL_CLAMP, GL_CLAMP);
  set_border_color({1, 0.5F, 0.25F, 1});
  define_single(GL_RGBA4, 16, 16);
  const bytes block = loaded(begin_batch(), 0);
  // Element 16 of the first row lies just outside the image, at byte 16 x 4 = 64: the load sends
  // four bytes a texel although the format is GL_RGBA4.
  EXPECT_EQ(bytes(&block.at(64), &block.at(68)), (bytes{0xff, 0x3f, 0x7f, 0xff}));
}

TEST_F(tiles, a_load_is_framed_alike_on_both_routes) {
  const stores opening{reserve(6),
                       {0x1000d55, 62},
                       {0x1000d56, 0},
                       {0x1000d44, 0x80808080},
                       {0x1000d45, 0x80808080},
                       {0x1000d46, 0x80808080},
                       {0x1000d47, 0x8080c080}};
  const stores closing{reserve(4), {0x1000d55, 23}, {0x1000c60, 0x0c000021}, {0x1000c70, 0}};
  const auto expect_load = [&](u32 level, u32 levels_below, u32 format_word, usize sent) {
    const tex_private& tex = begin_batch();
    output_level_words(gl, tex, level);
    EXPECT_EQ(take_stores(device()),
              (stores{reserve(3), {0x10008d3, levels_below}, {0x10008d2, format_word}, {0x1000d57, 0x2800030}}));
    load_tile(gl, tex, level, 1);
    const stores all = take_stores(device());
    EXPECT_EQ(stores(all.begin(), all.begin() + 7), opening);
    EXPECT_EQ(stores(all.end() - 4, all.end()), closing);
    EXPECT_EQ(take_stream_bytes(device()).size(), sent);
  };
  define_mipmaps(GL_RGB, 64, 64);
  // The texels per burst sit two bits up in the format word. Tiled GL_RGB has 20 to a burst and
  // needs 21 bursts for six levels; untiled it goes at 15 to a burst, hence 20 bursts for 289
  // texels.
  expect_load(1, 5, 4608 | 20 << 2 | 3, 21 * 60);
  set(GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  expect_load(0, 0, 5120 | 15 << 2 | 3, 20 * 60);
}

TEST_F(tiles, batches_start_only_from_levels_that_fill_a_tile) {
  // 256 x 256 halves through 128, 64 and 32 to 16, five levels; 1024 x 64 ends when its height is
  // 16. The base level counts even when it is narrower than a tile.
  for (const auto& [width, height, levels] : {std::tuple{256, 256, 5U}, {1024, 64, 3U}, {8, 256, 1U}, {8, 8, 1U}}) {
    glBindTexture(GL_TEXTURE_2D, static_cast<u32>(width + height));
    define_mipmaps(GL_ALPHA, width, height);
    EXPECT_EQ(start_levels(begin_batch()), levels) << width << " x " << height;
  }
}

// Under GL_DECAL a luminance texture gets no format codes, and those of the image before would read four times as far.
TEST_F(tiles, an_untiled_load_never_reads_an_image_as_another) {
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  define_single(GL_RGBA, 32, 32);
  const tex_private& tex = begin_batch();

  // As when another thread replaces the image in the middle of a batch.
  object().layouts[0].width = object().layouts[0].stored_width = 16;
  EXPECT_THAT(loaded(tex, 3), testing::AllOf(testing::SizeIs(1200), Each(0)));

  define_single(GL_LUMINANCE, 32, 32);
  EXPECT_EQ(loaded(begin_batch(), 3), bytes{});
  forget_all();
  load_tile(gl, *record(), 0, 3);
  EXPECT_EQ(take_stores(device()), stores{}) << "not even the framing";

  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // This batch sets the codes for GL_LUMINANCE while GL_MODULATE allows them, and the decal batch
  // after it relies on their still being there.
  begin_batch();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  define_single(GL_LUMINANCE, 32, 32);
  EXPECT_EQ(loaded(begin_batch(), 3).size(), 300U) << "codes of the same format stay";
}

}  // namespace
}  // namespace hxr::test
