// Tile trees: the block of a tile, followed by the blocks that lie under it in up to six coarser levels.
#pragma once

#include "texture/records.h"

namespace hxr {

// A block has one more row and column than its tile, so that the device can filter up to the tile's far edges.
inline constexpr u32 tile_block_side = tile_size + 1;

// The texels of each block of a tree.
inline constexpr std::array<u32, 7> mipmap_level{289, 81, 25, 9, 4, 4, 4};

// The device takes texels in bursts.
inline constexpr u32 burst_words = 15;
inline constexpr u32 burst_bytes = burst_words * sizeof(u32);

constexpr u32 divide_up(u32 n, u32 unit) { return (n + unit - 1) / unit; }

// All of these say so on standard error and return false when memory fails.

// Replaces the descriptors by ones for `levels` levels, without trees. The record's format is set up.
[[nodiscard]] bool create_tile_structures(tex_private& tex, u32 levels);
// Builds the trees of those levels from their converted images.
[[nodiscard]] bool create_tiles(tex_private& tex);
// Both steps for GL_RGB4, whose trees hold twelve bits a texel.
[[nodiscard]] bool create_tiles_12(tex_private& tex, u32 levels);

}  // namespace hxr
