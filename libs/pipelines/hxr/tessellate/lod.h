// The start level of a batch: the coarsest at which its least minified triangle still has a texel for each pixel.
#pragma once

#include <span>

#include "texture/records.h"

namespace hxr {

// For a resident texture and a current mode that forms triangles. Each reads what the parser of its kind would.
u32 calc_lod(gl_context* gl, const tex_private& tex, const void* buffer, u32 nbytes);
u32 calc_multi_lod(gl_context* gl, const tex_private& tex, const void* first_buffer, std::span<const u32> lengths);
u32 calc_lod_array(gl_context* gl, const tex_private& tex, const vertex_array_state& arrays, s32 first, s32 count);
u32 calc_lod_element(gl_context* gl, const tex_private& tex, const vertex_array_state& arrays, s32 count, u32 type,
                     const void* indices);

}  // namespace hxr
