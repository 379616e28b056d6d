/*
 * Brackets a pixel operation of the host: the begin call prepares the device and the end call puts
 * it back. Begin chooses who moves the pixels, locks the windows concerned, then loads the
 * registers for the device's or the host's path. End restores registers from the context's shadow
 * images, unlocks, and lets the traps resume. The two share `raster_copy_type` and the render
 * level held in the context, so they must be called in pairs with the same operation.
 */
#include "hxr/host_calls.h"
#include "pixel/raster.h"
#include "pixel/raster_level.h"
#include "pixel/raster_state.h"
#include "primitive/fragment_ops.h"
#include "window/buffer_select.h"
#include "window/buffers.h"
#include "window/lock.h"

namespace hxr {
namespace {

bool reads(raster_op_code op) { return op == raster_op_code::read || op == raster_op_code::copy; }
bool writes_image(raster_op_code op) { return op == raster_op_code::draw || op == raster_op_code::copy; }
bool is_depth_or_stencil(u32 kind) { return kind == GL_DEPTH || kind == GL_STENCIL; }

u32 pixel_kind(raster_op_code op, u32 format, u32 type) {
  // A copy has no format of its own: its `type` argument already holds the kind of plane.
  if (op == raster_op_code::copy) return type;
  if (format == GL_STENCIL_INDEX) return GL_STENCIL;
  return format == GL_DEPTH_COMPONENT ? GL_DEPTH : GL_COLOR;
}

// The window to lock beside the draw drawable, which it may be; or null.
gl_drawable* window_read_by(const gl_context* gl, raster_op_code op) {
  // Begin and end both ask this, so the read drawable must not change in between, or another
  // window would be unlocked than was locked.
  if (!reads(op) || gl->read_drawable == nullptr || reads_pixmap(gl)) return nullptr;
  const drawable_info* window = gl->read_drawable->drawable_info_ptr;
  return window != nullptr ? window->drawable : gl->read_drawable;
}

void allocate_planes(gl_context* gl, u32 kind) {
  drawable_info& window = window_of(gl);
  if (kind == GL_STENCIL && !window.has_stencil) tka_hxr_alloc_stencil_buffer(&device_of(gl), &window);
  if (kind == GL_DEPTH && !window.has_zbuffer) tka_hxr_alloc_zbuffer(&device_of(gl), &window);
}

// PPC's x source, with the constant alpha loaded if that is the source.
u32 prepare_x_source(gl_context* gl) {
  // The `wid` source is used only while the alpha test is off. Otherwise the answer depends on the
  // blend flags, and constant alpha is also written to the device here, so this is more than a
  // query.
  if (gl->alpha_test_enabled == 0 && pixel_x_source(gl) == ppc::x_channel_source::wid)
    return ppc::x_channel_source::wid;
  if (!context_of(gl).blend_flags.has(blend_flag::constant_alpha)) return ppc::x_channel_source::variable;
  load_constant_alpha(gl);
  return ppc::x_channel_source::constant;
}

void set_up_device_path(gl_context* gl) {
  const register_images& images = context_of(gl).shadow_regs;
  const u32 x_source = prepare_x_source(gl);
  // The reservation counts the stores that follow; adding or dropping one means changing the
  // number too.
  reservation out = fifo_of(gl).reserve(6);
  out.store(reg::FBC, images.fbc);
  out.store(reg::PPC, unclipped_pixels | x_source);
  out.store(reg::raster_op, images.raster_op);
  out.store(reg::FBCMP, images.fbcmp);
  out.store(reg::FBCMP, fbcmp::match_ab::always);
  out.store(reg::alpha_test, images.alpha_test);
}

void let_host_write_stencil(gl_context* gl) {
  reservation out = fifo_of(gl).reserve(4);
  // FBC is built afresh here, with the Z channel off and the Y channel on. The depth path does the
  // opposite and adds its bits to the context's own FBC image.
  out.store(reg::FBC, fbc::write_buffer_enable::c | fbc::z_channel::off | fbc::y_channel::on);
  out.store(reg::PPC, ppc::color_channel_source::variable);
  out.store(reg::FBCMP, fbcmp::all_pass);
  out.store(reg::stcntl, stcntl::replace_all);
}

void let_host_write_depth(gl_context* gl) {
  const u32 planes = fbc::write_buffer_enable::c | fbc::z_channel::on | fbc::y_channel::off;
  reservation out = fifo_of(gl).reserve(3);
  out.store(reg::FBC, context_of(gl).shadow_regs.fbc | planes);
  out.store(reg::stcntl, stcntl::keep_all);
  out.store(reg::PPC, ppc::color_channel_source::variable);
}

void set_up_host_path(gl_context* gl, raster_op_code op, u32 kind) {
  const u32 x_source = prepare_x_source(gl);
  fifo_of(gl).write(reg::PPC, ppc::color_channel_source::variable | x_source);
  tka_hxr_setup_fragment_ops(gl);
  tka_hxr_set_read_buffer_for_sr(gl);
  // The callback lets the host select the read buffer again in the course of a copy. Stencil
  // copies and pixmap sources do without it.
  if (op == raster_op_code::copy && !reads_pixmap(gl) && kind != GL_STENCIL)
    tkaSrCopyPixelSetReadBuffer(gl, tka_hxr_copypixel_sr_callback);
  if (!writes_image(op)) return;
  if (kind == GL_STENCIL) let_host_write_stencil(gl);
  if (kind == GL_DEPTH) let_host_write_depth(gl);
}

void restore_after_device_path(gl_context* gl, raster_op_code op) {
  const ctx_info& ci = context_of(gl);
  const register_images& images = ci.shadow_regs;
  fifo queue = fifo_of(gl);
  // Begin sends no device setup for a read, so FBC alone is written back.
  if (op == raster_op_code::read) return queue.write(reg::FBC, images.fbc);

  reservation out = queue.reserve(3);
  out.store(reg::FBC, images.fbc);
  out.store(reg::FBCMP, images.fbcmp);
  out.store(reg::PPC, images.ppc);
  // Bitmaps and copies end here; the stencil and alpha-test registers are written back only after
  // a draw.
  if (op != raster_op_code::draw) return;
  if (is_depth_or_stencil(ci.raster_copy_type)) queue.write(reg::stcntl, images.stcntl);
  if (ci.sov_state.on || (ci.raster_copy_type == GL_STENCIL && gl->alpha_test_enabled != 0))
    queue.write(reg::alpha_test, images.alpha_test);
}

void restore_after_host_path(gl_context* gl, raster_op_code op) {
  const ctx_info& ci = context_of(gl);
  const register_images& images = ci.shadow_regs;
  if (op == raster_op_code::copy && ci.raster_copy_type != GL_STENCIL) tkaSrCopyPixelSetReadBuffer(gl, nullptr);

  // These are the cases in which begin called one of the two let_host_write functions, so the
  // registers that those overwrote get their shadow values back.
  if (writes_image(op) && is_depth_or_stencil(ci.raster_copy_type)) {
    reservation out = fifo_of(gl).reserve(4);
    out.store(reg::FBC, images.fbc);
    out.store(reg::FBCMP, images.fbcmp);
    out.store(reg::stcntl, images.stcntl);
    out.store(reg::PPC, images.ppc);
  } else if (tka_hxr_get_read_buffer(&window_of(gl), &ci) != (images.fbc & fbc::read_select::mask)) {
    // The host's rasterizer would go on blending with the read buffer, not with the one that it draws.
    fifo_of(gl).write(reg::FBC, images.fbc);
  }
}

}  // namespace

void tka_hxr_raster_begin(gl_context* gl, raster_op_code op, u32 format, u32 type) {
  ctx_info& ci = context_of(gl);
  ci.traps.suspend(fp_bracket::raster);
  const render_level level = choose_raster_level(gl, op, format, type);
  const u32 kind = pixel_kind(op, format, type);
  ci.raster_copy_type = kind;

  // A context that draws a pixmap need have no mapping of the device.
  const bool on_device = gl->draw_drawable->not_window == 0;
  if (on_device) allocate_planes(gl, kind);
  lock_draw_drawable(gl);
  if (gl_drawable* source = window_read_by(gl, op)) lock_drawable(source, gl->drawable_entry);
  if (on_device && reads(op) && !reads_pixmap(gl)) tka_hxr_set_fb_read_base(gl, kind, true);
  tkaSetRenderLevel(gl, render_class::pixels, level);
  // With a pixmap the traps, locks and level are still set, but no register setup follows; end
  // makes the same test.
  if (!on_device) return;

  if (level == render_level::host) {
    set_up_host_path(gl, op, kind);
  } else if (op != raster_op_code::read) {
    set_up_device_path(gl);
  }
  fifo_of(gl).pixel_idle_wait();
}

void tka_hxr_raster_end(gl_context* gl, raster_op_code op) {
  ctx_info& ci = context_of(gl);
  if (gl->draw_drawable->not_window == 0) {
    const render_level level = gl->pixel_render_level;
    // Goes by the level the context holds now, which here may also be software, a value that begin
    // never chooses.
    if (level == render_level::software || level == render_level::host) {
      restore_after_host_path(gl, op);
    } else {
      restore_after_device_path(gl, op);
    }
    ci.cur_prim = no_primitive;
  }
  unlock_draw_drawable(gl);
  if (gl_drawable* source = window_read_by(gl, op)) unlock_drawable(source);
  ci.traps.resume(fp_bracket::raster);
}

void tka_hxr_copypixel_sr_callback(gl_context* gl) { tka_hxr_set_read_buffer_for_sr(gl); }

// These hooks do nothing: the raster position needs no bracket on the device.
void tka_hxr_raster_pos_begin(gl_context* /*gl*/) {}
void tka_hxr_raster_pos_end(gl_context* /*gl*/) {}
void tka_hxr_raster_pos(gl_context* /*gl*/) {}
void tka_jvr_raspos_begin(gl_context* /*gl*/) {}
void tka_jvr_raspos_end(gl_context* /*gl*/) {}
void tka_jvr_raspos(gl_context* /*gl*/) {}

}  // namespace hxr
