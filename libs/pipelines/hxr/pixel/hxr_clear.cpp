/*
 * Clears colour, depth and stencil with the device's fill engine and hands the remaining buffers
 * to the host. The clear works out which buffers really change, picks the fastest fill that
 * preserves what must be kept, and derives the fill value from that choice. It then borrows the
 * pixel registers, fills each rectangle of the clip list and reloads them from the shadow copies.
 * The mode must be settled first, because both the value and the FBC word depend on it.
 */
#include <cstdio>
#include <optional>

#include "eval/lighting.h"
#include "hxr/host_calls.h"
#include "pixel/accum.h"
#include "pixel/clear.h"
#include "pixel/fill.h"
#include "pixel/raster_state.h"
#include "window/buffer_select.h"
#include "window/lock.h"

namespace hxr {
namespace {

// In OpenGL's values this is 0x4500. A mask of 0x4300, colour with accumulation and depth, leaves
// 0x200 for the host, the accumulation buffer alone.
constexpr u32 device_buffer_bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

struct cleared_buffers {
  bool color, depth, stencil;
  bool masked_stencil;  // some of its planes must keep their bits
};

// A buffer whose writes are wholly masked is dropped for colour and depth. Stencil stays in and is
// marked as masked if any plane up to stencil_max is protected.
cleared_buffers buffers_to_clear(const gl_context* gl, u32 mask) {
  const ctx_info& ci = context_of(gl);
  const bool stencil = (mask & GL_STENCIL_BUFFER_BIT) != 0;
  return {.color = (mask & GL_COLOR_BUFFER_BIT) != 0 && draws_color(ci) && ci.shadow_regs.plane_mask != 0,
          .depth = (mask & GL_DEPTH_BUFFER_BIT) != 0 && gl->depth_writemask != 0,
          .stencil = stencil,
          .masked_stencil = stencil && (~gl->stencil_writemask & depth_stencil::stencil_max) != 0};
}

// A failed request is only reported, and the clear goes on.
void wait_for_swap(const ctx_info& ci) {
  int wait = 1;
  if (!bus::control(ci.cur_thr_info->fd, device_request::draw_active, &wait)) std::perror("JVR_DRAW_ACTIVE");
}

// A page fill writes whole words, so no part of them may hold something that is to be kept.
fill_mode choose_fill_mode(const gl_context* gl, const cleared_buffers& cleared) {
  const ctx_info& ci = context_of(gl);
  const dp_info& dp = device_of(gl);
  // Drawing to a single eye also rules out the faster modes, whatever is being cleared.
  if (dp.no_fast_fill || ci.buffer_select.draw_eye != stereo_eye::both) return fill_mode::block;

  const bool keeps_color = cleared.color && ci.shadow_regs.plane_mask != plane_mask::rgb;
  // For example, clearing depth alone while the stencil test is on gives `fast`. Clearing both
  // with a full stencil write mask removes this objection to `page`.
  const bool keeps_stencil = (cleared.depth && !cleared.stencil && ci.stencil_test_on) || cleared.masked_stencil;
  const bool keeps_depth = cleared.stencil && !cleared.depth && ci.depth_test_on;
  const bool keeps_part = keeps_color || keeps_stencil || keeps_depth;
  return keeps_part || !window_of(gl).wid_clip || dp.no_page_fill ? fill_mode::fast : fill_mode::page;
}

u32 color_fields(const gl_context* gl, fill_mode mode) {
  const ctx_info& ci = context_of(gl);
  const drawable_info& window = window_of(gl);
  // A page fill also writes the x plane, so it takes the channels unmasked. The other modes add
  // the masked bits of each buffer being drawn, which may be both.
  u32 word = tka_hxr_get_write_buffer(&window, &ci);
  if (mode == fill_mode::page)
    return word | fbc::rgbx_on | (window.wid_kind == wid_kind::separate ? fbc::separate_wid : 0);
  if (ci.buffer_select.draw_front) word |= window.front().fbc_masked;
  if (ci.buffer_select.draw_back) word |= window.back().fbc_masked;
  return word;
}

u32 depth_stencil_fields(const cleared_buffers& cleared, fill_mode mode) {
  using fbc::y_channel, fbc::z_channel;
  if (!cleared.depth && !cleared.stencil) return z_channel::off | y_channel::off;
  if (mode == fill_mode::page) return fbc::write_buffer_enable::c | z_channel::on | y_channel::on;
  const u32 stencil_on = cleared.masked_stencil ? y_channel::use_mask : y_channel::on;
  return fbc::write_buffer_enable::c | (cleared.depth ? z_channel::on : z_channel::off) |
         (cleared.stencil ? stencil_on : y_channel::off);
}

// What the window system keeps in the x plane of the window's pixels, if it says.
std::optional<u32> x_plane_value(const drawable_info& window) {
  // For other kinds the window ID is the whole value, and the window system need not be asked.
  if (window.wid_kind != wid_kind::separate && window.wid_kind != wid_kind::high_bits) return window.wid;
  const xnp_device_info* info = xnp_draw_devinfo(window.xnp_handle);
  if (info == nullptr) return std::nullopt;
  return shift_left(info->x_plane_value, info->x_plane_shift) | window.in_wid_bits(window.wid);
}

std::optional<u32> fill_value(const gl_context* gl, fill_mode mode) {
  const ctx_info& ci = context_of(gl);
  if (mode == fill_mode::page) {
    const std::optional<u32> x = x_plane_value(window_of(gl));
    if (!x) return std::nullopt;
    // The shift binds tighter than the OR: the colour keeps its RGB bits, and the x plane's value
    // goes above them.
    return (ci.clear_color & plane_mask::rgb) | *x << alpha_shift;
  }
  // A clear colour whose top field equals the transparent value is replaced by the packed
  // substitute. Page fills have returned before this.
  const bool transparent = ci.sov_state.on && ci.clear_color >> alpha_shift == ci.sov_state.transparent;
  return transparent ? pack_index(ci.sov_state.substitute) : ci.clear_color;
}

// Every channel source is made constant, so the fill takes its colour from fg_color, its depth
// from const_z and its stencil from stencil_ref. Whatever is stored here must be put back by
// restore_registers if later drawing relies on it.
void set_up_registers(gl_context* gl, const cleared_buffers& cleared, fill_mode mode, u32 value) {
  constexpr u32 all_constant = ppc::color_channel_source::constant | ppc::x_channel_source::constant |
                               ppc::y_channel_source::constant | ppc::z_channel_source::constant;
  const ctx_info& ci = context_of(gl);
  fifo queue = fifo_of(gl);

  reservation out = queue.reserve(7);
  out.store(reg::FBC, (cleared.color ? color_fields(gl, mode) : fbc::rgbx_off) | depth_stencil_fields(cleared, mode));
  out.store(reg::PPC, plain_pixels | all_constant);
  out.store(reg::raster_op, raster_op::copy_color);
  out.store(reg::FBCMP, fbcmp::match_ab::always | fbcmp::z_compare::always | fbcmp::match_c::always);
  out.store(reg::alpha_test, alpha_test::pass_all);
  out.store(reg::fg_color, value);
  out.store(reg::stcntl, cleared.stencil ? stcntl::replace_all : stcntl::keep_all);

  // The plane masks still apply to the fill, so protected colour planes keep their bits.
  if (cleared.color) {
    reservation masks = queue.reserve(2);
    masks.store(high_twin(reg::plane_mask), ci.shadow_regs.plane_mask);
    masks.store(high_twin(reg::index_mask), ci.shadow_regs.index_mask);
  }
  if (cleared.depth) queue.write(reg::const_z, ci.clear_depth);
  if (cleared.stencil) queue.write(reg::stencil_ref, ci.clear_stencil);
  queue.write(reg::draw_op, draw_op::block_fill);
  queue.pixel_idle_wait();
}

void restore_registers(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  const register_images& images = ci.shadow_regs;
  fifo queue = fifo_of(gl);
  // The reference value was overwritten by a stencil clear. It is reloaded only while the test is
  // enabled, cut to the bits that the stencil has.
  if (gl->stencil_test_enabled != 0) queue.write(reg::stencil_ref, gl->stencil_param & depth_stencil::stencil_max);

  reservation out = queue.reserve(10);
  out.store(reg::FBC, images.fbc);
  out.store(reg::PPC, images.ppc);
  out.store(reg::raster_op, images.raster_op);
  out.store(reg::FBCMP, images.fbcmp);
  out.store(reg::alpha_test, images.alpha_test);
  out.store(high_twin(reg::plane_mask), images.plane_mask);
  out.store(high_twin(reg::index_mask), images.index_mask);
  // The foreground colour has no shadow image here; it is derived from the current material. That
  // is why the borrowed flag can be dropped below.
  out.store(reg::fg_color, material_fg_color(ci));
  out.store(reg::stcntl, images.stcntl);
  out.store(reg::prim_code, prim_code::restart);
  ci.fg_color_borrowed = false;
  // Forgets the primitive set up earlier, since the fill has changed the drawing state under it.
  ci.cur_prim = no_primitive;
}

}  // namespace

void tka_hxr_clear(gl_context* gl, u32 mask) {
  // If the accumulation buffer cannot be had, the error is already set and no buffer is cleared.
  if ((mask & GL_ACCUM_BUFFER_BIT) != 0 && !tka_hxr_accum_buf_alloc(gl)) return;
  const drawable_lock lock(gl);
  if (gl->draw_drawable->not_window != 0) return tkaClear(gl, mask);
  tkaClear(gl, mask & ~device_buffer_bits);

  const cleared_buffers cleared = buffers_to_clear(gl, mask);
  // Reached, for example, by a colour clear with a plane mask of 0; the registers are then left
  // alone.
  if (!cleared.color && !cleared.depth && !cleared.stencil) return;
  const dp_info& dp = device_of(gl);
  if (dp.swap_buffer_sync) wait_for_swap(context_of(gl));

  const fill_mode mode = choose_fill_mode(gl, cleared);
  const std::optional<u32> value = fill_value(gl, mode);
  // No register has been changed yet, so there is nothing to restore.
  if (!value) return;

  set_up_registers(gl, cleared, mode, *value);
  for (const clip_rect& rectangle : gl->clip_list_ptr->view()) hxr_fast_fill(mode, fifo_of(gl), dp, rectangle);
  restore_registers(gl);
}

}  // namespace hxr
