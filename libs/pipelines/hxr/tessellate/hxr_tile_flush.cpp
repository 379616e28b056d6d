/*
 * Sends sorted vertices to the device, one tile after another: the tile is loaded, the vertex
 * format is set, and the words are streamed from memory. The format is worked out at compile time
 * for each variant. A batch without tiles still writes its level words.
 */
#include "device/stream.h"
#include "tessellate/tile_output.h"
#include "texture/loads.h"

namespace hxr {
namespace {

// How the device is to read a cached vertex.
template <class Variant>
constexpr auto tile_vertex_format() {
  constexpr u32 lanes_per_word = fco::lanes / fco::words;
  std::array<u32, (tile_vertex_words<Variant> + lanes_per_word - 1) / lanes_per_word> words{};
  u32 lane = 0;
  // Fields fill a word from its high lane down: with four lanes to a word, the first is shifted by
  // 24. The order must match that of the words in a cached vertex.
  const auto feed = [&](vertex_field first, vertex_field last, u32 bits = 0) {
    for (auto field = static_cast<u32>(first); field <= static_cast<u32>(last); ++field, ++lane)
      words[lane / lanes_per_word] |= (field | bits) << 8 * (lanes_per_word - 1 - lane % lanes_per_word);
  };
  feed(vertex_field::header, vertex_field::header, fco::unsigned_word);
  feed(vertex_field::x, vertex_field::z);
  if (Variant::has_color) feed(vertex_field::red, vertex_field::alpha);
  if (Variant::has_normal) feed(vertex_field::nx, vertex_field::nz);
  feed(vertex_field::s, vertex_field::s);
  // The last field carries the emit bit, so it must stay last.
  feed(vertex_field::t, vertex_field::t, fco::emit);
  return words;
}

template <class Variant>
void flush_tiles(gl_context* gl, const tex_private& tex, const tile_vertices& vertices) {
  constexpr auto format = tile_vertex_format<Variant>();
  output_level_words(gl, tex, vertices.start_level);
  for (const tile_cache& cache : vertices.tiles) {
    load_tile(gl, tex, vertices.start_level, cache.tile);
    fifo_of(gl).reserve(static_cast<s32>(format.size())).store_each(reg::fco, format);
    // `words` leaves out the padding between tiles, which is therefore never sent.
    stream_copy(fifo_of(gl), &vertices.words[cache.first], cache.words * sizeof(u32));
  }
}

}  // namespace

#define HXR_TILE_FLUSH(suffix, color, normal)                                                              \
  void output_tri##suffix##_cache(gl_context* gl, const tex_private& tex, const tile_vertices& vertices) { \
    flush_tiles<variant<color, normal>>(gl, tex, vertices);                                                \
  }

HXR_TESS_VARIANTS(HXR_TILE_FLUSH)

}  // namespace hxr
