// Host vertex buffers on their way to the geometry engine.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

void tka_hxr_process_vertex_list(gl_context* gl, s32 nbytes, u32 aux, const void* buffer, list_rec* list);
// The buffers lie back to back; their lengths are in bytes.
void tka_hxr_process_multi_vertex_list(gl_context* gl, u32 n, const u32* lengths, u32, const void* buffer,
                                       list_rec* list);

// Chooses `buffer_func` for the format, and loads `fco` if that parser streams.
void tka_hxr_buffer_changed(gl_context* gl, u32 mode, u64 format);

// Item by item. This one alone takes a negative length, for the first vertex only.
buffer_parser tka_hxr_parse_buffer;

// With a header before each vertex.
buffer_parser tka_hxr_output_special_buffer;
buffer_parser tka_hxr_output_hollow_tris_buffer;
buffer_parser tka_hxr_output_hollow_quads_buffer;
buffer_parser tka_hxr_output_hollow_polys_buffer;

// The buffer hook of GL_LINE_LOOP.
buffer_parser tka_hxr_output_lloop_buffer;

}  // namespace hxr
