// The vertices of one batch, sorted by the tile that textures them, and the flush that draws them tile by tile.
#pragma once

#include <span>

#include "tessellate/tess_vertex.h"
#include "texture/records.h"

namespace hxr {

// What a flush draws.
struct tile_vertices {
  u32 start_level = 0;
  std::span<const u32> fco_words;  // how the device is to read `words`
  std::span<const tile_cache> tiles;
  std::span<const u32> words;
};

// Sends the level's words and then, for each tile, its texels and its vertices.
void output_tri_cache(gl_context* gl, const tex_private& tex, const tile_vertices& vertices);

// One direction of the texture, at the start level.
struct tile_axis {
  // The tile that shows at a place of the unbounded grid, and the coordinate from which its vertices are measured.
  struct place {
    u32 index;
    f32 origin;
  };

  tile_grid grid;
  s32 tiles;
  bool clamped;
  s32 extent;  // of the texture, in units
  bool bilinear;
  f32 tiles_per_unit;

  place tile_at(s32 line) const {
    s32 index = grid.tile_of(line);
    if (clamped) {
      index = std::clamp(index, 0, tiles - 1);
      line = index << grid.shift;
    } else if (index < 0 || index >= tiles) {
      index %= tiles;
      if (index < 0) index += tiles;
    }
    return {static_cast<u32>(index), static_cast<f32>(line)};
  }

  // A coordinate within the tile, as the texture unit takes it.
  f32 local(f32 exact, s32 rounded, place tile) const {
    constexpr f32 far_side = 0.995F;      // 1 would be a texel too far
    constexpr f64 half_texel = 1.0 / 34;  // of the 17 that are loaded
    f32 within = (exact - tile.origin) * tiles_per_unit;
    if (clamped) within = rounded < 0 ? 0 : rounded < extent ? within : far_side;
    if (bilinear) return clamp_to(within, 0.0F, far_side);
    return static_cast<f32>(static_cast<f64>(clamp_to(within * far_side, 0.0F, far_side)) - half_texel);
  }
};

// Vertices are written in the order in which they are cut and sorted once, so the memory needed follows the size of the
// batch and not the way it spreads over the tiles. A batch too large to hold is drawn in instalments.
class tile_caches {
 public:
  static constexpr u32 max_words = 1U << 23;

  tile_caches(gl_context* gl, const tex_private& tex, u32 start_level, std::span<const u32> fco_words);

  const tile_axis& across() const { return across_; }
  const tile_axis& down() const { return down_; }
  tile_grid grid() const { return across_.grid; }

  // Room for more words of a tile; null without memory, which ends the batch.
  u32* append(u32 tile, u32 words) {
    if (tile != run_tile_ || used_ + words > room_) [[unlikely]] {
      if (!start_run(tile, words)) return nullptr;
    }
    return set_.as_cut.data() + std::exchange(used_, used_ + words);
  }

  bool failed() const { return failed_; }
  // Whether the next append first draws all that is held, after which no strip can be continued.
  bool full() const { return used_ >= max_words; }
  // Whether that has not happened yet.
  bool holds_whole_batch() const { return whole_; }

  // Takes out what is held, which stays valid until the next append. Nothing after a failure.
  tile_vertices take();

 private:
  static constexpr u32 no_tile = ~0U;

  bool start_run(u32 tile, u32 words);
  void end_run();
  bool list_tile(u32 tile);
  bool sort_by_tile();
  bool fail();

  gl_context* gl_;
  const tex_private& tex_;
  tile_cache_set& set_;
  u32 start_level_;
  std::span<const u32> fco_words_;
  tile_axis across_, down_;

  u32 node_count_ = 0;
  u32 run_count_ = 0;
  u32 run_tile_ = no_tile;  // of the run being written
  u32 run_start_ = 0;
  u32 used_ = 0;
  u32 room_ = 0;
  bool failed_ = false;
  bool whole_ = true;
};

}  // namespace hxr
