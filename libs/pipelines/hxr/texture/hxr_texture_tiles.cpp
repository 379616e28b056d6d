/*
 * Cuts the images of a texture into trees: for each tile, a block from its own level followed by
 * smaller blocks from the levels below, ready to be streamed. create_tile_structures must come
 * first, as it works out the sizes and counts that build_level uses for its buffers. build_level
 * then has a tree_source gather the blocks, through a writer chosen by texel size. 12-bit textures
 * take their own path, which gathers three bytes per texel and packs them.
 */
#include <bit>
#include <cstdio>
#include <numeric>

#include "texture/blocks.h"
#include "texture/tiles.h"

namespace hxr {
namespace {

constexpr usize max_tree_levels = mipmap_level.size();
constexpr u32 packed_texel_bits = 12;
constexpr u32 packed_texel_room = 2;  // bytes
constexpr usize packed_source_bytes = 3;

// With blocks of 17 and 9 texels a side, two levels make 289 + 81 = 370. Levels beyond
// max_tree_levels add nothing.
constexpr u32 tree_texels(usize levels) {
  return std::accumulate(mipmap_level.begin(), mipmap_level.begin() + std::min(levels, max_tree_levels), 0U);
}

bool out_of_memory() {
  std::fputs("create_tiles: Unable to allocate memory for texture tiles\n", stderr);
  return false;
}

// Small levels still fill one tile: 4 tiles at level 3 give 4 >> 3 = 0, raised to 1.
u32 tiles_at(u32 base_tiles, u32 level) { return std::max(base_tiles >> level, 1U); }

// Each level is the top of its own trees, so the trees get shorter further down: of four levels,
// level 1 heads trees of three.
void describe_level(tile_level& tiles, const tex_private& tex, u32 level, u32 levels_in_all) {
  const u32 levels = levels_in_all - level;
  const bool packed = tex.tex_format == GL_RGB4;
  const u32 texel_room = packed ? packed_texel_room : tex.texel_class;
  tiles.level = static_cast<s32>(level);
  tiles.tile_count = tiles_at(tex.tiles_across, level) * tiles_at(tex.tiles_down, level);
  // Rounds up to whole words: 395 texels of one byte take 396 bytes.
  tiles.tree_bytes = divide_up(texel_room * tree_texels(levels), sizeof(u32)) * u32{sizeof(u32)};
  tiles.levels_below = static_cast<s32>(levels) - 1;
  tiles.words_per_burst = burst_words;
  tiles.texels_per_burst = 8 * burst_bytes / (packed ? packed_texel_bits : 8 * tex.texel_class);
  // A packed tree of three levels is sent in as many bursts as the deeper ones.
  tiles.bursts_per_tile = divide_up(tree_texels(packed && levels == 3 ? 4 : levels), tiles.texels_per_burst);
}

// Counts the doublings that bring a small image up to a tile. For tiles of 16, a size of 4 gives 4
// + 1 - 3 = 2, and 4 << 2 is 16.
u32 stretch_of(u32 size) { return size < tile_size ? tile_shift + 1 - static_cast<u32>(std::bit_width(size)) : 0; }

// The images that the trees of one level draw on.
class tree_source {
 public:
  // The stretch of the top level serves the lower ones too, since a tile's share of each level
  // halves along with the image. Only pointers to the images are kept, so these must outlive the
  // source.
  tree_source(const tex_private& tex, u32 top) : count_(std::min(tex.tile_levels.size() - top, max_tree_levels)) {
    const u32 border = tex.level_images[0].border;
    const u32 stretch_s = stretch_of(tex.level_images[top].width);
    const u32 stretch_t = stretch_of(tex.level_images[top].height);
    for (usize i = 0; i < count_; ++i) {
      const tex_level& level = tex.level_images[top + i];
      blocks_[i] = {level.image,
                    {level.stored_width, level.width, border, stretch_s, tex.wrap_s},
                    {level.stored_height, level.height, border, stretch_t, tex.wrap_t},
                    tex.fill_texel};
    }
  }

  // Writes the tree of one tile, and returns its end.
  template <usize TexelBytes, usize Depth = 0, u32 Side = tile_block_side>
  u8* gather(u8* to, u32 tile_x, u32 tile_y) const {
    // Depth bounds the recursion at compile time, while count_ ends it early for short trees. Side
    // goes from 17 to 9, 5 and 3, and the assertion ties it to the table of block sizes.
    if constexpr (Depth < max_tree_levels) {
      static_assert(Side * Side == mipmap_level[Depth]);
      if (Depth == count_) return to;
      to = gather_block<TexelBytes, Side>(to, blocks_[Depth], tile_x, tile_y);
      return gather<TexelBytes, Depth + 1, Side / 2 + 1>(to, tile_x, tile_y);
    }
    return to;
  }

 private:
  std::array<block_source, max_tree_levels> blocks_{};
  usize count_;
};

using tree_writer = u8*(u8* to, const tree_source& source, u32 tile_x, u32 tile_y);

template <usize TexelBytes>
u8* write_tree(u8* to, const tree_source& source, u32 tile_x, u32 tile_y) {
  return source.gather<TexelBytes>(to, tile_x, tile_y);
}

// Each byte of the tree shrinks to four bits.
u8* write_packed_tree(u8* to, const tree_source& source, u32 tile_x, u32 tile_y) {
  // Dividing by 17 maps 0 to 255 onto 0 to 15; the pair 255, 128 becomes 15 and 7, packed as 0xF7.
  constexpr u32 step = 255 / 15;
  // The spare byte lets an odd total be read in pairs: 289 texels make 867 bytes, and the zero
  // written at the end completes the last pair.
  std::array<u8, tree_texels(max_tree_levels) * packed_source_bytes + 1> wide;
  u8* end = source.gather<packed_source_bytes>(wide.data(), tile_x, tile_y);
  *end = 0;
  for (const u8* pair = wide.data(); pair < end; pair += 2)
    *to++ = static_cast<u8>(pair[0] / step << 4 | pair[1] / step);
  return to;
}

// A load sends whole bursts, so it reads on into the next tree or, after the last, into slack. Every byte is written.
bool build_level(tex_private& tex, u32 level, tree_writer* write) {
  tile_level& tiles = tex.tile_levels[level];
  // The last tree has no successor to read on into, so its room covers all of its bursts.
  const usize last_tree = std::max(tiles.tree_bytes, tiles.bursts_per_tile * burst_bytes);
  if (!tiles.tile_buffer.allocate(usize{tiles.tile_count - 1} * tiles.tree_bytes + last_tree)) return false;

  const tree_source source(tex, level);
  const u32 across = tiles_at(tex.tiles_across, level);
  const u32 down = tiles_at(tex.tiles_down, level);
  u8* tree = tiles.tile_buffer.data();
  // Row by row, which gives tile x + y * across the place where load_tile looks for it.
  for (u32 y = 0; y < down; ++y)
    for (u32 x = 0; x < across; ++x, tree += tiles.tree_bytes)
      std::fill(write(tree, source, x, y), tree + tiles.tree_bytes, u8{0});
  std::fill(tree, tiles.tile_buffer.end(), u8{0});
  return true;
}

// A failure leaves the levels already built in place; make_resident then resets them all.
bool build_levels(tex_private& tex, tree_writer* write) {
  for (u32 level = 0; level < tex.tile_levels.size(); ++level)
    if (!build_level(tex, level, write)) return out_of_memory();
  return true;
}

}  // namespace

bool create_tile_structures(tex_private& tex, u32 levels) {
  // Turns the 0 recorded for an image smaller than a tile into 1, before describe_level and later
  // code use the counts.
  tex.tiles_across = tiles_at(tex.tiles_across, 0);
  tex.tiles_down = tiles_at(tex.tiles_down, 0);
  if (!tex.tile_levels.allocate(levels)) return out_of_memory();
  for (u32 level = 0; level < levels; ++level) describe_level(tex.tile_levels[level], tex, level, levels);
  return true;
}

// Needs create_tile_structures to have run. texel_class is the size of a texel in bytes, 1 to 4,
// hence the index less one.
bool create_tiles(tex_private& tex) {
  constexpr std::array<tree_writer*, 4> by_texel_class{write_tree<1>, write_tree<2>, write_tree<3>, write_tree<4>};
  return build_levels(tex, by_texel_class[tex.texel_class - 1]);
}

// Unlike create_tiles, sets up the structures itself.
bool create_tiles_12(tex_private& tex, u32 levels) {
  return create_tile_structures(tex, levels) && build_levels(tex, write_packed_tree);
}

}  // namespace hxr
