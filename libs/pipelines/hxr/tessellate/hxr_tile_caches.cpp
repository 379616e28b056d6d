/*
 * Gathers the vertex words of a batch and hands them over sorted by tile, so that a flush loads a
 * tile once however often the triangles return to it. A run is opened for a tile and its words are
 * appended to `as_cut` in cutting order; closing it records its length, and taking the batch
 * copies the runs together into `by_tile`. The arrays belong to the context and are reused. When
 * they are full the batch is flushed midway, and a failed allocation drops what was gathered and
 * refuses further runs.
 */
#include "tessellate/tile_caches.h"

namespace hxr {
namespace {

// Room for `count` elements, keeping those that are there. Growing at least doubles the array.
template <class T>
inline bool hxr_buffer_alloc(buffer<T>& work, usize count) {
  constexpr usize least = 256;
  return count <= work.size() || work.grow(std::max({count, 2 * work.size(), least}));
}

// The same for the array that points to each tile's node, which needs no more than the largest texture has tiles.
bool hxr_buffer_alloc_ptr(buffer<u32>& cache_node, usize tiles) { return cache_node.grow(tiles); }

tile_axis axis_of(u32 texels, u32 base_tiles, u32 wrap, u32 mag_filter, u32 start_level) {
  const tile_grid grid{base_tile_shift + start_level};
  return {
      .grid = grid,
      .tiles = static_cast<s32>(std::max(base_tiles >> start_level, 1U)),
      .clamped = wrap == GL_CLAMP,
      .extent = extent_of(texels),
      .bilinear = mag_filter == GL_LINEAR,
      .tiles_per_unit = 1 / static_cast<f32>(grid.size()),
  };
}

}  // namespace

inline u32 tile_axis::move_to(s32 line) {
  s32 index = grid.tile_of(line);
  if (clamped) {
    index = std::clamp(index, 0, tiles - 1);
    line = index << grid.shift;
  } else if (index < 0 || index >= tiles) {
    index %= tiles;
    // The remainder keeps the sign: of 4 tiles, -1 becomes 3.
    if (index < 0) index += tiles;
  }
  origin = static_cast<f32>(line);
  return static_cast<u32>(index);
}

tile_caches::tile_caches(gl_context* gl, const tex_private& tex, u32 start_level, tile_flush* flush)
    : gl_(gl),
      tex_(tex),
      set_(context_of(gl).tess.caches),
      start_level_(start_level),
      flush_(flush),
      across_(axis_of(tex.tex_width, tex.tiles_across, tex.wrap_s, tex.mag_filter, start_level)),
      down_(axis_of(tex.tex_height, tex.tiles_down, tex.wrap_t, tex.mag_filter, start_level)) {
  failed_ = !hxr_buffer_alloc_ptr(set_.cache_node, usize{tex.tiles_across} * tex.tiles_down);
}

bool tile_caches::start_run(tile_origin origin, u32 words) {
  if (full()) [[unlikely]] {
    whole_ = false;
    flush_(gl_, tex_, take());
  }
  end_run();
  const u32 tile = down_.move_to(origin.v) * static_cast<u32>(across_.tiles) + across_.move_to(origin.u);
  // `failed_` comes first because the flush above may have just set it. The place for the run is
  // reserved here, so end_run cannot fail.
  if (failed_ || !list_tile(tile) || !hxr_buffer_alloc(set_.runs, run_count_ + 1) ||
      !hxr_buffer_alloc(set_.as_cut, used_ + words)) {
    return fail();
  }
  context_of(gl_).tess.tile_cache_keys.tile = static_cast<s32>(tile);
  origin_ = origin;
  run_node_ = set_.cache_node[tile];
  run_start_ = used_;
  room_ = static_cast<u32>(std::min<usize>(set_.as_cut.size(), max_words));
  return true;
}

inline void tile_caches::end_run() {
  // Zero room means that no run is open, which makes a second call harmless.
  if (std::exchange(room_, 0) == 0) return;
  const tile_run run{run_node_, used_ - run_start_};
  set_.nodes[run.node].words += run.words;
  set_.runs[run_count_++] = run;
}

// An entry of `cache_node` counts only if its node points back, so that no batch has to clear or stamp the others.
inline bool tile_caches::list_tile(u32 tile) {
  u32& node = set_.cache_node[tile];
  if (node < node_count_ && set_.nodes[node].tile == tile) return true;
  if (!hxr_buffer_alloc(set_.nodes, node_count_ + 1)) return false;
  node = node_count_++;
  set_.nodes[node] = {.tile = tile, .first = 0, .words = 0};
  return true;
}

bool tile_caches::fail() {
  failed_ = true;
  node_count_ = run_count_ = used_ = 0;
  return false;
}

// A counting sort that keeps the cutting order within a tile. Tiles of 7 and 10 words start at 0
// and 8. `words` restarts from zero as the write position, and ends at its old value.
bool tile_caches::sort_by_tile() {
  u32 total = 0;
  for (tile_cache& cache : set_.nodes.first(node_count_)) {
    cache.first = total;
    total += cache.words + cache.words % 2;  // each tile starts where 64-bit loads can
    cache.words = 0;
  }
  if (!hxr_buffer_alloc(set_.by_tile, total)) return fail();

  const u32* next = set_.as_cut.data();
  for (const tile_run& run : set_.runs.first(run_count_)) {
    tile_cache& cache = set_.nodes[run.node];
    std::copy_n(next, run.words, &set_.by_tile[cache.first + cache.words]);
    cache.words += run.words;
    next += run.words;
  }
  return true;
}

tile_vertices tile_caches::take() {
  end_run();
  tile_vertices held{.start_level = start_level_, .tiles = {}, .words = {}};
  if (node_count_ > 0 && sort_by_tile()) {
    held.tiles = set_.nodes.first(node_count_);
    held.words = set_.by_tile.first(held.tiles.back().first + held.tiles.back().words);
  }
  // The spans in `held` still point into the shared arrays, so they must be used before another
  // run starts.
  node_count_ = run_count_ = used_ = 0;
  return held;
}

}  // namespace hxr
