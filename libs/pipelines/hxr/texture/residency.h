// Getting the bound texture ready for a batch. These take the object's mutex themselves, and only while they run.
#pragma once

#include "texture/records.h"

namespace hxr {

// The context's record of `cur_texobj`, made if need be and in step with the object. Null when nothing is bound, when
// what is bound has no image, and without memory.
tex_private* bound_texture(gl_context* gl);

// Builds what the tile loads need, unless that is up to date. False when the texture cannot be drawn, or without
// memory. A batch reads the record's sizes and parameters after this; they then hold until the batch ends.
[[nodiscard]] bool make_resident(gl_context* gl, tex_private& tex);

// Whether batches are drawn from the base level alone.
inline bool nolod(const gl_context* gl, const tex_private& tex) {
  return !is_mipmapped(tex.min_filter) || device_of(gl).no_lod;
}

// How many levels of a resident texture a batch may start from, at least one: those that have tiles, and that are
// still a whole tile wide and high. A smaller level is stretched over its tile, which coordinates allow for only in the
// base level.
u32 start_levels(const tex_private& tex);

}  // namespace hxr
