// The steps that the begins and ends of every render level share.
#pragma once

#include <algorithm>

#include "device/numbers.h"
#include "eval/attributes.h"
#include "eval/lighting.h"
#include "hxr/host_calls.h"
#include "primitive/prim_state.h"
#include "window/lock.h"

namespace hxr {

// The only mode above OpenGL's own is the triangle list, whatever number it comes under.
constexpr u32 known_mode(u32 mode) { return std::min(mode, triangle_list_mode); }

inline prim_class_info& class_of(const ctx_info& ci, u32 mode) { return *ci.modes[mode].class_ptr; }

inline void open_bracket(gl_context* gl) {
  context_of(gl).traps.suspend(fp_bracket::primitive);
  lock_draw_drawable(gl);
}

inline void close_bracket(gl_context* gl) {
  unlock_draw_drawable(gl);
  context_of(gl).traps.resume(fp_bracket::primitive);
}

// Opens the bracket and does the deferred work, which may move any class to another level.
inline void enter_primitive(gl_context* gl) {
  open_bracket(gl);
  if (context_of(gl).validate_mask.any()) tka_hxr_eval_attr_changed(gl);
}

// What a begin does before it lets another level have its primitive. Traps stay off: the other begin's end restores
// them.
inline void give_up_primitive(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  ci.cur_prim = no_primitive;
  unlock_draw_drawable(gl);
  ci.dc_dirty = dc_change::level;
}

inline void begin_at(render_level level, const ctx_info::begin_row& row, gl_context* gl, u32 mode) {
  row[static_cast<usize>(level)](gl, mode);
}

// Each level loads the pixel processor in its own way, so the mode alone does not say that its registers are there.
inline bool is_loaded(const ctx_info& ci, u32 mode, render_level level) {
  return ci.drawing(mode) && ci.cur_level == level;
}

inline void load_engine_primitive(gl_context* gl, u32 mode) {
  if (!is_loaded(context_of(gl), mode, render_level::engine)) tka_hxr_handle_prim_changed(gl, mode);
}

// True when the vertices come from another source than those of the begin before.
inline bool follow_vertex_source(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  if (gl->vertex_source == ci.mode_stamp) return false;
  ci.mode_stamp = gl->vertex_source;
  ci.forget_parsers();
  return true;
}

inline bool blends_constant_alpha(const ctx_info& ci) { return ci.blend_flags.has(blend_flag::constant_alpha); }

// A blend with the constant alpha finds it in the constant colour register.
inline void load_constant_color(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  if (!blends_constant_alpha(ci)) return;
  const f32* color = gl->current_color;
  fifo_of(gl).write(reg::const_color, pack_color(color[0], color[1], color[2], gl->alt_alpha));
  ci.fg_color_borrowed = true;
}

// The same for the geometry engine, whose lit primitives otherwise find their material's alpha there.
inline void load_engine_alpha(gl_context* gl) {
  load_constant_color(gl);
  if (context_of(gl).fg_color_borrowed) tka_hxr_restore_material_alpha(gl);
}

// Whether the host collects the immediate-mode calls of a class, to draw them later as a buffer.
inline void start_host_buffering(gl_context* gl, const prim_class_info& prim_class) {
  context_of(gl).bp_flags |= bp_flag::buffering;
  tkaEnableBufferPrim(gl, &gl->dp_procs, prim_class.class_code);
}

inline void stop_host_buffering(gl_context* gl, const prim_class_info& prim_class) {
  context_of(gl).bp_flags.clear(bp_flag::buffering);
  tkaDisableBufferPrim(gl, &gl->dp_procs, prim_class.class_code);
}

inline void check_pipeline(gl_context* gl) {
  host_pipeline* wanted = gl->pipeline_by_type[gl->prim_type];
  if (gl->cur_pipeline != wanted) tkaPipelineSwitch(gl, gl->cur_pipeline, wanted);
}

}  // namespace hxr
