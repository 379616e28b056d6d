// The begins of the levels at which the host rasterizes, and writes its fragments through the pixel processor.
#include "primitive/begin.h"
#include "primitive/fragment_ops.h"
#include "primitive/host_levels.h"

namespace hxr {
namespace {

using x_source = ppc::x_channel_source;

constexpr bool is_software(render_level level) { return level >= render_level::software; }

// The device blends by the alpha of the x channel, so a constant-alpha factor needs the constant register's there: the
// fragment's own would blend as a source-alpha factor does.
u32 x_source_of(const gl_context* gl) {
  const ctx_info& ci = context_of(gl);
  if (blends_constant_alpha(ci)) return x_source::constant;
  return ci.blend_active || gl->alpha_test_enabled != 0 || window_of(gl).overlay ? x_source::variable : x_source::wid;
}

void prepare_pixel_processor(gl_context* gl, const prim_class_info& prim_class, call_kind kind) {
  load_constant_color(gl);
  // The area pattern stays as the last polygon left it unless it is named.
  u32 word = ppc::color_channel_source::variable | x_source_of(gl) | (*prim_class.ppc_cur & ppc::area_pattern::mask);
  if (kind == call_kind::immediate && blends_constant_alpha(context_of(gl))) {
    word |= ppc::y_channel_source::constant;
    fifo_of(gl).write(reg::fg_color, color_byte(gl->alt_alpha) << alpha_shift);
  }
  tka_hxr_setup_fragment_ops(gl);
  fifo_of(gl).write(reg::PPC, word);
  fifo_of(gl).pixel_idle_wait();  // the host's pixels must not overtake those that are queued
}

void begin_software(gl_context* gl, u32 mode, call_kind kind) {
  ctx_info& ci = context_of(gl);
  const prim_class_info& prim_class = class_of(ci, mode);
  const bool was_here = is_software(prim_class.class_level);
  enter_primitive(gl);
  if (is_software(prim_class.class_level)) {
    prepare_pixel_processor(gl, prim_class, kind);
    ci.cur_level = prim_class.class_level;  // PPC no longer holds what `cur_prim` loaded
    return check_pipeline(gl);
  }

  leave_host_level(gl);
  fifo_of(gl).write(reg::PPC, ci.shadow_regs.ppc);
  if (was_here && prim_class.class_level == render_level::engine) start_host_buffering(gl, prim_class);
  begin_at_class_level(gl, mode);
}

}  // namespace

void tka_hxr_begin_sr_buf(gl_context* gl, u32 mode) { begin_software(gl, known_mode(mode), call_kind::buffer); }
void tka_hxr_begin_sr_imm(gl_context* gl, u32 mode) { begin_software(gl, known_mode(mode), call_kind::immediate); }

}  // namespace hxr
