// Loading the texture unit: a tile's texels, and the colour table. All reserve through the context's own count.
#pragma once

#include "texture/records.h"

namespace hxr {

// The three words that describe the tiles of `level`, which is below start_levels(tex). After output_header.
void output_level_words(gl_context* gl, const tex_private& tex, u32 level);

// Whole bursts, between the words that open and close a load.
void send_tile_texels(fifo queue, const u8* bursts, usize bytes);

// Loads one tile of that level, tiled or not: row times tiles across, plus column. Overwrites the vertex input format.
void load_tile(gl_context* gl, const tex_private& tex, u32 level, u32 tile);

// Loads the first `entries` of a table of 256. Overwrites prim_code.
void tka_hxr_write_texture_clut(gl_context* gl, s32 entries, const u32* table);

// Fills a new context's two colour tables with the identity, and loads that.
void init_texture_clut(gl_context* gl);

}  // namespace hxr
