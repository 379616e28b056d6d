// The bracket around the execution of a display list, which may call others.
#include "eval/texture_state.h"
#include "primitive/begin.h"

namespace hxr {

// The textured polygons of a display list stay on the device, where those of immediate mode may not.
void tka_hxr_call_list_begin(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  ci.traps.suspend(fp_bracket::display_list);
  ++ci.list_depth;
  ci.bp_flags |= bp_flag::in_display_list;
  if (!ci.texturing_on) return;
  eval_immediate_texture(gl);
  ci.validate_mask |= validate::render_level;
}

void tka_hxr_call_list_end(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  if (ci.list_depth > 0 && --ci.list_depth > 0) return;
  ci.bp_flags.clear(bp_flag::in_display_list);
  if (ci.texturing_on) {
    eval_immediate_texture(gl);
    if ((ci.polygons().dc_reasons & polygon_reason::texture_immediate) != 0) ci.validate_mask |= validate::render_level;
  }
  ci.traps.resume(fp_bracket::display_list);
}

}  // namespace hxr
