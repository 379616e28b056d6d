// Texture state: what the device can draw with it, and the slots whose work includes deciding that. The device has
// unit 0 only, and a call for any other does nothing. The slots that keep images are in texture/records.h.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

void tka_hxr_eval_texture(gl_context* gl, u32 unit);
void tka_hxr_eval_texture_gen(gl_context* gl, u32 coordinate, u32 unit);
void tka_hxr_tex_obj_changed(gl_context* gl, u32 unit);
void tka_hxr_tex_gen(gl_context* gl, u32 coordinate_name, u32 unit);
void tka_hxr_tex_env(gl_context* gl, u32 name, u32 unit);
void tka_hxr_eval_tex_color_table(gl_context* gl, u32 unit);

// Sets `depth_const` from a projection matrix: the distance of the near plane, up to 1.
void set_depth_const(ctx_info& ci, const f32* projection);

// Decides anew whether a textured polygon is in immediate mode, which is the host's to draw. While texturing is on.
void eval_immediate_texture(gl_context* gl);

// The callers of these two hold the object's mutex.
void eval_texture_lod(gl_context* gl, const gl_texture& texobj);
void tka_hxr_reeval_rej_surf_tmap_sw(gl_context* gl, gl_texture* texobj);

// Slots.
void tka_hxr_eval_hint(gl_context* gl);
void tka_hxr_bind_texture(gl_context* gl, gl_texture* texobj, u32 unit);
void tka_hxr_tex_param(gl_context* gl, gl_texture* texobj, u32 name, u32 unit);
void tka_hxr_tex_color_table(gl_context* gl, const gl_color_table* table, u32 format, u32 type);
void tka_hxr_eval_mesh1(gl_context* gl, u32 mode, s32 i1, s32 i2);
void tka_hxr_eval_mesh2(gl_context* gl, u32 mode, s32 i1, s32 i2, s32 j1, s32 j2);

}  // namespace hxr
