/*
 * Carries out glAccum by preparing the device and leaving the arithmetic to tkaAccum. GL_ACCUM and
 * GL_LOAD first select the colour buffer to read, GL_RETURN puts the pixel registers into a plain
 * copying state, and other operations or non-window drawables go straight to the host. The
 * drawable lock is held throughout, and registers changed on the way are reloaded from
 * shadow_regs.
 */
#include "hxr/host_calls.h"
#include "pixel/accum.h"
#include "pixel/raster_state.h"
#include "window/buffer_select.h"
#include "window/lock.h"

namespace hxr {
namespace {

// The count reserved must match the six stores. GL_RETURN calls this twice, first with a temporary
// set and then with the shadow copy to undo it.
void store_pixel_controls(gl_context* gl, const register_images& words) {
  reservation out = fifo_of(gl).reserve(6);
  out.store(reg::FBC, words.fbc);
  out.store(reg::PPC, words.ppc);
  out.store(reg::FBCMP, words.fbcmp);
  out.store(reg::alpha_test, words.alpha_test);
  out.store(reg::raster_op, words.raster_op);
  out.store(reg::stcntl, words.stcntl);
}

void accumulate(gl_context* gl, u32 op, f32 value) {
  tka_hxr_set_fb_read_base(gl, GL_COLOR, false);
  tkaAccum(gl, op, value);
  // Selecting the eye to read has also made it the only one drawn.
  fifo_of(gl).write(reg::FBC, context_of(gl).shadow_regs.fbc);
}

// The host's stores must reach the colour buffers as they are, and nothing else.
void return_to_frame_buffer(gl_context* gl, f32 value) {
  // With no visible rectangle there is nothing to return, and the registers stay as they are.
  if (gl->clip_list_ptr->count <= 0) return;
  store_pixel_controls(gl, {.fbcmp = fbcmp::match_ab::always | fbcmp::z_compare::always,
                            .fbc = fbc::z_channel::off,
                            .ppc = plain_pixels | ppc::color_channel_source::variable | pixel_x_source(gl),
                            .raster_op = raster_op::copy_all,
                            .alpha_test = alpha_test::pass_all,
                            .stcntl = stcntl::keep_all});
  fifo_of(gl).pixel_idle_wait();
  tkaAccum(gl, GL_RETURN, value);

  ctx_info& ci = context_of(gl);
  store_pixel_controls(gl, ci.shadow_regs);
  ci.cur_prim = no_primitive;
}

}  // namespace

bool tka_hxr_accum_buf_alloc(gl_context* gl) {
  gl_drawable* owner = window_of(gl).drawable != nullptr ? window_of(gl).drawable : gl->draw_drawable;
  // A buffer already present is reused. A result of 0 from the allocation means failure.
  if (owner->sw_buffer.present() || tkaAllocateSWBuffer(owner, sw_buffer_accumulation) != 0) return true;
  tkaSetError(gl, GL_OUT_OF_MEMORY);
  return false;
}

void tka_hxr_accum_buf_free(drawable_info* window) {
  buffer_rec& buffer = window->drawable->sw_buffer;
  if (!buffer.present()) return;
  tkaDestroySWBuffer(window->drawable, &buffer);
  // Only the place bits are cleared; the other flags survive.
  buffer.buf_flags &= static_cast<u8>(~buffer_rec::place_mask);
}

void tka_hxr_accum(gl_context* gl, u32 op, f32 value) {
  const drawable_lock lock(gl);
  if (!tka_hxr_accum_buf_alloc(gl)) return;

  const bool on_device = gl->draw_drawable->not_window == 0;
  if (on_device && (op == GL_ACCUM || op == GL_LOAD)) {
    accumulate(gl, op, value);
  } else if (on_device && op == GL_RETURN) {
    return_to_frame_buffer(gl, value);
  } else {
    tkaAccum(gl, op, value);
  }
}

}  // namespace hxr
