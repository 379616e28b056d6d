/*
 * Making current binds the thread, refills the primitive tables and the window record, and marks
 * what the device holds as unknown. Using the context then gives the device its state again, and
 * the sync runs the evaluators over the attributes. All three work through the same ctx_info, so
 * the first two give up at once when the context is not usable. A change of window reaches
 * tka_hxr_update_win_bounds from either of them. Results are read back only after the device has
 * gone idle.
 */
#include "entry/current.h"
#include "entry/tables.h"
#include "eval/attributes.h"
#include "eval/fog.h"
#include "eval/fragment.h"
#include "eval/lighting.h"
#include "eval/rasterization.h"
#include "eval/texture_state.h"
#include "eval/view.h"
#include "hxr/host_calls.h"
#include "state/threads.h"
#include "vertex/immediate.h"
#include "window/buffer_select.h"
#include "window/buffers.h"
#include "window/lock.h"
#include "window/view_clip.h"

namespace hxr {
namespace {

void attach_window(gl_context* gl, ctx_info& ci, drawable_info& window) {
  ci.sov_state = {};  // it may be that of another window
  // Lives until the function returns, so the ids, the clip list and the update of the bounds fall
  // under one lock.
  const drawable_lock lock(gl);
  window.xnp_id = xnp_draw_id(window.xnp_handle);
  window.xnp_display = xnp_draw_display(window.xnp_handle);
  // A new record points at the drawable's own clips; from here on it points at the list the
  // context refers to.
  window.clips = gl->clip_list_ptr;
  tka_hxr_update_win_bounds(gl, window_change::all, window_change::all);
  ci.overlay_drawable = window.overlay;
}

// The defaults that depend on the kind of window.
void complete_defaults(gl_context* gl, ctx_info& ci, const drawable_info& window) {
  // Runs only for the first window a context meets. A double-buffered window starts with drawing
  // and reading at the back, a single-buffered one with both at the front, and a later window of
  // the other kind does not bring this choice back.
  const bool back = window.double_buffered;
  ci.buffer_select = {.draw_front = !back,
                      .draw_back = back,
                      .read_front = !back,
                      .read_back = back,
                      .draw_eye = stereo_eye::both,
                      .read_eye = stereo_eye::left};
  tka_hxr_init_material_info(gl);
  tka_hxr_init_light_info(gl, &ci);
  ci.first_make_current = false;
}

// Another context or window may have changed the device, so nothing may be skipped as already
// sent: the validate and view masks are raised in full and the last buffer format becomes none.
void forget_what_the_device_holds(ctx_info& ci) {
  ci.mode_stamp = ~0U;
  ci.validate_mask = validate::all;
  ci.view_dirty = view_part::all;
  ci.last_buffer_format = no_format;
  ci.fco_fill_flags.clear();
}

// The evaluator takes one parameter name at a time, hence a call for each of the three.
void eval_whole_light_model(gl_context* gl) {
  for (const u32 name : {GL_LIGHT_MODEL_AMBIENT, GL_LIGHT_MODEL_LOCAL_VIEWER, GL_LIGHT_MODEL_TWO_SIDE})
    tka_hxr_eval_light_model(gl, name);
}

// A context has either a current colour or a current index, and only that one is sent; the normal
// goes out in both cases.
void send_current_attributes(gl_context* gl) {
  if (is_rgba(gl)) {
    tka_hxr_output_color4fv(gl, gl->current_color);
  } else {
    tka_hxr_output_indexf(gl, gl->current_index);
  }
  tka_hxr_output_normal3fv(gl, gl->current_normal);
}

// The dither and stencil controls are not among them: their evaluators have sent them.
void send_register_images(gl_context* gl) {
  const register_images& images = context_of(gl).shadow_regs;
  const drawable_info& window = window_of(gl);
  // One entry for each of the eleven stores below. Adding or removing a store means changing this
  // count with it.
  reservation out = fifo_of(gl).reserve(11);
  out.store(reg::blend_ctl, images.blend_ctl);
  out.store(reg::blend_color0, images.blend_color0);
  out.store(reg::blend_color1, images.blend_color1);
  out.store(reg::FBCMP, images.fbcmp);
  out.store(reg::FBC, images.fbc);
  out.store(reg::PPC, images.ppc);
  out.store(reg::raster_op, images.raster_op);
  out.store(reg::alpha_test, images.alpha_test);
  out.store(reg::index_mask, images.index_mask);
  out.store(reg::plane_mask, images.plane_mask);
  out.store(reg::wid_value, window.wid_kind == wid_kind::high_bits ? window.in_wid_bits(window.wid) : window.wid);
}

}  // namespace

u32 tka_hxr_make_current(gl_context* gl) {
  if (!is_usable(gl)) return GL_OUT_OF_MEMORY;
  // A pixmap is handed to the host, and evaluation becomes a no-op. This returns success before
  // the thread or the window record is looked at, since neither is needed.
  if (gl->draw_drawable->not_window != 0) {
    tkaStartSWPixmapRender(gl);
    gl->dp_procs.eval_attributes = tkaNoOp;
    return GL_NO_ERROR;
  }
  // Put back, because a pixmap made current earlier has left tkaNoOp here.
  gl->dp_procs.eval_attributes = tka_hxr_eval_attributes;
  drawable_info* window = gl->draw_drawable->drawable_info_ptr;
  // The record is tested first, so without one the thread is not bound either.
  if (window == nullptr || !tka_hxr_bind_thread(gl)) return GL_OUT_OF_MEMORY;

  ctx_info& ci = context_of(gl);
  ci.force_prim_reload = false;
  ci.cur_prim = no_primitive;
  // The tables depend on whether the context is RGBA and are filled anew on each call. The general
  // one is the starting point, to match no_primitive above.
  tka_hxr_init_prim_tables(gl);
  gl->dp_procs.cur_ptab = &ci.general_ptab;
  attach_window(gl, ci, *window);
  if (ci.first_make_current) complete_defaults(gl, ci, *window);
  forget_what_the_device_holds(ci);

  tkaDisableBufferPrim(gl, &gl->dp_procs, render_class::all);
  ci.bp_flags.clear();
  ci.color_overwritten = false;
  tkaSrSetSpecialBuffer(gl, gl->dev_base + fb_wide_view.offset, fb_wide_view.row_bytes());
  tkaSetDcBatchSize(gl, device_of(gl).dc_batch_size);
  return GL_NO_ERROR;
}

u32 tka_hxr_use_context(gl_context* gl, u32 window_changes, u32 argument) {
  if (!is_usable(gl)) return 0;
  // Before any store: whoever used the device in between has made the estimate worthless.
  gl->fifo_free = 0;
  context_of(gl).fg_color_borrowed = true;
  if (window_changes != 0) tka_hxr_update_win_bounds(gl, window_changes, argument);

  tka_hxr_eval_buffers(gl);
  tka_hxr_eval_area_pattern(gl);
  tka_hxr_eval_eye(gl);
  eval_whole_light_model(gl);
  tka_hxr_eval_lighting_enable(gl);
  tka_hxr_eval_color_material(gl);
  tka_hxr_eval_cull_face(gl);
  tka_hxr_eval_point_size(gl);
  tka_hxr_eval_line_width(gl);
  tka_hxr_eval_line_pattern(gl);
  tka_hxr_eval_stencil_params(gl);
  tka_hxr_eval_dither(gl);
  tka_hxr_eval_polygon_offset_enable(gl);
  send_current_attributes(gl);
  // Last, so that any change the evaluators above make to a register image is included.
  send_register_images(gl);
  return 0;
}

// Parameters go before enables: fog, stencil and clip plane values are evaluated before the calls
// at the end that deal with whether they are on.
void tka_hxr_sync_attrs(gl_context* gl) {
  tka_hxr_eval_alpha(gl);
  tka_hxr_eval_blend(gl);
  tka_hxr_eval_clear_color(gl);
  tka_hxr_eval_clear_depth(gl);
  tka_hxr_eval_clear_stencil(gl);
  tka_hxr_eval_clip_plane_params(gl, 0);
  tka_hxr_eval_color_material(gl);
  tka_hxr_eval_cull_face(gl);
  tka_hxr_eval_dither(gl);
  tka_hxr_eval_draw_buffer(gl);
  tka_hxr_eval_eye(gl);
  tka_hxr_eval_fog_params(gl, 0);
  tka_hxr_eval_front_face(gl);
  eval_whole_light_model(gl);
  tka_hxr_eval_line_pattern(gl);
  tka_hxr_eval_line_width(gl);
  tka_hxr_eval_logic_op(gl);
  tka_hxr_eval_point_size(gl);
  tka_hxr_eval_polygon_mode(gl);
  tka_hxr_eval_polygon_offset(gl, 0);
  tka_hxr_eval_polygon_stipple(gl);
  tka_hxr_eval_read_buffer(gl);
  tka_hxr_eval_render_mode(gl);
  tka_hxr_eval_scissor(gl);
  tka_hxr_eval_shade_model(gl);
  tka_hxr_eval_stencil_func(gl);
  tka_hxr_eval_stencil_mask(gl);
  tka_hxr_eval_stencil_op(gl);
  tka_hxr_eval_texture(gl, 0);
  for (u32 plane = 0; plane < max_user_clip_planes; ++plane) tka_hxr_eval_clip_plane_enable(gl, plane);
  for (u32 light = 0; light < max_lights; ++light) tka_hxr_eval_lights_enable(gl, light);
  tka_hxr_eval_fog_enable(gl);
  tka_hxr_eval_lighting_enable(gl);
  tka_hxr_eval_stencil_enable(gl);
}

// The rectangle is copied first, so the steps below work from the new one. The bits choose the
// optional steps, and several may be set at once; the two evaluations at the end run even when no
// bit is set.
void tka_hxr_update_win_bounds(gl_context* gl, u32 window_changes, u32) {
  gl_drawable* drawable = gl->draw_drawable;
  drawable_info& window = window_of(gl);
  window.win_rect = drawable->win_rect;
  if ((window_changes & window_change::system_state) != 0 && window.drawable != nullptr) {
    tka_hxr_update_devinfo(gl, window.dp, &window);
    tka_hxr_eval_vclip(gl);
  }
  if ((window_changes & window_change::clip_list) != 0) tka_hxr_eval_vclip(gl);
  if ((window_changes & window_change::size) != 0 && drawable->sw_buffer.present())
    tkaReAllocateSWBuffer(drawable, &drawable->sw_buffer);
  tka_hxr_eval_cc_to_dc(gl);
  tka_hxr_eval_area_pattern(gl);
}

// A store is on its way as soon as it is made.
void tka_hxr_flush(gl_context* /*gl*/) {}

void tka_hxr_finish(gl_context* gl) { fifo_of(gl).idle_wait(); }

u32 tka_hxr_occlusion_test_result(gl_context* gl) {
  using result = fifo_status::occlusion_result;
  fifo queue = fifo_of(gl);
  // A fragment of a primitive still in the queue would be missed if the status were read at once.
  queue.idle_wait();
  const bool seen = (queue.read(reg::fifo_status) & result::mask) == result::seen;
  // Cleared only after the read, as the other order would lose the answer; the next call then
  // starts from nothing seen.
  queue.write(reg::fifo_status, result::clear);
  return seen ? 1 : 0;
}

}  // namespace hxr
