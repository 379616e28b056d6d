// The begins and the end of the level at which the device rasterizes what the host has transformed.
#include "dc/output.h"
#include "primitive/begin.h"
#include "primitive/host_levels.h"

namespace hxr {
namespace {

using color_source = ppc::color_channel_source;
using x_source = ppc::x_channel_source;

void note_what_changed(gl_context* gl, u32 mode) {
  ctx_info& ci = context_of(gl);
  if (!is_loaded(ci, mode, render_level::rasterizer)) {
    tka_hxr_handle_prim_changed_dc(gl, mode);
    ci.dc_dirty |= dc_change::primitive;
  }
  if (follow_vertex_source(gl)) ci.dc_dirty |= dc_change::vertex_source;
  if (draws_arrays(gl)) ci.dc_dirty |= dc_change::arrays;
  if (gl->buffer_format != ci.last_buffer_format) {
    ci.dc_dirty |= dc_change::buffer_format;
    ci.forget_buffer_format();  // or going back to that format would not count as a change
  }
}

// Points take one packed colour in every family; lines and polygons have their own only in a smooth one. A flat
// family leaves the colour channels as they were, fogged or not, so only the family can say.
bool has_vertex_colors(ctx_info& ci, const prim_class_info& prim_class) {
  return ci.dc_smooth_family && &prim_class != &ci.points();
}

// As at every level, a constant-alpha factor takes the x channel from the constant register.
u32 x_source_of(gl_context* gl, const prim_class_info& prim_class) {
  ctx_info& ci = context_of(gl);
  const bool vertex_colors = has_vertex_colors(ci, prim_class);
  if (blends_constant_alpha(ci)) return x_source::constant;
  if (ci.blend_active || gl->alpha_test_enabled != 0)
    return prim_class.smooth_on || vertex_colors ? x_source::variable : x_source::constant;
  if (!window_of(gl).overlay) return x_source::wid;
  return vertex_colors ? x_source::variable : x_source::constant;
}

template <class Field>
void set_source(gl_context* gl, prim_class_info& prim_class, u32 source) {
  set_field<Field>(prim_class.ppc_dc, source);
  fifo_of(gl).write(reg::PPC, source);
}

void choose_renderers(gl_context* gl, u32 mode) {
  ctx_info& ci = context_of(gl);
  tka_hxr_eval_dc_alpha_and_color(gl);
  tka_jvr_recompute_dc_output(gl, mode);
  for (prim_class_info& each : ci.classes)
    set_source<color_source>(gl, each, has_vertex_colors(ci, each) ? color_source::variable : color_source::constant);
  for (prim_class_info& each : ci.classes) set_source<x_source>(gl, each, x_source_of(gl, each));
  ci.dc_dirty = {};
}

// Polygons start as their front face is drawn; the host reports each change of face.
void load_shape(gl_context* gl, u32 mode) {
  if (mode >= GL_TRIANGLES) return tka_jvr_face_output(gl, GL_FRONT);
  const prim_class_info& prim_class = *context_of(gl).cur_class;
  reservation out = fifo_of(gl).reserve(2);
  out.store(reg::PPC, prim_class.ppc_dc);
  out.store(reg::draw_op, prim_class.dc_word2);
}

u32 flat_color_word(const gl_context* gl) {
  const f32* color = gl->current_color;
  if (!is_rgba(gl)) return pack_index(std::min(static_cast<u32>(to_s32(color[0])), index_mask::all));
  return pack_color(color[0], color[1], color[2], blends_constant_alpha(context_of(gl)) ? gl->alt_alpha : color[3]);
}

void tka_hxr_begin_dc(gl_context* gl, u32 mode) {
  ctx_info& ci = context_of(gl);
  load_constant_color(gl);
  note_what_changed(gl, mode);
  if (ci.dc_dirty.any()) choose_renderers(gl, mode);
  load_shape(gl, mode);
  if (ci.cur_class->flat_color) fifo_of(gl).write(reg::fg_color, flat_color_word(gl));
  ci.fg_color_borrowed = true;  // here, or by the renderers' packed colours
  check_pipeline(gl);
}

}  // namespace

void tka_hxr_begin_dc_imm(gl_context* gl, u32 mode) {
  mode = known_mode(mode);
  const prim_class_info& prim_class = class_of(context_of(gl), mode);
  enter_primitive(gl);
  if (prim_class.class_level == render_level::rasterizer) return tka_hxr_begin_dc(gl, mode);

  leave_host_level(gl);
  if (prim_class.class_level == render_level::engine) stop_host_buffering(gl, prim_class);
  begin_at_class_level(gl, mode);
}

void tka_hxr_begin_dc_buf(gl_context* gl, u32 mode) {
  mode = known_mode(mode);
  const prim_class_info& prim_class = class_of(context_of(gl), mode);
  const bool was_here = prim_class.class_level == render_level::rasterizer;
  enter_primitive(gl);
  if (prim_class.class_level == render_level::rasterizer) return tka_hxr_begin_dc(gl, mode);

  leave_host_level(gl);
  if (was_here && prim_class.class_level == render_level::engine) start_host_buffering(gl, prim_class);
  begin_at_class_level(gl, mode);
}

void tka_hxr_end_dc(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  reservation out = fifo_of(gl).reserve(2);
  // A class that was raised for this one primitive comes back, so that the host calls the right begin next.
  if (ci.validate_mask.has(validate::render_level)) {
    tka_hxr_eval_render_level(gl);
    if (!ci.bp_flags.any()) stop_host_buffering(gl, *ci.cur_class);
    out.store(reg::PPC, *ci.cur_class->ppc_cur);
    ci.forget_buffer_format();
  }
  out.store(reg::prim_code, prim_code::restart);
  close_bracket(gl);
}

}  // namespace hxr
