// What each class of primitives needs, given all of the state: its level, and the channels that its fragments carry.
#include "eval/attributes.h"
#include "eval/common.h"
#include "eval/rasterization.h"
#include "state/threads.h"
#include "texture/records.h"

namespace hxr {
namespace {

// Only reasons inside the class's relevance mask count. With none of them left the engine draws;
// otherwise the class takes its own fallback level.
void set_level(gl_context* gl, prim_class_info& prim_class) {
  const bool engine_draws = (prim_class.dc_reasons & prim_class.relevance_mask) == 0;
  prim_class.class_level = engine_draws ? render_level::engine : prim_class.fallback_level();
  tkaSetRenderLevel(gl, prim_class.class_code, prim_class.class_level);
}

// Null while texturing is off, even if an object is still current.
gl_texture* applied_texture(const ctx_info& ci) { return ci.texturing_on ? ci.cur_texobj : nullptr; }

// False without a texture or a private record. The record belongs to a shared object, which is why
// tka_hxr_eval_all_xsrc holds the object's mutex around this.
bool texture_gives_alpha(const gl_context* gl) {
  const gl_texture* texobj = applied_texture(context_of(gl));
  const tex_private* tex = texobj != nullptr ? private_of(gl, *texobj) : nullptr;
  return tex != nullptr && (tex->tex_format == GL_RGBA || tex->tex_format == GL_LUMINANCE_ALPHA);
}

u32 x_source_of(const gl_context* gl, const prim_class_info& prim_class) {
  using source = ppc::x_channel_source;
  const ctx_info& ci = context_of(gl);

  // An overlay's colour index travels in this channel.
  if (!alpha_matters(gl)) return ci.overlay_drawable ? source::variable : source::wid;
  if (ci.blend_flags.has(blend_flag::constant_alpha)) return source::constant;

  // A lit fragment has the material's alpha, from the constant register, unless something makes it vary.
  const bool varies = !ci.light_info.lighting_on || prim_class.smooth_on || ci.material_info.color_material_alpha ||
                      texture_gives_alpha(gl);
  // A lit, flat class with a GL_RGB texture and no colour material for alpha gets the constant.
  // With a GL_RGBA texture instead, it gets the variable source.
  return varies ? source::variable : source::constant;
}

}  // namespace

void tka_hxr_eval_render_level(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  set_level(gl, ci.polygons());
  set_level(gl, ci.lines());
  set_level(gl, ci.points());
  ci.validate_mask.clear(validate::render_level);
}

// Both of the class's PPC words get the same source, so they cannot disagree about it.
void tka_hxr_eval_xsrc(gl_context* gl, prim_class_info* prim_class) {
  const u32 source = x_source_of(gl, *prim_class);
  set_field<ppc::x_channel_source>(prim_class->ppc_mc, source);
  set_field<ppc::x_channel_source>(prim_class->ppc_dc, source);
}

void tka_hxr_eval_all_xsrc(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  {
    // One lock covers all the classes, and its scope ends before anything is sent.
    gl_texture* texobj = applied_texture(ci);
    const host_lock lock(texobj != nullptr ? &texobj->mutex : nullptr);
    for (prim_class_info& prim_class : ci.classes) tka_hxr_eval_xsrc(gl, &prim_class);
  }
  // So far only the words in memory have changed, and a begin in the same mode would not load
  // them.
  if (ci.primitive_loaded()) fifo_of(gl).write(reg::PPC, *ci.cur_class->ppc_cur);
  ci.validate_mask.clear(validate::x_source);
}

void tka_hxr_eval_dc_alpha_and_color(gl_context* gl) {
  const bool with_alpha = alpha_matters(gl);
  // With alpha in use, a flat class gets `dc_alpha` and a smooth one gets neither flag. With alpha
  // unused, both kinds get only `flat_color`.
  for (prim_class_info& prim_class : context_of(gl).classes) {
    prim_class.dc_alpha = with_alpha && !prim_class.smooth_on;
    prim_class.flat_color = !with_alpha;
  }
}

void tka_hxr_eval_z_output_needed(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  // Fog counts as well, because its table is looked up by depth.
  ci.z_needed = gl->depth_test_enabled != 0 || gl->stencil_test_enabled != 0 || gl->fog_enabled != 0;
  ci.dc_dirty |= dc_change::depth_output;
}

void tka_hxr_eval_shade_model(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  const bool flat = gl->shade_model == GL_FLAT;
  for (prim_mode_info& mode : ci.modes) mode.shade_bits = flat ? shade_mode::flat : shade_mode::smooth;
  // Must follow the loop, which has just given points the flat setting too.
  ci.modes[GL_POINTS].shade_bits = shade_mode::smooth;
  // OpenGL takes the flat colour of a polygon from its first vertex, unlike that of its other
  // primitives made of several vertices.
  if (flat) ci.modes[GL_POLYGON].shade_bits |= shade_mode::first_vertex_color;

  // Interpolating between indices could pass through the transparent one.
  set_overlay_reason(ci, reason::overlay_smooth_shading, !flat && ci.sov_state.on);
  ci.dc_dirty |= dc_change::shade_model;
  if (ci.primitive_loaded()) fifo_of(gl).write(reg::shade_mode, ci.cur_mode().shade_bits);
}

void tka_hxr_eval_render_mode(gl_context* gl) {
  constexpr reason_bits selection_or_feedback{point_reason::render_mode, line_reason::render_mode,
                                              polygon_reason::render_mode};
  // Selection and feedback put every class on the software level, and the return to GL_RENDER
  // withdraws the reason.
  require(context_of(gl), render_level::software, selection_or_feedback, gl->render_mode != GL_RENDER);
}

void tka_hxr_eval_map_vertex4(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  // Zero when neither map is on, and then the remembered format is kept.
  ci.map_vertex4_bits = (gl->map1_vertex4_enabled != 0 ? element_mask::evaluator1 : 0) |
                        (gl->map2_vertex4_enabled != 0 ? element_mask::evaluator2 : 0);
  // A begin looks at the maps only when it meets a new format.
  if (ci.map_vertex4_bits != 0) ci.last_buffer_format = no_format;
}

}  // namespace hxr
