// What the textured batches of a context keep from one to the next: buffers that only grow.
#pragma once

#include "state/memory.h"

namespace hxr {

// The vertices of a batch that fall into one tile, as a range of words in the form that the device takes.
struct tile_cache {
  u32 tile;
  u32 first;
  u32 words;
};

// Words that were cut one after another for the same tile.
struct tile_run {
  u32 node;  // which of the batch's tile_caches
  u32 words;
};

struct tile_cache_set {
  buffer<u32> cache_node;    // by tile: where in `nodes` it was last listed, by this batch or an earlier one
  buffer<tile_cache> nodes;  // in order of first use
  buffer<tile_run> runs;
  buffer<u32> as_cut;   // the words of the runs
  buffer<u32> by_tile;  // the same, sorted for the flush
};

struct tess_state {
  // The texture of the last batch and the tile of its last piece. Whoever frees a tex_private clears it here.
  struct {
    s32 tile = -1;
    s32 second = -1;
    const tex_private* texture = nullptr;
  } tile_cache_keys;

  bool tex_begin_flag = false;  // the batch is not replayed from a display list
  tile_cache_set caches;
};

}  // namespace hxr
