#include "eval/view.h"
#include "state/threads.h"
#include "tessellate/array_source.h"
#include "tessellate/cutting_stage.h"
#include "tessellate/list_cache.h"
#include "tessellate/lod.h"
#include "tessellate/parsers.h"
#include "texture/header.h"
#include "texture/residency.h"

namespace hxr {
namespace {

// The bound texture, with the device set up to draw it. Null when there is nothing to draw with.
tex_private* begin_batch(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  // Only filled polygons are textured, and only they have a sequence table and a tessellator.
  if (!ci.primitive_loaded() || ci.cur_prim_seq == nullptr || ci.tess_funcs == nullptr) return nullptr;
  tex_private* tex = bound_texture(gl);
  if (tex == nullptr || !make_resident(gl, *tex)) return nullptr;

  if (ci.tess.tile_cache_keys.texture != tex) ci.tess.tile_cache_keys = {.texture = tex};
  output_header(gl, ci, *tex);
  if (ci.view_dirty.has(view_part::texture_matrix)) tka_hxr_eval_tex_mat(gl);
  return tex;
}

// Every draw stores its own prim_code, but trusts the input format for as long as its parser stays chosen.
void end_batch(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  const prim_mode_info& mode = ci.cur_mode();
  fifo_of(gl).write(reg::prim_attr, mode.class_ptr->attr_word | mode.attr_or);
  ci.forget_parsers();
}

// The sequence of every batch. `estimate` finds its start level, and `draw` draws it from there.
template <class Estimate, class Draw>
void run_batch(gl_context* gl, Estimate estimate, Draw draw) {
  const tex_private* tex = begin_batch(gl);
  if (tex == nullptr) return;
  draw(*tex, nolod(gl, *tex) ? 0 : estimate(*tex));
  end_batch(gl);
}

// Cuts and flushes a batch, and returns it if that could be done in one go. `feed` gives the assembler its vertices.
template <class Feed>
std::optional<tile_vertices> cut_and_draw(gl_context* gl, const tex_private& tex, u32 level, Feed feed) {
  const tess_func_set& funcs = *context_of(gl).tess_funcs;
  tile_caches caches(gl, tex, level, funcs.flush);
  cutting_stage stage(*gl, tex, funcs, caches);
  assembler triangles(context_of(gl), stage);
  feed(triangles);

  const tile_vertices cut = caches.take();
  funcs.flush(gl, tex, cut);
  return caches.holds_whole_batch() && !caches.failed() ? std::optional(cut) : std::nullopt;
}

// A display list replays what it has kept, or else keeps what is cut now.
void draw_buffers(gl_context* gl, const tex_private& tex, u32 level, const buffer_source& source, list_rec* list) {
  tex_parse_state* record = list != nullptr ? record_of(*gl, *list) : nullptr;
  if (record != nullptr) {
    record->validate(*gl, cache_key(*gl, tex, source));
    if (const tile_vertices* kept = is_lod(level, record->level_sets.get()))
      return context_of(gl).tess_funcs->flush(gl, tex, *kept);
  }

  inherited_values inherited;
  const auto cut = cut_and_draw(gl, tex, level, [&](auto& triangles) { inherited = source.feed(triangles); });
  if (record != nullptr && cut) record->keep(*cut, inherited);
}

template <class Estimate>
void buffer_batch(gl_context* gl, const buffer_source& source, list_rec* list, Estimate estimate) {
  bool& immediate = context_of(gl).tess.tex_begin_flag;
  if (list == nullptr || gl->shared_lists == nullptr) immediate = true;
  const host_lock replaying(immediate ? nullptr : &list->list_mutex);
  run_batch(gl, estimate, [&](const tex_private& tex, u32 level) {
    draw_buffers(gl, tex, level, source, immediate ? nullptr : list);
  });
}

// Arrays are never kept: the application can change them unseen.
template <class Estimate>
void array_batch(gl_context* gl, const array_source& source, Estimate estimate) {
  context_of(gl).tess.tex_begin_flag = true;
  run_batch(gl, estimate, [&](const tex_private& tex, u32 level) {
    cut_and_draw(gl, tex, level, [&](auto& triangles) { source.feed(triangles); });
  });
}

}  // namespace

void tka_hxr_parse_tex_buffer(gl_context* gl, s64 nbytes, u64 /*aux*/, const void* buffer, list_rec* list) {
  const u32 length = static_cast<u32>(std::max<s64>(nbytes, 0));
  buffer_batch(gl, buffer_source(gl, buffer, {&length, 1}), list,
               [&](const tex_private& tex) { return calc_lod(gl, tex, buffer, length); });
}

void tka_hxr_parse_tex_multi_buffer(gl_context* gl, u32 count, const u32* lengths, const void* first_buffer,
                                    list_rec* list) {
  const buffer_source source(gl, first_buffer, {lengths, count});
  buffer_batch(gl, source, list,
               [&](const tex_private& tex) { return calc_multi_lod(gl, tex, first_buffer, source.lengths()); });
}

void tka_hxr_parse_arrays_tex(gl_context* gl, const vertex_array_state* arrays, s32 first, s32 count,
                              list_rec* /*list*/) {
  array_batch(gl, array_source(gl, *arrays, first, count),
              [&](const tex_private& tex) { return calc_lod_array(gl, tex, *arrays, first, count); });
}

void tka_hxr_parse_elements_tex(gl_context* gl, u32 /*mode*/, s32 count, u32 type, const void* indices,
                                list_rec* /*list*/) {
  const vertex_array_state& arrays = *gl->vertex_arrays;
  array_batch(gl, array_source(gl, arrays, count, type, indices),
              [&](const tex_private& tex) { return calc_lod_element(gl, tex, arrays, count, type, indices); });
}

}  // namespace hxr
