// Keeping the device inside the visible region of a window.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// Chooses the cheapest way to express the context's clip list, and loads it.
void tka_hxr_eval_vclip(gl_context* gl);

void tka_hxr_set_vclip_params(gl_context* gl, const vclip_record* pass);

// Loads one of the `vclip_count` passes.
void load_clip_pass(gl_context* gl, u32 pass);

// Draws once or, when no single set of clip registers can hold the region, once for each pass.
template <class Draw>
void for_each_clip_pass(gl_context* gl, Draw draw) {
  const ctx_info& ci = context_of(gl);
  const u32 passes = ci.vclip_multipass ? ci.vclip_count : 1;
  for (u32 pass = 0; pass < passes; ++pass) {
    if (ci.vclip_multipass) load_clip_pass(gl, pass);
    draw();
  }
}

// Rotates a pattern that starts at the window's corner (dx, dy) into one that starts at the screen's.
void tka_hxr_swizzle_area_pattern(const stipple_pattern* source, stipple_pattern* rotated, u32 dx, u32 dy);

}  // namespace hxr
