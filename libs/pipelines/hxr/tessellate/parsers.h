// Textured primitives. Each call of a parser is one batch, cut along the bound texture's tiles and drawn tile by tile.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

buffer_parser tka_hxr_parse_tex_buffer;
array_parser tka_hxr_parse_arrays_tex;
elements_parser tka_hxr_parse_elements_tex;

// `count` buffers that lie back to back, each a primitive of its own.
void tka_hxr_parse_tex_multi_buffer(gl_context* gl, u32 count, const u32* lengths, const void* first_buffer,
                                    list_rec* list);

// The tessellator for vertices that carry these attributes beyond their position.
const tess_func_set* tess_funcs_for(bool has_color, bool has_normal);

// Host slots that release what display lists keep of their textured batches: that of one list, and all that this
// context has made.
void tka_hxr_delete_private_data(gl_context* gl, list_rec* list);
void tka_hxr_tex_delete(gl_context* gl, shared_lists* shared);

}  // namespace hxr
