// Cutting triangles along the tile grid: the device textures from one tile at a time.
#pragma once

#include "tessellate/interpolate.h"
#include "tessellate/tile_output.h"

namespace hxr {

// A triangle is dropped when the box around its texture coordinates covers more tiles than this.
inline constexpr s64 max_tiles_per_triangle = s64{1} << 20;

// The tessellator of one variant.
struct tess_func_set {
  bool (*coefficients)(const tess_vertex& p0, const tess_vertex& p1, const tess_vertex& p2, tess_planes& planes);
  void (*eval_point)(s32 iu, s32 iv, edge along, tess_vertex& out);
  void (*eval_point_u)(s32 iu, edge along, tess_vertex& out);
  void (*eval_row_point)(s32 iu, s32 iv, const tess_planes& planes, tess_vertex& out);
  // Drops a piece that has turned out to be no more than a corner or an edge.
  void (*output_tri)(std::span<const piece_vertex> piece, tile_origin origin, tile_caches& caches);
  // Takes a strip in as many parts as it comes in.
  void (*output_tristrip)(std::span<const piece_vertex> vertices, tile_origin origin, tile_caches& caches);

  // Puts the pieces of a triangle into their tiles' caches. A triangle that lies along a tile line is moved off it,
  // in the caller's vertices.
  void (*tessellate_tri)(tess_vertex& p0, tess_vertex& p1, tess_vertex& p2, bool reversed, tile_caches& caches);
  tile_flush* flush;
};

}  // namespace hxr
