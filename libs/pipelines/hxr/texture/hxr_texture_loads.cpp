/*
 * Streams texels and colour tables to the device. Each load follows one pattern: switch load_mode
 * to texels, set the address, send the bursts, then return to vertices and close with end_of_load,
 * so that ordinary drawing can go on. output_level_words announces the format and burst size that
 * load_tile's data must match, and it reads fields filled in by output_function and
 * describe_level.
 */
#include "device/numbers.h"
#include "device/stream.h"
#include "texture/loads.h"
#include "texture/tiles.h"
#include "texture/untiled.h"

namespace hxr {
namespace {

using target = tex_load_format::target;

// The texel format and the target are or-ed in unshifted, so their bits must not overlap the burst
// size.
constexpr u32 load_format(u32 texel, u32 burst_texels, u32 into) {
  return texel | burst_texels << tex_load_format::burst_texels_shift | into;
}

// Every lane carries texels, and the fifteenth ends the burst.
constexpr u32 texel_lanes = fco::texels * 0x01010101;
// The top byte of a word is its first lane, so bits 8 to 15 of the fourth word are lane fifteen.
constexpr std::array<u32, fco::words> texel_input{texel_lanes, texel_lanes, texel_lanes, texel_lanes | fco::emit << 8};

constexpr u32 table_entries = std::tuple_size_v<color_table>;
constexpr u32 table_burst_entries = 31;

// A burst is always full: at entry `end` it goes on from the start of the table.
void send_table_burst(fifo queue, const u32* table, u32 first, u32 end) {
  const u32 last = first + table_burst_entries - 1;
  reservation out = queue.reserve(table_burst_entries + 1);
  for (u32 i = first; i < last; ++i) out.store(reg::ge_data, table[i % end]);
  // The last entry goes to ge_data_end, so the loop above stops one short of the full 31.
  out.store(reg::ge_data_end, table[last % end]);
}

}  // namespace

void output_level_words(gl_context* gl, const tex_private& tex, u32 level) {
  const tile_level& tiles = tex.tile_levels[level];
  reservation out = fifo_of(gl).reserve(3);
  out.store(high_twin(reg::tex_levels_below), tiles.levels_below);
  // An untiled texture is sent in the host's own layout, so both the format and the texels per
  // burst come from the notile fields.
  out.store(high_twin(reg::tex_load_format), tex.tile_mode == tiling::untiled
                                                 ? load_format(tex.notile_format, tex.notile_burst_texels, target::tile)
                                                 : load_format(tex.tile_format, tiles.texels_per_burst, target::tile));
  out.store(high_twin(reg::load_control), load_control::tile | (tiles.words_per_burst + 1));
}

// Expects whole bursts; both callers pass a multiple of burst_bytes. The inner scope ends the
// first reservation before stream_copy writes to the same queue.
void send_tile_texels(fifo queue, const u8* bursts, usize bytes) {
  {
    reservation out = queue.reserve(6);
    out.store(high_twin(reg::load_mode), load_mode::texels);
    out.store(high_twin(reg::load_address), 0U);
    out.store_each(high_twin(reg::fco), texel_input);
  }
  stream_copy(queue, bursts, bytes);
  reservation out = queue.reserve(4);
  out.store(high_twin(reg::load_mode), load_mode::vertices);
  out.store(high_twin(reg::ge_data), load_control::end_of_load);
  out.store(high_twin(reg::ge_data_end), 0U);
}

void load_tile(gl_context* gl, const tex_private& tex, u32 level, u32 tile) {
  const tile_level& tiles = tex.tile_levels[level];
  if (tile >= tiles.tile_count) return;
  if (tex.tile_mode == tiling::untiled) return write_texture_tree_notiles(gl, tex, tile);
  // Trees lie tree_bytes apart, but the length sent is rounded up to bursts, so it may exceed one
  // tree; build_level sizes the buffer for this.
  send_tile_texels(fifo_of(gl), &tiles.tile_buffer[usize{tile} * tiles.tree_bytes],
                   usize{tiles.bursts_per_tile} * burst_bytes);
}

// The table must have table_entries readable entries even when `entries` is smaller, because short
// loads are filled up from what follows.
void tka_hxr_write_texture_clut(gl_context* gl, s32 entries, const u32* table) {
  fifo queue = fifo_of(gl);
  {
    reservation out = queue.reserve(5);
    out.store(reg::tex_load_format,
              load_format(tex_load_format::texel::abgr8, table_burst_entries, target::color_table));
    out.store(reg::load_control, load_control::color_table | (table_burst_entries + 1));
    out.store(reg::load_mode, load_mode::texels);
    out.store(reg::load_address, 0U);
    out.store(reg::prim_code, prim_code::before_table);
  }

  // The last burst is filled up with the entries that follow, if the table has enough of them.
  const u32 count = static_cast<u32>(entries);
  // With a table of 256 entries, all in use, the ninth burst starts at 248: it sends entries 248
  // to 255, then wraps to 0 to 22, which makes 31.
  for (u32 first = 0; first < count; first += table_burst_entries)
    send_table_burst(queue, table, first, first + table_burst_entries > table_entries ? count : table_entries);

  reservation out = queue.reserve(4);
  out.store(reg::load_mode, load_mode::vertices);
  out.store(reg::prim_code, prim_code::after_table);
  out.store(reg::ge_data, load_control::end_of_load);
  out.store(reg::ge_data_end, 0U);
}

// Gives the context a table in which each index stands for itself, and makes it current before
// sending it.
void init_texture_clut(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  for (u32 i = 0; i < table_entries; ++i) ci.identity_clut[i] = pack_index(i);
  ci.tex_clut = ci.identity_clut;
  tka_hxr_write_texture_clut(gl, table_entries, ci.identity_clut.data());
}

}  // namespace hxr
