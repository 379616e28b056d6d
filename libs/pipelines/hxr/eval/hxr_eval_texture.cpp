/*
 * Decides whether the device can draw with the texture on unit 0, and records each obstacle as a
 * reason that moves polygons, points or lines to another render level. A full evaluation withdraws
 * the sampling reason, settles the enabled target, examines the texture object if texturing is on,
 * and looks at the other units last. That order matters because the sampling checks only add their
 * reason. The outcome is kept in texturing_on and cur_texobj, which the narrower updates for
 * binding, generation and filters rely on. Meshes from evaluators can get a reason that lasts for
 * one draw.
 */
#include <cmath>

#include "eval/attributes.h"
#include "eval/common.h"
#include "eval/texture_state.h"
#include "hxr/host_calls.h"
#include "state/threads.h"
#include "texture/records.h"

namespace hxr {
namespace {

// The device textures filled polygons only.
constexpr u32 unfilled_reasons = polygon_reason::textured_outlines | polygon_reason::textured_corners;
// Those that are decided only while it textures.
constexpr u32 detailed_reasons = polygon_reason::texture_immediate | polygon_reason::texture_generation |
                                 polygon_reason::texture_color_table | polygon_reason::texture_mesh |
                                 polygon_reason::texture_sampling | polygon_reason::texture_lod |
                                 polygon_reason::texture_matrix | polygon_reason::texture_separate_specular;

constexpr s32 default_max_level = 1000;
constexpr f32 default_max_lod = 1000;
constexpr f64 negligible_lod_bias = 0.01;
constexpr f32 least_depth_const = 1e-8F, greatest_depth_const = 1;

// The rasterizer cannot texture, so what the geometry engine cannot do is the software's.
void reject_polygons(ctx_info& ci, u32 reasons, bool rejected) {
  ci.polygons().require(render_level::software, reasons, rejected);
}

void reject_points_and_lines(ctx_info& ci, bool rejected) {
  ci.points().require(render_level::software, point_reason::texture, rejected);
  ci.lines().require(render_level::software, line_reason::texture, rejected);
}

bool is_one_of(u32 value, std::initializer_list<u32> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

bool device_can_generate(const gl_context* gl) {
  // A mode counts only while its coordinate is generated; r and q are not looked at.
  return (gl->texgen_s_enabled == 0 || gl->texgen_s_mode == GL_OBJECT_LINEAR) &&
         (gl->texgen_t_enabled == 0 || gl->texgen_t_mode == GL_OBJECT_LINEAR);
}

// These elements are the bottom row of a column-major matrix, so the fourth coordinate comes out
// as it went in.
bool is_affine(const matrix4& m) { return m[3] == 0 && m[7] == 0 && m[11] == 0 && m[15] == 1; }

bool has_default_lod(const gl_texture& texobj) {
  const auto negligible = [](f32 bias) { return std::abs(static_cast<f64>(bias)) <= negligible_lod_bias; };
  // Limits wider than the defaults pass as well, since they cut nothing off. A max_level of 4
  // fails, and so does a bias of 0.02, while one of 0.005 is ignored.
  return texobj.min_lod <= 0 && texobj.max_lod >= default_max_lod && texobj.base_level <= 0 &&
         texobj.max_level >= default_max_level &&
         std::all_of(std::begin(texobj.lod_bias), std::end(texobj.lod_bias), negligible);
}

bool device_can_filter(const gl_texture& texobj) {
  for (usize i = 0; i < std::size(texobj.filter_scale); ++i)
    if (texobj.filter_scale[i] != 1 || texobj.filter_bias[i] != 0) return false;
  return texobj.min_filter != GL_FILTER4_SGIS &&
         !is_one_of(texobj.mag_filter, {GL_FILTER4_SGIS, GL_LINEAR_SHARPEN_SGIS, GL_LINEAR_SHARPEN_ALPHA_SGIS,
                                        GL_LINEAR_SHARPEN_COLOR_SGIS, GL_LINEAR_DETAIL_SGIS,
                                        GL_LINEAR_DETAIL_ALPHA_SGIS, GL_LINEAR_DETAIL_COLOR_SGIS});
}

bool device_can_wrap(u32 mode) { return !is_one_of(mode, {GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER, GL_MIRRORED_REPEAT}); }

bool device_can_sample(const gl_context* gl, const gl_texture& texobj) {
  // images[0] is read only if the object has a level at all.
  const bool holds_depth = texobj.last_level >= 0 && texobj.images[0].base_format == GL_DEPTH_COMPONENT;
  return device_can_filter(texobj) && device_can_wrap(texobj.wrap_s) && device_can_wrap(texobj.wrap_t) &&
         texobj.has_border == 0 && !is_one_of(gl->tex_env_mode, {GL_ADD, GL_COMBINE}) &&
         texobj.dimension != gl_texture::cube_map && !holds_depth;
}

// Only ever adds the reason. Where that is to `dc_reasons` alone, the enabled target still makes the level 2.
void eval_sampling(gl_context* gl, const gl_texture& texobj) {
  ctx_info& ci = context_of(gl);
  const tex_private* tex = private_of(gl, texobj);
  if (device_of(gl).use_sw_texture || (tex != nullptr && !device_takes_client_data(tex->image_format, tex->image_type)))
    ci.polygons().dc_reasons |= polygon_reason::texture_sampling;
  if (!device_of(gl).use_sw_texture && !device_can_sample(gl, texobj))
    reject_polygons(ci, polygon_reason::texture_sampling, true);
}

void eval_other_units(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  if (std::any_of(std::begin(gl->tex_active) + 1, std::end(gl->tex_active), [](auto* used) { return used != nullptr; }))
    reject_polygons(ci, polygon_reason::texture_sampling, true);
  ci.validate_mask |= validate::render_level;
}

// Whether that was a change, after which the next begin chooses its parsers again.
bool switch_texturing(ctx_info& ci, bool on) {
  if (ci.texturing_on == on) return false;
  ci.texturing_on = on;
  ci.last_buffer_format = no_format;
  ci.arrays_changed = true;
  return true;
}

void eval_depth_const(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  const f32* projection = host_derived(tkaDrdEcToCcXform, gl);
  // set_depth_const divides by projection[10] - 1, so 1 must be caught here.
  if (projection[10] == 1) {
    ci.depth_const = greatest_depth_const;  // the near plane counts as infinitely far
  } else {
    set_depth_const(ci, projection);
  }
}

void eval_enables(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  prim_class_info& polygons = ci.polygons();
  const auto& enables = gl->tex_enables;
  gl_texture* active = gl->tex_active[0];
  polygons.sr_reasons |= polygon_reason::texture | unfilled_reasons;
  reject_points_and_lines(ci, true);

  if (enables.cube_map != 0 && active != nullptr) {
    // The host draws with it, so the device need not hear of it yet.
    ci.cur_texobj = active;
    // texturing_on is set even so, which makes eval_details run and eval_sampling add its reason
    // for a cube map.
    if (switch_texturing(ci, true)) ci.validate_mask |= validate::x_source;
    return;
  }

  // A 3D target outranks the flat ones: with both enabled the unit is turned off and the polygons
  // get a reason.
  const bool flat = enables.texture_3d == 0 && (enables.texture_1d != 0 || enables.texture_2d != 0);
  fifo_of(gl).write(reg::unit_control, flat ? unit_control::texture::on : unit_control::texture::off);
  if (enables.texture_3d != 0) {
    polygons.dc_reasons |= polygon_reason::texture | unfilled_reasons;
  } else if (flat) {
    polygons.class_flags |= class_flag::textured;
    // Filled polygons lose the engine's texture reason, while those drawn as outlines or corners
    // keep theirs. sr_reasons stays as set above.
    polygons.dc_reasons = (polygons.dc_reasons & ~polygon_reason::texture) | unfilled_reasons;
    eval_depth_const(gl);
    ci.cur_texobj = active;
  } else {
    polygons.class_flags.clear(class_flag::textured);
    reject_polygons(ci, polygon_reason::texture | unfilled_reasons, false);
    reject_points_and_lines(ci, false);
  }
  // A target may be enabled with no active texture. Requiring one here means cur_texobj is not
  // null when tka_hxr_eval_texture dereferences it.
  if (switch_texturing(ci, flat && active != nullptr)) tka_hxr_eval_all_xsrc(gl);
}

void eval_details(gl_context* gl, gl_texture& texobj) {
  ctx_info& ci = context_of(gl);
  eval_immediate_texture(gl);
  // Held to the end of the function, as both eval_sampling and eval_texture_lod read the object.
  const host_lock lock(&texobj.mutex);
  eval_sampling(gl, texobj);
  // eval_sampling has already given the polygons a reason, so the finer checks would add nothing.
  if (device_of(gl).use_sw_texture) return;
  reject_polygons(ci, polygon_reason::texture_generation, !device_can_generate(gl));
  reject_polygons(ci, polygon_reason::texture_color_table, !ci.tex_clut_loadable);
  reject_polygons(ci, polygon_reason::texture_matrix, !is_affine(ci.view_info.texture_matrix));
  reject_polygons(ci, polygon_reason::texture_separate_specular,
                  gl->lighting_enabled != 0 && gl->color_control == GL_SEPARATE_SPECULAR_COLOR);
  eval_texture_lod(gl, texobj);
}

// The device takes neither textured vertices from an evaluator nor ones of four components.
template <class Draw>
void draw_mesh(gl_context* gl, u64 evaluator, Draw draw) {
  ctx_info& ci = context_of(gl);
  const bool textured = gl->tex_active[0] != nullptr && ci.polygons().class_flags.has(class_flag::textured);
  // Only the given evaluator's bit counts, so a four-component map of the other dimension does not
  // send this mesh to software.
  if (!textured && (ci.map_vertex4_bits & evaluator) == 0) return draw();

  const auto in_software = [&](bool on) {
    reject_polygons(ci, polygon_reason::texture_mesh, on);
    // The level has to be chosen again both before the mesh and after it, or the draw would use
    // the old level and later polygons would stay in software.
    ci.validate_mask |= validate::render_level;
  };
  in_software(true);
  draw();
  in_software(false);
}

}  // namespace

void tka_hxr_eval_texture(gl_context* gl, u32 unit) {
  if (unit != 0) return;
  ctx_info& ci = context_of(gl);
  reject_polygons(ci, polygon_reason::texture_sampling, false);
  eval_enables(gl);
  if (ci.texturing_on) {
    eval_details(gl, *ci.cur_texobj);
  } else {
    // Nothing examines these while texturing is off, so a reason left from the last texture would
    // keep plain polygons in software.
    reject_polygons(ci, detailed_reasons, false);
  }
  eval_other_units(gl);
}

void tka_hxr_eval_texture_gen(gl_context* gl, u32, u32 unit) { tka_hxr_eval_texture(gl, unit); }
void tka_hxr_tex_obj_changed(gl_context* gl, u32 unit) { tka_hxr_eval_texture(gl, unit); }
void tka_hxr_eval_hint(gl_context* gl) { tka_hxr_eval_texture(gl, 0); }

// The environment goes to the device with the header of every batch.
void tka_hxr_tex_env(gl_context*, u32, u32) {}

void tka_hxr_tex_gen(gl_context* gl, u32, u32 unit) {
  if (unit != 0) return;
  ctx_info& ci = context_of(gl);
  // While texturing is off the reason is left alone; tka_hxr_eval_texture decides it once
  // texturing comes on.
  if (ci.texturing_on) reject_polygons(ci, polygon_reason::texture_generation, !device_can_generate(gl));
  ci.validate_mask |= validate::render_level;
}

void set_depth_const(ctx_info& ci, const f32* projection) {
  // Recovers the near distance of a perspective matrix: near 0.5 and far 1.5 give elements [10]
  // and [14] of -2 and -1.5, and -1.5 / -3 = 0.5. A result of 4 is cut to 1, and a negative one
  // becomes 1e-8. projection[10] must not be 1.
  const f32 near_distance = projection[14] / (projection[10] - 1);
  ci.depth_const = near_distance < 0 ? least_depth_const : std::min(near_distance, greatest_depth_const);
}

void eval_immediate_texture(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  const bool on_device =
      ci.bp_flags.has(bp_flag::in_display_list) || gl->imm_mode == imm_mode_device_texture || device_of(gl).imm_texture;
  reject_polygons(ci, polygon_reason::texture_immediate, !on_device);
}

void eval_texture_lod(gl_context* gl, const gl_texture& texobj) {
  reject_polygons(context_of(gl), polygon_reason::texture_lod, !has_default_lod(texobj));
}

void tka_hxr_reeval_rej_surf_tmap_sw(gl_context* gl, gl_texture* texobj) {
  ctx_info& ci = context_of(gl);
  // Withdrawn first, because the calls below can only add it. tka_hxr_tex_param gets here through
  // change_mag_filter with the object's mutex held, and no lock is taken here.
  reject_polygons(ci, polygon_reason::texture_sampling, false);
  if (ci.texturing_on) eval_sampling(gl, *texobj);
  eval_other_units(gl);
}

void tka_hxr_bind_texture(gl_context* gl, gl_texture* texobj, u32 unit) {
  if (unit != 0) return;
  ctx_info& ci = context_of(gl);
  ci.cur_texobj = texobj;
  if (ci.texturing_on) tka_hxr_eval_all_xsrc(gl);
}

void tka_hxr_eval_mesh1(gl_context* gl, u32 mode, s32 i1, s32 i2) {
  draw_mesh(gl, element_mask::evaluator1, [=] { tkaEvalMesh1(gl, mode, i1, i2); });
}

void tka_hxr_eval_mesh2(gl_context* gl, u32 mode, s32 i1, s32 i2, s32 j1, s32 j2) {
  draw_mesh(gl, element_mask::evaluator2, [=] { tkaEvalMesh2(gl, mode, i1, i2, j1, j2); });
}

}  // namespace hxr
