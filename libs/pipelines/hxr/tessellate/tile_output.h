// Pieces and strips that lie within one tile, put into its cache in the form that the device takes.
#pragma once

#include "tessellate/tile_caches.h"

namespace hxr {

// A cached vertex is its header, its attributes, and s and t within the tile.
template <class Variant>
inline constexpr u32 tile_vertex_words = 1 + Variant::words + 2;

template <class Variant>
constexpr auto make_tile_vertex_format() {
  constexpr u32 lanes_per_word = fco::lanes / fco::words;
  std::array<u32, (tile_vertex_words<Variant> + lanes_per_word - 1) / lanes_per_word> words{};
  u32 lane = 0;
  const auto feed = [&](vertex_field first, vertex_field last, u32 bits = 0) {
    for (auto field = static_cast<u32>(first); field <= static_cast<u32>(last); ++field, ++lane)
      words[lane / lanes_per_word] |= (field | bits) << 8 * (lanes_per_word - 1 - lane % lanes_per_word);
  };
  feed(vertex_field::header, vertex_field::header, fco::unsigned_word);
  feed(vertex_field::x, vertex_field::z);
  if (Variant::has_color) feed(vertex_field::red, vertex_field::alpha);
  if (Variant::has_normal) feed(vertex_field::nx, vertex_field::nz);
  feed(vertex_field::s, vertex_field::s);
  feed(vertex_field::t, vertex_field::t, fco::emit);
  return words;
}

template <class Variant>
inline constexpr auto tile_vertex_format = make_tile_vertex_format<Variant>();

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

template <class Variant>
[[gnu::noinline]] void tka_hxr_output_tristrip(std::span<const piece_vertex> vertices, tile_origin origin,
                                               tile_caches& caches) {
  cache_vertices<Variant>(vertices, origin, caches);
}

// The same for one piece of a triangle, which may have turned out to be no more than a corner or an edge.
template <class Variant>
void tka_hxr_output_tri(std::span<const piece_vertex> piece, tile_origin origin, tile_caches& caches) {
  if (piece.size() >= 3) tka_hxr_output_tristrip<Variant>(piece, origin, caches);
}

}  // namespace hxr
