/*
 * Keeps the cut tiles of textured buffers with the display list that draws them, one set for each
 * start level. `record_of` finds or makes a list's record, `validate` empties it when the state it
 * was cut under has changed, `is_lod` looks up a level and `keep` adds one. Records hang in a
 * chain for each context; `lists_mutex` guards the links, and is taken before a list's own mutex.
 */
#include "state/threads.h"
#include "tessellate/list_cache.h"
#include "tessellate/parsers.h"

namespace hxr {
namespace {

template <class T>
bool copy_into(buffer<T>& copy, std::span<const T> original) {
  if (!copy.allocate(original.size())) return false;
  std::copy(original.begin(), original.end(), copy.begin());
  return true;
}

// The caller holds `lists_mutex`.
void release(shared_lists& shared, tex_cache_link* unwanted) {
  // Owns the link, and with it the record and its level sets. Declared before the lock, it is
  // freed only after the list's mutex has been let go.
  const owned<tex_cache_link> link(unwanted);
  const host_lock after_any_replay(&link->list->list_mutex);
  link->list->tex_cache = nullptr;
  (link->previous != nullptr ? link->previous->next : shared.cache_chains[link->chain]) = link->next;
  if (link->next != nullptr) link->next->previous = link->previous;
}

}  // namespace

cache_key::cache_key(const gl_context& gl, const tex_private& tex, const buffer_source& source)
    : data(source.first()),
      buffer_count(source.lengths().size()),
      first_length(source.lengths().empty() ? 0 : source.lengths().front()),
      buffer_format(gl.buffer_format),
      cache_mask(gl.buffer_element_mask),
      mode(context_of(&gl).cur_prim),
      flat(gl.shade_model == GL_FLAT),
      counter_clockwise(gl.front_face == GL_CCW),
      cache_width(tex.tex_width),
      cache_height(tex.tex_height),
      bilinear(tex.mag_filter == GL_LINEAR),
      clamp_s(tex.wrap_s == GL_CLAMP),
      clamp_t(tex.wrap_t == GL_CLAMP),
      coordinates(source.coordinates()) {}

void tex_parse_state::validate(const gl_context& gl, const cache_key& wanted) {
  // If a buffer without colours was cut while the current colour was red, a change to blue fails
  // the second test and all levels go, though the key is the same.
  if (key == wanted && inherited.still_current(gl)) return;
  key = wanted;
  inherited = {};
  level_sets.reset();
}

void tex_parse_state::keep(const tile_vertices& cut, const inherited_values& taken) {
  owned<tile_list> kept = make_owned<tile_list>();
  // `cut` holds only views, so the words are copied. If memory runs out the record stays as it
  // was, and the level is merely not kept.
  if (kept == nullptr || !copy_into(kept->tiles, cut.tiles) || !copy_into(kept->words, cut.words)) return;
  // These views point into the buffers of `kept` itself, so they can be set only after both
  // copies, and stay good when its owner is moved.
  kept->vertices = {cut.start_level, kept->tiles, kept->words};
  kept->next_list = std::move(level_sets);
  level_sets = std::move(kept);
  inherited = taken;
}

tex_parse_state* record_of(const gl_context& gl, list_rec& list) {
  if (list.tex_cache != nullptr) return list.tex_cache;
  owned<tex_cache_link> link = make_owned<tex_cache_link>();
  if (link == nullptr) return nullptr;
  link->record.link = link.get();
  link->list = &list;
  // `release` may be called through another context, so the link remembers whose chain it heads.
  link->chain = gl.ctx_index;

  const host_lock chains(&gl.shared_lists->lists_mutex);
  tex_cache_link*& first = gl.shared_lists->cache_chains[gl.ctx_index];
  link->next = first;
  if (first != nullptr) first->previous = link.get();
  first = link.release();
  list.tex_cache = &first->record;
  return list.tex_cache;
}

const tile_vertices* is_lod(u32 level, const tile_list* first) {
  for (const tile_list* cut = first; cut != nullptr; cut = cut->next_list.get())
    if (cut->vertices.start_level == level) return &cut->vertices;
  return nullptr;
}

void tka_hxr_delete_private_data(gl_context* gl, list_rec* list) {
  if (gl->shared_lists == nullptr || list == nullptr) return;
  const host_lock chains(&gl->shared_lists->lists_mutex);
  if (list->tex_cache != nullptr) release(*gl->shared_lists, list->tex_cache->link);
}

void tka_hxr_tex_delete(gl_context* gl, shared_lists* shared) {
  if (shared == nullptr) return;
  // Each `release` moves the head of the chain on to the next link, which ends the loop.
  const host_lock chains(&shared->lists_mutex);
  while (tex_cache_link* first = shared->cache_chains[gl->ctx_index]) release(*shared, first);
}

}  // namespace hxr
