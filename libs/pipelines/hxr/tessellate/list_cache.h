// What a display list keeps of its textured batch, so that a replay need not cut it again.
//
// Any context of the share group may replay or delete a list, on any thread. A record's contents are guarded by its
// list's `list_mutex` and the chains by `lists_mutex`; `tex_cache` changes only under both. A replay takes the second
// inside the first, but only for a list that has no record. A release takes them the other way round, but only for a
// list that has one, so neither can wait for the other. The host holds neither when it calls the pipeline.
#pragma once

#include "tessellate/buffer_source.h"
#include "tessellate/tile_caches.h"

namespace hxr {

// All that cut vertices depend on, but for the start level and inherited_values. The texels are not among it: they are
// sent anew by every flush.
struct cache_key {
  cache_key(const gl_context& gl, const tex_private& tex, const buffer_source& source);

  bool operator==(const cache_key&) const = default;

  const void* data;
  usize buffer_count;
  u32 first_length;
  u64 buffer_format, cache_mask;
  s32 mode;
  bool flat, counter_clockwise;
  u32 cache_width, cache_height;
  bool bilinear, clamp_s, clamp_t;
  tex_coord_sources coordinates;
};

// The batch as it was cut for one start level.
struct tile_list {
  tile_vertices vertices;  // of the two below
  buffer<tile_cache> tiles;
  buffer<u32> words;
  owned<tile_list> next_list;  // there are no more than a texture has levels
};

struct tex_parse_state {
  std::optional<cache_key> key;
  inherited_values inherited;
  owned<tile_list> level_sets;
  tex_cache_link* link = nullptr;

  // Forgets what was cut under other conditions.
  void validate(const gl_context& gl, const cache_key& wanted);
  // Keeps a copy, memory permitting.
  void keep(const tile_vertices& cut, const inherited_values& taken);
};

// Owns a record, in the chain of the context that made it. A chain owns its links.
struct tex_cache_link {
  tex_parse_state record;
  list_rec* list = nullptr;
  u32 chain = 0;
  tex_cache_link* previous = nullptr;
  tex_cache_link* next = nullptr;
};

// The list's record, made if need be; null without memory. The caller holds `list_mutex`.
tex_parse_state* record_of(const gl_context& gl, list_rec& list);

// What was cut for a start level, or null.
const tile_vertices* is_lod(u32 level, const tile_list* first);

}  // namespace hxr
