// The vertices of one batch, sorted by the tile that textures them, and the flush that draws them tile by tile.
#pragma once

#include <span>

#include "tessellate/tess_vertex.h"
#include "texture/records.h"

namespace hxr {

// What a flush draws.
struct tile_vertices {
  u32 start_level = 0;
  std::span<const tile_cache> tiles;
  std::span<const u32> words;
};

// Sends the level's words and then, for each tile, its texels and its vertices.
using tile_flush = void(gl_context* gl, const tex_private& tex, const tile_vertices& vertices);
tile_flush output_tri_cache, output_tri_normal_cache, output_tri_color_cache, output_tri_normal_color_cache;

// A side of the texture, in units. One shorter than a tile is stretched over it.
constexpr s32 extent_of(u32 texels) { return static_cast<s32>(std::max(texels, tile_size) * units_per_texel); }

// The corner of a tile, on the unbounded grid.
struct tile_origin {
  s32 u, v;

  bool operator==(const tile_origin&) const = default;
};

// One direction of the texture at the start level, and the place in it of the tile being filled.
struct tile_axis {
  tile_grid grid;
  s32 tiles;
  bool clamped;
  s32 extent;
  bool bilinear;
  f32 tiles_per_unit;
  f32 origin = 0;
  // As constants these would be compiled into branches.
  f32 near_side = 0;
  f32 far_side = 0.995F;  // 1 would be a texel too far

  // Moves to the place that starts at `line`, and tells which of the texture's tiles shows there.
  u32 move_to(s32 line);

  // A coordinate within the tile, as the texture unit takes it.
  f32 local(f32 exact, s32 rounded) const {
    constexpr f64 half_texel = 1.0 / 34;  // of the 17 that are loaded
    f32 within = (exact - origin) * tiles_per_unit;
    if (clamped) within = rounded < 0 ? near_side : rounded < extent ? within : far_side;
    if (bilinear) return clamp_to(within, near_side, far_side);
    return static_cast<f32>(static_cast<f64>(clamp_to(within * far_side, near_side, far_side)) - half_texel);
  }
};

// Vertices are written in the order in which they are cut and sorted once, so the memory needed follows the size of the
// batch and not the way it spreads over the tiles. A batch too large to hold is drawn in instalments, each a flush of
// its own: the level's words go again, a tile that two instalments reach is loaded for each, and no strip goes on
// across the break. Such a batch is kept by no display list.
class tile_caches {
 public:
  static constexpr u32 max_words = 1U << 23;

  tile_caches(gl_context* gl, const tex_private& tex, u32 start_level, tile_flush* flush);

  const tile_axis& across() const { return across_; }
  const tile_axis& down() const { return down_; }
  tile_grid grid() const { return across_.grid; }

  // Room for more words of a tile, to which the axes move; null without memory, which ends the batch.
  u32* append(tile_origin tile, u32 words) {
    if (tile != origin_ || used_ + words > room_) [[unlikely]] {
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
  bool start_run(tile_origin origin, u32 words);
  void end_run();
  bool list_tile(u32 tile);
  bool sort_by_tile();
  bool fail();

  gl_context* gl_;
  const tex_private& tex_;
  tile_cache_set& set_;
  u32 start_level_;
  tile_flush* flush_;
  tile_axis across_, down_;

  u32 node_count_ = 0;
  u32 run_count_ = 0;
  tile_origin origin_{};  // of the run being written
  u32 run_node_ = 0;
  u32 run_start_ = 0;
  u32 used_ = 0;
  u32 room_ = 0;  // none while no run is open
  bool failed_ = false;
  bool whole_ = true;
};

}  // namespace hxr
