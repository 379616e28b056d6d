// The transforms, the eye and the clip planes, as parameters of the geometry engine.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// These only mark what has to be sent again.
void mark_matrix_changed(gl_context* gl, u32 matrix_mode);
HXR_EXPORT void tka_hxr_load_matrix(gl_context* gl);  // the same for the current matrix mode, as is the next
HXR_EXPORT void tka_hxr_view_changed(gl_context* gl);
void tka_hxr_eval_viewport(gl_context* gl);

// The deferred step, which runs those of the following that `view_dirty` names.
void tka_hxr_eval_view(gl_context* gl);

HXR_EXPORT void tka_hxr_eval_mc_to_cc(gl_context* gl);
void tka_hxr_eval_cc_to_dc(gl_context* gl, const void* = nullptr);
HXR_EXPORT u32 tka_hxr_eval_cc_to_ec(gl_context* gl);  // 0, with nothing changed, when the projection is singular
HXR_EXPORT void tka_hxr_eval_projection(gl_context* gl);
void tka_hxr_eval_normal_mat(gl_context* gl);
HXR_EXPORT u32 tka_hxr_eval_dc_to_eye_vec(gl_context* gl);  // 0, with nothing sent, when there is no good fit
void tka_hxr_eval_eye(gl_context* gl);
void tka_hxr_eval_tex_mat(gl_context* gl);

void tka_hxr_eval_clip_plane_enable(gl_context* gl, u32 plane);
void tka_hxr_eval_clip_plane_params(gl_context* gl, u32 plane);
void tka_hxr_eval_clip_planes(gl_context* gl);  // the deferred step
HXR_EXPORT void tka_hxr_init_clip_planes_info(ctx_info* ci);

void tka_hxr_eval_scissor(gl_context* gl);

}  // namespace hxr
