// User clip planes, and the scissor box.
#include "eval/common.h"
#include "eval/view.h"
#include "window/view_clip.h"

namespace hxr {

void tka_hxr_init_clip_planes_info(ctx_info* ci) { ci->clip_planes_info = {}; }

void tka_hxr_eval_clip_plane_enable(gl_context* gl, u32 plane) {
  ctx_info& ci = context_of(gl);
  set_bits(ci.clip_planes_info.enabled_mask, 1U << plane, (gl->clip_plane_enables >> plane & 1) != 0);
  ci.validate_mask |= validate::clip_planes;
}

void tka_hxr_eval_clip_plane_params(gl_context* gl, u32) { context_of(gl).validate_mask |= validate::clip_planes; }

void tka_hxr_eval_clip_planes(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  clip_planes_info_rec& clip = ci.clip_planes_info;

  clip.count = 0;
  for_each_bit(clip.enabled_mask, [&](u32 i) {
    // The plane that OpenGL starts with clips nothing.
    if (copy_of<4>(gl->clip_planes[i]) == std::array<f32, 4>{}) return;
    const f32* equation = nullptr;
    tkaDrdMcPlane(gl, i, derived::model_plane, &equation);
    clip.planes[i] = {clip.count++ * clip_planes_info_rec::plane_words, copy_of<4>(equation)};
    send_param(gl, geparam_id::clip_plane, clip.planes[i]);
  });

  clip.enabled = clip.count > 0 ? 1 : 0;
  send_param(gl, geparam_id::clip_planes_enabled, clip.enabled);
  send_param(gl, geparam_id::clip_plane_count, clip.count);
  ci.validate_mask.clear(validate::clip_planes);
}

// The host has already cut the context's clip list by the box.
void tka_hxr_eval_scissor(gl_context* gl) {
  window_of(gl).clips = gl->clip_list_ptr;
  tka_hxr_eval_vclip(gl);
}

}  // namespace hxr
