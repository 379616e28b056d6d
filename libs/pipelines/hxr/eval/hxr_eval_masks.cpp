// The frame buffer's planes: which of them may be written, and what a clear fills them with.
#include "device/layout.h"
#include "eval/common.h"
#include "eval/fragment.h"

namespace hxr {

// Turns OpenGL's write masks and clear values into the device's form. The colour and index
// functions come in pairs that share plane_mask and clear_color, so each does nothing in the other
// kind of context. Masks are written to the fifo at once, while clear values only wait in the
// context.
void tka_hxr_eval_color_mask(gl_context* gl) {
  if (!is_rgba(gl)) return;
  u32& image = context_of(gl).shadow_regs.plane_mask;
  image = (gl->color_writemask[0] != 0 ? plane_mask::red : 0) | (gl->color_writemask[1] != 0 ? plane_mask::green : 0) |
          (gl->color_writemask[2] != 0 ? plane_mask::blue : 0);
  fifo_of(gl).write(reg::plane_mask, image);
}

void tka_hxr_eval_index_mask(gl_context* gl) {
  if (is_rgba(gl)) return;
  ctx_info& ci = context_of(gl);
  const bool shares_plane_with_wid = window_of(gl).wid_kind == wid_kind::high_bits;
  ci.shadow_regs.plane_mask = pack_index(gl->index_writemask);
  // Where the index shares its plane with the wid, the mask keeps only the bits below the wid, or
  // drawing would write over it.
  ci.shadow_regs.index_mask = gl->index_writemask & (shares_plane_with_wid ? index_mask::below_wid : index_mask::all);
  // Tests the application's own mask, not the one cut above, so the cut alone gives no reason.
  set_overlay_reason(ci, reason::overlay_index_mask, ci.sov_state.on && gl->index_writemask != index_mask::all);

  reservation out = fifo_of(gl).reserve(2);
  out.store(reg::plane_mask, ci.shadow_regs.plane_mask);
  out.store(reg::index_mask, ci.shadow_regs.index_mask);
}

void tka_hxr_eval_depth_mask(gl_context* gl) {
  u32& image = context_of(gl).shadow_regs.fbc;
  // OpenGL writes no depth while the depth test is off, whatever the mask says.
  const bool written = gl->depth_test_enabled != 0 && gl->depth_writemask != 0;
  set_field<fbc::z_channel>(image, written ? fbc::z_channel::on : fbc::z_channel::off);
  fifo_of(gl).write(reg::FBC, image);
}

void tka_hxr_eval_stencil_mask(gl_context* gl) {
  fifo_of(gl).write(reg::stencil_write_mask, gl->stencil_writemask & depth_stencil::stencil_max);
}

void tka_hxr_eval_clear_color(gl_context* gl) {
  const f32* color = gl->clear_color_value;
  if (is_rgba(gl)) context_of(gl).clear_color = pack_color(color[0], color[1], color[2], color[3]);
}

void tka_hxr_eval_clear_index(gl_context* gl) {
  // Goes through a signed integer, because converting a negative float straight to unsigned is
  // undefined: -1.0 becomes all ones.
  if (!is_rgba(gl)) context_of(gl).clear_color = pack_index(static_cast<u32>(to_s32(gl->clear_index_value)));
}

void tka_hxr_eval_clear_depth(gl_context* gl) {
  // Clamped before it is scaled, so the result cannot pass depth_one; 0.5 gives half of it.
  context_of(gl).clear_depth = to_u32(clamp_to(gl->clear_depth_value, 0.0, 1.0) * depth_stencil::depth_one);
}

void tka_hxr_eval_clear_stencil(gl_context* gl) {
  context_of(gl).clear_stencil = gl->stencil_clear_value & depth_stencil::stencil_max;
}

}  // namespace hxr
