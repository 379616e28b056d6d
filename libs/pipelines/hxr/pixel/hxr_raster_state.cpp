/*
 * Derives from the context what the pixel operations need: depth and colour as device words,
 * surfaces to draw on or read from, and scratch memory. The answers hold for the present state
 * only. Loading the constant alpha, selecting a read surface and acquiring scratch also change the
 * context.
 */
#include <cstdio>

#include "pixel/raster_state.h"
#include "window/buffer_select.h"

namespace hxr {

u32 raster_depth(const gl_context* gl) {
  return to_u32(gl->raster_pos[2] * static_cast<f32>(depth_stencil::depth_one));
}

u32 raster_color_word(const gl_context* gl) {
  const ctx_info& ci = context_of(gl);
  const f32* color = gl->raster_color;
  if (gl->rgba_mode == 0) return pack_index(ci.sov_state.visible_index(index_byte(color[0])));
  const f32 alpha = ci.blend_flags.has(blend_flag::constant_alpha) ? gl->alt_alpha : color[3];
  return pack_color(color[0], color[1], color[2], alpha);
}

void load_constant_alpha(gl_context* gl) {
  fifo_of(gl).write(reg::const_color, color_byte(gl->alt_alpha) << alpha_shift);
  // The register now holds alpha alone, and the flag records that.
  context_of(gl).fg_color_borrowed = true;
}

bool is_zoomed(const gl_context* gl) {
  // A negative zoom, such as -1 for a flipped image, counts as zoomed.
  const auto off_one = [](f32 zoom) { return static_cast<f64>(zoom) > 1.01 || static_cast<f64>(zoom) < 0.99; };
  return off_one(gl->pixel_zoom[0]) || off_one(gl->pixel_zoom[1]);
}

draw_surfaces::draw_surfaces(const gl_context* gl) {
  if (gl->rgba_mode != 0) {
    surfaces_[count_++] = surface_of(gl, fb_pixel_view);
    return;
  }
  const auto add = [&](const mpg_info& buffer) {
    u8* base = buffer.base_in(gl->dev_base);
    // Front and back may share one base; it is then listed once, so that no pixel is drawn twice.
    if (count_ == 0 || surfaces_[0].base != base) surfaces_[count_++] = {base, 1};
  };
  const auto& select = context_of(gl).buffer_select;
  if (select.draw_front) add(window_of(gl).front());
  if (select.draw_back) add(window_of(gl).back());
}

surface select_read_surface(gl_context* gl, u32 kind) {
  // This comes first because it may set the `read_base` used below.
  tka_hxr_set_fb_read_base(gl, kind, true);
  const ctx_info& ci = context_of(gl);
  const s32 pixel_bytes = gl->rgba_mode == 0 || is_one_channel(kind) ? 1 : fb_pixel_view.pixel_bytes;

  // With no buffer to read, `read_base` is still that of some earlier read, or null.
  const bool unselected = kind == GL_COLOR && !ci.buffer_select.read_front && !ci.buffer_select.read_back;
  return {unselected ? read_window_of(gl).front().base_in(gl->dev_base) : ci.read_base, pixel_bytes};
}

// Returns null, after a message, when the room cannot be had. The context has one scratch area, so
// a later call takes over the earlier one's.
u8* acquire_scratch(ctx_info& ci, usize bytes, scratch_site site) {
  if (ci.scratch.ensure(bytes)) return ci.scratch.data();
  std::fprintf(stderr, "\nAssertion failed in module '%s' at line %d\n", "m4/jvr_raster", static_cast<s32>(site));
  std::fprintf(stderr, "\t%s\n\n", "ctx_info->scratch != NULL");
  return nullptr;
}

}  // namespace hxr
