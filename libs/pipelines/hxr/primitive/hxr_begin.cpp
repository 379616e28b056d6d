// The begins and ends of the geometry engine's level.
#include "primitive/arrays.h"
#include "primitive/begin.h"
#include "primitive/buffers.h"
#include "primitive/entry_steps.h"
#include "primitive/fco.h"
#include "vertex/immediate.h"

namespace hxr {
namespace {

void prepare_engine(gl_context* gl, u32 mode) {
  follow_vertex_source(gl);
  load_engine_primitive(gl, mode);
  load_engine_alpha(gl);
}

// A parser suits a layout only under the state that it was chosen in, and that can change while mode and layout stay.
void follow_parser_conditions(ctx_info& ci, u32 mode) {
  flags<parser_condition> now;
  now.set(parser_condition::header_per_vertex, ci.modes[mode].mode_reload);
  now.set(parser_condition::triangle_list, mode == triangle_list_mode);
  now.set(parser_condition::line_stipple, mode == GL_LINES && ci.line_stipple_word != 0);
  now.set(parser_condition::scaled_alpha, scales_alpha(ci));
  if (now.bits() == ci.parser_conditions.bits()) return;
  ci.parser_conditions = now;
  ci.forget_parsers();
}

// Hands buffers or arrays to the begin of the level that their class is at now.
void redispatch(gl_context* gl, u32 mode) {
  ctx_info& ci = context_of(gl);
  give_up_primitive(gl);
  begin_at(class_of(ci, mode).class_level, ci.begin_table.buffered, gl, mode);
  ci.dc_dirty = dc_change::level;
}

// For vertices that the engine cannot take. No reason is recorded, so the class comes back when the levels are next
// evaluated, which the end of this primitive does.
void raise_level(gl_context* gl, u32 mode) {
  ctx_info& ci = context_of(gl);
  prim_class_info& prim_class = class_of(ci, mode);
  give_up_primitive(gl);
  prim_class.class_level = prim_class.fallback_level();
  tkaSetRenderLevel(gl, prim_class.class_code, prim_class.class_level);
  begin_at(prim_class.class_level, ci.begin_table.buffered, gl, mode);
  ci.validate_mask |= validate::render_level;
}

void install_dispatch(gl_context* gl, const ptab* table, aux_table* aux) {
  gl->dispatch = table;
  gl->dispatch_rec->dispatch = table;
  *gl->dispatch_mirror = table;
  gl->aux_dispatch = aux;
  gl->dispatch_rec->aux_dispatch = aux;
  *gl->aux_dispatch_mirror = aux;
}

void open_immediate_primitive(gl_context* gl, const prim_mode_info& mode) {
  ctx_info& ci = context_of(gl);
  ci.lloop_save.saved_mask = {};
  ci.prim_vertex_count = 0;
  gl->dp_procs.cur_ptab = mode.ptab_ptr;
  install_dispatch(gl, mode.ptab_ptr, gl->begin_aux_dispatch);
  gl->begin_aux_dispatch->end = gl->dp_procs.end_slots[slot_index(render_level::engine, call_kind::immediate)];
  mode.hdr_func(gl);
}

[[gnu::noinline]] void close_line_loop(gl_context* gl) {
  const auto& first = context_of(gl).lloop_save;
  if (first.saved_mask.has(lloop_part::color)) tka_hxr_output_color4fv(gl, first.saved_color.data());
  if (first.saved_mask.has(lloop_part::normal)) tka_hxr_output_normal3fv(gl, first.saved_normal.data());
  tka_hxr_output_vertex3fv(gl, first.saved_position.data());
}

}  // namespace

void tka_hxr_begin(gl_context* gl, u32 mode) {
  ctx_info& ci = context_of(gl);
  mode = known_mode(mode);
  enter_primitive(gl);
  if (class_of(ci, mode).class_level != render_level::engine) return redispatch(gl, mode);

  prepare_engine(gl, mode);
  if (ci.texturing_on) ci.tess.tex_begin_flag = !ci.bp_flags.has(bp_flag::in_display_list);

  follow_parser_conditions(ci, mode);
  if (gl->buffer_format != ci.last_buffer_format || ci.last_buffer_format == no_format) {
    if ((gl->buffer_element_mask & element_mask::host_only) != 0 || ci.map_vertex4_bits != 0)
      return raise_level(gl, mode);
    tka_hxr_buffer_changed(gl, mode, gl->buffer_format);
  }

  // Evaluated vertices come back through this table, and must not meet the bookkeeping of an earlier line mode.
  gl->dp_procs.cur_ptab = &ci.general_ptab;
  check_pipeline(gl);
}

void tka_hxr_begin_va(gl_context* gl, u32 mode) {
  ctx_info& ci = context_of(gl);
  mode = known_mode(mode);
  enter_primitive(gl);
  if (class_of(ci, mode).class_level != render_level::engine) {
    redispatch(gl, mode);
    return check_pipeline(gl);
  }

  prepare_engine(gl, mode);
  if (ci.texturing_on) ci.tess.tex_begin_flag = true;

  follow_parser_conditions(ci, mode);
  if (ci.arrays_changed) {
    if (gl->vertex_arrays->vertex_desc.size == 4) {
      raise_level(gl, mode);
      return check_pipeline(gl);
    }
    tka_hxr_array_changed(gl);
  }

  gl->dp_procs.cur_ptab = ci.modes[mode].ptab_ptr;
  check_pipeline(gl);
}

// The host may never call an end for a primitive that it is handed, so traps are restored before that.
void tka_hxr_begin_imm(gl_context* gl, u32 mode) {
  ctx_info& ci = context_of(gl);
  mode = known_mode(mode);
  if (gl->begin_hook_flag != 0) [[unlikely]] {
    ci.traps.suspend(fp_bracket::primitive);
    gl->begin_hook(gl);
  }
  gl->begin_hook_word = 0;
  enter_primitive(gl);

  const prim_class_info& prim_class = class_of(ci, mode);
  if (prim_class.class_level != render_level::engine) [[unlikely]] {
    give_up_primitive(gl);
    ci.traps.resume(fp_bracket::primitive);
    return tkaPuntToSwp(gl, mode);
  }

  if (!is_loaded(ci, mode, render_level::engine)) gl->prim_type = tkaPrimModeToType[mode];
  prepare_engine(gl, mode);
  if (prim_class.class_flags.any()) [[unlikely]] {
    start_host_buffering(gl, prim_class);
    close_bracket(gl);
    return tkaBpBegin(gl, mode);
  }

  open_immediate_primitive(gl, ci.modes[mode]);
  check_pipeline(gl);
}

void tka_hxr_end(gl_context* gl) {
  const ctx_info& ci = context_of(gl);
  if (!ci.cur_class->class_flags.any() && ci.bp_flags.has(bp_flag::buffering)) stop_host_buffering(gl, *ci.cur_class);
  close_bracket(gl);
}

void tka_hxr_end_va(gl_context* gl) { close_bracket(gl); }

void tka_hxr_end_imm(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  // The host's rasterizer ends here too, and leaves `cur_prim` to the last primitive of another level.
  if (is_loaded(ci, GL_LINE_LOOP, render_level::engine)) close_line_loop(gl);
  unlock_draw_drawable(gl);
  install_dispatch(gl, gl->host_dispatch, gl->host_aux_dispatch);
  ci.traps.resume(fp_bracket::primitive);
}

}  // namespace hxr
