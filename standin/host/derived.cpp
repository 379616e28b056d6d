// The transforms that the pipeline asks the host to derive.
#include <algorithm>

#include "standin/call_log.h"
#include "standin/faults.h"
#include "standin/host/context.h"

namespace hxr {

using namespace standin;

namespace {

// The depth value that the far end of a full depth range reaches. With a range from 0 to 1, the
// engine's scale and offset are each half of it, 0x07fc0000.
constexpr f64 engine_depth = 0x0ff80000;
constexpr f64 rasterizer_depth = 0x3fe00000;

// The kinds of matrix are the host's to name, and this one names none.
template <class Floats>
void hand_out(const Floats& kept, const f32** floats, u32* kind) {
  *floats = kept.data();
  // Callers with no kind to report pass null. Only the address of `kept` is handed out, so it must
  // outlive the call, which is why computed results are first stored in `derived_floats`.
  if (kind != nullptr) *kind = 0;
}

// A model view without an inverse gives a matrix of zeros instead of an error, and what is derived
// from it is zero too.
gl_matrix eye_to_model(const host_context& gl) { return inverted(gl.model_view()).value_or(gl_matrix{}); }

// The device's y runs downward.
std::array<f32, 6> viewport_transform(const host_context& gl, f64 full_depth) {
  const screen_box& window = gl.draw_drawable->win_rect;
  const f64 half_width = gl.viewport_rect.width / 2.0, half_height = gl.viewport_rect.height / 2.0;
  // Three scales, then three offsets. For a window of 640 by 480 at (100, 50) with a full
  // viewport, the scales are 320 and -240 and the offsets 420 and 50 + 479 - 240 = 289. So y = -1
  // lands on 529, the window's bottom row.
  return {static_cast<f32>(half_width),
          static_cast<f32>(-half_height),
          static_cast<f32>((f64{gl.depth_far} - gl.depth_near) / 2 * full_depth),
          static_cast<f32>(window.x + (gl.viewport_rect.x + half_width)),
          static_cast<f32>(window.y + (window.height - 1.0) - (gl.viewport_rect.y + half_height)),
          static_cast<f32>((f64{gl.depth_far} + gl.depth_near) / 2 * full_depth)};
}

}  // namespace

void tkaDrdMcToCc(gl_context* context, const f32** matrix, u32* kind) {
  log_call(__func__);
  host_context& gl = host_context::of(context);
  // The model view is applied first, then the projection. `tkaDrdQcToCc` keeps its result in the
  // same place, so a later call of either replaces these floats.
  hand_out(gl.derived_floats.mc_to_cc = product(gl.projection(), gl.model_view()), matrix, kind);
}

void tkaDrdEcToCcXform(gl_context* gl, const f32** matrix, u32* kind) {
  log_call(__func__);
  // Points at the top of the projection stack itself, so the floats hold only until that stack
  // changes.
  hand_out(host_context::of(gl).projection(), matrix, kind);
}

u32 tkaDrdEcToCcInverse(gl_context* context, const f32** matrix, u32* kind) {
  log_call(__func__);
  host_context& gl = host_context::of(context);
  const std::optional<gl_matrix> inverse = inverted(gl.projection());
  hand_out(gl.derived_floats.cc_to_ec = inverse.value_or(gl_matrix{}), matrix, kind);
  // 1 means that the projection has no inverse; the matrix handed out is then all zeros.
  return inverse ? 0 : 1;
}

u8 tkaDrdIsOrtho(gl_context* gl) {
  log_call(__func__);
  const gl_matrix& projection = host_context::of(gl).projection();
  // Matrices are stored by columns, so these three are the factors of x, y and z in w. When they
  // are 0, w is the same for every point and there is no perspective. A glFrustum matrix has -1 at
  // [11] and gives 0.
  return projection[3] == 0 && projection[7] == 0 && projection[11] == 0 ? 1 : 0;
}

void tkaDrdCcToDc(gl_context* context, u32 selector, const f32** scale_and_translation, u32* kind) {
  log_call(__func__, selector);
  host_context& gl = host_context::of(context);
  const bool for_engine = selector == derived::engine_viewport;
  if (!for_engine && selector != derived::rasterizer_viewport) fault("a viewport that the host stand-in does not know");
  // Each viewport has its own place, so the pipeline can hold both pointers at once.
  auto& kept = for_engine ? gl.derived_floats.engine_viewport : gl.derived_floats.rasterizer_viewport;
  hand_out(kept = viewport_transform(gl, for_engine ? engine_depth : rasterizer_depth), scale_and_translation, kind);
}

void tkaDrdNormalXform(gl_context* context, u32 selector, const f32** matrix, u32* kind) {
  log_call(__func__, selector);
  host_context& gl = host_context::of(context);
  // Normals go by the inverse transpose, which keeps them perpendicular to their surface: a model
  // view that scales x by 2 scales their x by 0.5. The selector is only logged.
  hand_out(gl.derived_floats.normal = transposed(eye_to_model(gl)), matrix, kind);
}

void tkaDrdEyeDir(gl_context* context, u32 selector, const f32** direction, u32* kind) {
  log_call(__func__, selector);
  host_context& gl = host_context::of(context);
  // With w = 0 a translation has no effect. The result is not brought to length 1.
  hand_out(gl.derived_floats.eye_direction = transformed(eye_to_model(gl), {0, 0, 1, 0}), direction, kind);
}

void tkaDrdEyePos(gl_context* context, u32 selector, const f32** position, u32* kind) {
  log_call(__func__, selector);
  host_context& gl = host_context::of(context);
  // The eye is the origin of eye space, with w = 1 so that translation counts. A model view that
  // moves by (0, 0, -5) puts it at (0, 0, 5) in the model.
  hand_out(gl.derived_floats.eye_position = transformed(eye_to_model(gl), {0, 0, 0, 1}), position, kind);
}

void tkaDrdTextureXform(gl_context* gl, u32 unit, const f32** matrix, u32* kind) {
  log_call(__func__, unit);
  // Only unit 0 has a matrix of its own.
  hand_out(unit == 0 ? host_context::of(gl).texture_matrix() : identity_matrix, matrix, kind);
}

void tkaDrdMcPlane(gl_context* context, u32 plane, u32 selector, const f32** equation) {
  log_call(__func__, plane, selector);
  host_context& gl = host_context::of(context);
  const gl_vector in_eye = std::to_array(gl.clip_planes[plane % max_user_clip_planes]);
  // A plane goes back from eye to model space by the transpose of the model view, so no inverse is
  // needed and a singular matrix does no harm here.
  hand_out(gl.derived_floats.plane = transformed(transposed(gl.model_view()), in_eye), equation, nullptr);
}

// Window depth and the engine's both run from 0 to 1.
void tkaDrdWinReltoDevicePipe(gl_context* gl, f32 scale_and_translation[6]) {
  log_call(__func__);
  const screen_box& window = gl->draw_drawable->win_rect;
  // The bottom row: for y = 50 and height 480 it is 529. With the scale of -1, window y = 0 maps
  // to 529 and 479 to 50.
  const f32 bottom = static_cast<f32>(window.y) + static_cast<f32>(window.height) - 1;
  std::ranges::copy(std::array<f32, 6>{1, -1, 1, static_cast<f32>(window.x), bottom, 0}, scale_and_translation);
}

// `to_model` is the matrix from quantized to model coordinates, or null when they are the same.
void tkaDrdQcToCc(gl_context* context, const void* to_model, const void*, const f32** matrix, u8* changed) {
  log_call(__func__);
  host_context& gl = host_context::of(context);
  gl_matrix scaling = identity_matrix;
  // `to_model` must point at 16 floats. It stands innermost in the product below, so it is applied
  // before the model view.
  if (to_model != nullptr) std::copy_n(static_cast<const f32*>(to_model), scaling.size(), scaling.begin());
  hand_out(gl.derived_floats.mc_to_cc = product(product(gl.projection(), gl.model_view()), scaling), matrix, nullptr);
  *changed = to_model != nullptr ? 1 : 0;
}

}  // namespace hxr
