// Cutting triangles along the tile grid: the device textures from one tile at a time.
#pragma once

#include "tessellate/tile_output.h"

namespace hxr {

// A triangle is dropped when the box around its texture coordinates covers more tiles than this.
inline constexpr s64 max_tiles_per_triangle = s64{1} << 20;

// The tessellator of one variant.
struct tess_func_set {
  // Puts the pieces of a triangle into their tiles' caches. A triangle that lies along a tile line is moved off it,
  // in the caller's vertices.
  void (*tessellate_tri)(tess_vertex& p0, tess_vertex& p1, tess_vertex& p2, bool reversed, tile_caches& caches);
  void (*output_tristrip)(std::span<const piece_vertex> vertices, tile_origin origin, tile_caches& caches);
  std::span<const u32> fco_words;
};

}  // namespace hxr
