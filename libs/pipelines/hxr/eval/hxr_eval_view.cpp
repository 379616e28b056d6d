// The transforms and the eye. The host derives them; a change only marks which of them the next begin must send.
#include "eval/common.h"
#include "eval/eye_vector.h"
#include "eval/texture_state.h"
#include "eval/view.h"

namespace hxr {
namespace {

// The device samples at whole coordinates and OpenGL at halves. Just under a half keeps edges off the samples.
constexpr f32 pixel_centre = 0.49F;
// The engine's depth runs from 0 to 1, and the host's over the 28 bits of the depth plane.
constexpr f32 engine_depth_scale = 0x1p-28F;

// The two marks go together: `validate_mask` calls for the deferred view step, and `view_dirty`
// tells that step which parts to run. `tka_hxr_eval_view` clears both.
void mark(ctx_info& ci, view_part parts) {
  ci.view_dirty |= parts;
  ci.validate_mask |= validate::view;
}

// The engine clips in model coordinates.
void mark_clip_planes(gl_context* gl) {
  if (gl->clip_plane_enables != 0) context_of(gl).validate_mask |= validate::clip_planes;
}

// The fog table is one over device depth.
void mark_fog(gl_context* gl) {
  if (gl->fog_enabled != 0) context_of(gl).validate_mask |= validate::fog;
}

bool viewport_matches_window(const gl_context* gl) {
  const screen_box& window = window_of(gl).win_rect;
  const u32 width = to_u32(gl->viewport_rect.width);
  const u32 height = to_u32(gl->viewport_rect.height);
  // A viewport of 0 by 0 counts as a match. Only the sizes are compared, not the positions.
  return (width == 0 && height == 0) ||
         (width == static_cast<u32>(window.width) && height == static_cast<u32>(window.height));
}

// The sum of two s32 values is exact in f64, so nothing overflows before `to_s32` narrows it.
s32 saturating_add(s32 a, s32 b) { return to_s32(static_cast<f64>(a) + b); }

}  // namespace

void mark_matrix_changed(gl_context* gl, u32 matrix_mode) {
  ctx_info& ci = context_of(gl);
  switch (matrix_mode) {
    case GL_MODELVIEW:
      mark(ci, view_part::mc_to_cc | view_part::normal_matrix);
      mark_clip_planes(gl);
      break;
    case GL_PROJECTION:
      // `inverse_projection` and `eye_vector_fit` are marked together because the fit reads the
      // `clip_to_eye` that the inverse step stores. Without the second mark the eye vectors would
      // still belong to the old projection.
      mark(ci, view_part::mc_to_cc | view_part::viewport | view_part::inverse_projection | view_part::eye_vector_fit |
                   view_part::projection);
      mark_clip_planes(gl);
      mark_fog(gl);
      break;
    case GL_TEXTURE:
      mark(ci, view_part::texture_matrix);
      break;
    default:
      break;
  }
}

void tka_hxr_load_matrix(gl_context* gl) { mark_matrix_changed(gl, gl->matrix_mode); }

void tka_hxr_view_changed(gl_context* gl) { mark_matrix_changed(gl, gl->matrix_mode); }

void tka_hxr_eval_viewport(gl_context* gl) {
  mark(context_of(gl), view_part::mc_to_cc | view_part::viewport | view_part::eye_vector_fit);
  mark_fog(gl);
}

void tka_hxr_eval_view(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  const flags<view_part> dirty = ci.view_dirty;
  bool& failed = ci.light_info.inverse_failed;
  const bool had_failed = failed;

  if (dirty.has(view_part::mc_to_cc)) tka_hxr_eval_mc_to_cc(gl);
  if (dirty.has(view_part::viewport)) tka_hxr_eval_cc_to_dc(gl);
  // Has to run before the `eye_vector_fit` step, which reads the matrix stored here.
  if (dirty.has(view_part::inverse_projection)) failed = tka_hxr_eval_cc_to_ec(gl) == 0;
  if (dirty.has(view_part::projection)) tka_hxr_eval_projection(gl);
  if (dirty.has(view_part::normal_matrix)) tka_hxr_eval_normal_mat(gl);
  if (dirty.has(view_part::eye_vector_fit)) failed = tka_hxr_eval_dc_to_eye_vec(gl) == 0;
  if (dirty.has(view_part::eye)) tka_hxr_eval_eye(gl);
  if (dirty.has(view_part::texture_matrix)) tka_hxr_eval_tex_mat(gl);

  ci.view_dirty.clear();
  ci.validate_mask.clear(validate::view);
  // Called only when the flag differs from its value on entry, and after the clears, which would
  // otherwise wipe any view mark made during the call.
  if (failed != had_failed) follow_inverse_failure(gl);
}

void tka_hxr_eval_mc_to_cc(gl_context* gl) {
  matrix4& matrix = context_of(gl).view_info.mc_to_cc;
  matrix = copy_of<16>(host_derived(tkaDrdMcToCc, gl));
  send_param(gl, geparam_id::mc_to_cc, matrix);
}

// The host's six values are three scales and then three offsets. A z scale of 2^27 becomes 0.5 for
// the engine, an x offset of 320 becomes 319.51, and a y offset of 240 becomes 240.49.
void tka_hxr_eval_cc_to_dc(gl_context* gl, const void*) {
  view_info_rec& view = context_of(gl).view_info;
  const f32* q = host_derived(tkaDrdCcToDc, gl, derived::engine_viewport);
  view.viewport_words = {
      .scale_x = q[0],
      .scale_y = q[1],
      .scale_z = q[2] * engine_depth_scale,
      .offset_x = q[3] - pixel_centre,
      .offset_y = q[4] + pixel_centre,
      .offset_z = q[5] * engine_depth_scale,
  };
  // `offset_units` is added after the scaling, so it must already be in the engine's depth of 0 to
  // 1. The words are rebuilt from the host's values on each run, so the offset does not pile up.
  if (view.viewport_class != 0) view.viewport_words.offset_z += view.offset_units;
  send_param(gl, geparam_id::viewport, view.viewport_words);

  const u32 aligned = viewport_matches_window(gl) ? 1 : 0;
  send_param(gl, geparam_id::align_x, aligned);
  send_param(gl, geparam_id::align_y, aligned);
}

// On failure `clip_to_eye` keeps the inverse stored before, and the fog fits' `view_depth` falls
// back on it.
u32 tka_hxr_eval_cc_to_ec(gl_context* gl) {
  const f32* inverse = host_inverse_projection(gl);
  if (inverse == nullptr) return 0;
  matrix4& matrix = context_of(gl).view_info.clip_to_eye;
  matrix = copy_of<16>(inverse);
  send_param(gl, geparam_id::clip_to_eye, matrix);
  return 1;
}

void tka_hxr_eval_projection(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  ci.view_info.persp_flag = tkaDrdIsOrtho(gl) == 0 ? 1 : 0;
  send_param(gl, geparam_id::perspective, ci.view_info.persp_flag);
  if (ci.polygons().class_flags.has(class_flag::textured)) set_depth_const(ci, host_derived(tkaDrdEcToCcXform, gl));
}

void tka_hxr_eval_normal_mat(gl_context* gl) {
  const f32* n = host_derived(tkaDrdNormalXform, gl, derived::normal_matrix);
  const vector3 x = copy_of<3>(n);
  const vector3 y = copy_of<3>(n + 4);
  const vector3 z = copy_of<3>(n + 8);

  // The direction format ends at 1, so the longest column is brought to that length.
  const f32 factor = reciprocal_sqrt(std::max({squared_length(x), squared_length(y), squared_length(z)}));
  // One factor serves all three columns, which keeps their proportions and so the direction of a
  // transformed normal, though not its length. Columns of length 2, 1 and 1 have 4 as their
  // largest square, which gives the factor 0.5 and the lengths 1, 0.5 and 0.5.
  const auto column = [factor](const vector3& v) { return to_device_direction(scaled(v, factor)); };
  send_param(gl, geparam_id::normal_matrix, std::array{column(x), column(y), column(z)});

  // A modelview change marks this part and not `eye`, so these two vectors are renewed here along
  // with the normals.
  const std::array eye{copy_of<3>(host_derived(tkaDrdEyeDir, gl, derived::eye)),
                       copy_of<3>(host_derived(tkaDrdEyePos, gl, derived::eye))};
  send_param(gl, geparam_id::eye_direction, eye);
}

u32 tka_hxr_eval_dc_to_eye_vec(gl_context* gl) {
  // The order is kx, ky, bx, by, s. With the first four at 0 and s at 1, the vector is (0, 0, 1)
  // at every pixel.
  std::array<u32, 5> words{0, 0, 0, 0, direction_format(1)};  // a viewer at infinity
  if (gl->local_viewer != 0) {
    const screen_box& window = window_of(gl).win_rect;
    const s32 x = to_s32(static_cast<f32>(window.x) + gl->viewport_rect.x);
    const s32 y = to_s32(static_cast<f32>(saturating_add(window.y, window.height)) - gl->viewport_rect.y);
    f32 eye[4] = {0, 0, 0, 1};
    if (hxr_calc_dc_to_eye_vec(context_of(gl).view_info.clip_to_eye.data(), x, y, saturating_add(x, window.width),
                               saturating_add(y, window.height), eye, words.data(), 0) == 0) {
      return 0;
    }
  }
  send_param(gl, geparam_id::eye_vector_fit, words);
  return 1;
}

void tka_hxr_eval_eye(gl_context* gl) {
  // A local viewer sits at the eye-space origin, so its words are all 0; one at infinity is the
  // direction (0, 0, 1), given twice.
  const f32 z = gl->local_viewer != 0 ? 0 : 1;
  auto& words = context_of(gl).view_info.eye_words;
  words = {0, 0, z, 0, 0, z};
  send_param(gl, geparam_id::eye, words);
}

void tka_hxr_eval_tex_mat(gl_context* gl) {
  constexpr u32 unit = 0;
  context_of(gl).view_info.texture_matrix = copy_of<16>(host_derived(tkaDrdTextureXform, gl, unit));
  tka_hxr_eval_texture(gl, unit);
}

}  // namespace hxr
