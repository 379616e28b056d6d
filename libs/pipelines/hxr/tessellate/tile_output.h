// Pieces and strips that lie within one tile, put into its cache in the form that the device takes.
#pragma once

#include "tessellate/tile_caches.h"

namespace hxr {

// A cached vertex is its header, its attributes, and s and t within the tile.
template <class Variant>
inline constexpr u32 tile_vertex_words = 1 + Variant::words + 2;

struct piece_vertex {
  const tess_vertex* vertex;
  u32 header;
};

constexpr u32 winding_bit(bool reversed) { return reversed ? vertex_header::reverse_winding : 0; }

// Appends vertices to the cache of a tile; they need not make a whole triangle.
template <class Variant>
[[gnu::always_inline]] inline void cache_vertices(std::span<const piece_vertex> vertices, tile_origin origin,
                                                  tile_caches& caches) {
  u32* out = caches.append(origin, static_cast<u32>(vertices.size()) * tile_vertex_words<Variant>);
  if (out == nullptr) return;

#pragma GCC unroll 3
  for (const auto& [vertex, header] : vertices) {
    *out++ = header;
    Variant::for_each([&](f32 value) { *out++ = bits_of(value); }, vertex->attributes);
    *out++ = bits_of(caches.across().local(vertex->fu, vertex->iu));
    *out++ = bits_of(caches.down().local(vertex->fv, vertex->iv));
  }
}

}  // namespace hxr
