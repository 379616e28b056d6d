// Lights and materials, as parameters of the geometry engine.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// At a context's first make-current.
void tka_hxr_init_light_info(gl_context* gl, ctx_info* ci);
void tka_hxr_init_material_info(gl_context* gl);

void tka_hxr_eval_lighting_enable(gl_context* gl);
void tka_hxr_eval_light_model(gl_context* gl, u32 name);

// These bring one light's records up to date; the deferred step sends them all.
void tka_hxr_eval_lights_enable(gl_context* gl, u32 light);
void tka_hxr_eval_light_params(gl_context* gl, u32 light, u32 name);
void tka_hxr_eval_lights(gl_context* gl);

// Inside a primitive a material is sent at once; outside, it waits for the next begin.
void tka_hxr_eval_materialf(gl_context* gl, u32 face, u32 name, f32 shininess);
void tka_hxr_eval_materiali(gl_context* gl, u32 face, u32 name, s32 shininess);
void tka_hxr_eval_materialfv(gl_context* gl, u32 face, u32 name, const f32* values);
void tka_hxr_eval_materialiv(gl_context* gl, u32 face, u32 name, const s32* values);
void tka_hxr_eval_front_material_params(gl_context* gl);
void tka_hxr_eval_back_material_params(gl_context* gl);

void tka_hxr_eval_color_material(gl_context* gl);
void tka_hxr_output_exp_tab(gl_context* gl, geparam_id id, f32 shininess);

// What fg_color holds while nobody has borrowed it: lit primitives take their alpha from there.
inline u32 material_fg_color(const ctx_info& ci) { return ci.shadow_regs.fg_color | ci.material_info.front_alpha_word; }

// For a level-0 begin that finds `fg_color_borrowed` set: puts that word back, if the primitive could take its alpha
// from it. Under a constant-alpha blend it does nothing, since the begin then loads the register itself.
void tka_hxr_restore_material_alpha(gl_context* gl);

}  // namespace hxr
