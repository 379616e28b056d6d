/*
 * Decides how many clip passes the device makes over a primitive and which stages are switched on,
 * with a callback that loads the clip state before a pass.
 */
#include "hxr/host_calls.h"
#include "primitive/fragment_ops.h"
#include "window/view_clip.h"

namespace hxr {

void tka_hxr_setup_fragment_ops(gl_context* gl) {
  const ctx_info& ci = context_of(gl);
  if (ci.vclip_multipass) {
    tkaSrSetMultiPassRendering(gl, ci.vclip_count, tka_hxr_set_vclip_sr_callback);
  } else {
    tkaSrSetMultiPassRendering(gl, 0, nullptr);
  }

  const bool host_blends = gl->blend_enabled != 0 && !ci.blend_active;
  if (host_blends) tkaSwpEnable(gl, render_class::all, swp_stage::blend);
  // Blend stays out of this mask when it was just enabled, since disabling it here would undo the
  // call above.
  tkaSwpDisable(gl, render_class::all, swp_stage::fragment_ops | (host_blends ? 0 : swp_stage::blend));
}

void tka_hxr_set_vclip_sr_callback(gl_context* gl, u32 pass) {
  const ctx_info& ci = context_of(gl);
  if (ci.vclip_multipass && pass < ci.vclip_count) load_clip_pass(gl, pass);
}

}  // namespace hxr
