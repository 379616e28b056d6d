// Fog: who does it, and loading the pixel processor's table.
#include "eval/attributes.h"
#include "eval/common.h"
#include "eval/fog.h"
#include "eval/fog_fit.h"
#include "eval/fragment.h"

namespace hxr {
namespace {

// In the order of `fog_regs`.
constexpr std::array fog_registers{
    reg::fog_depth0, reg::fog_depth1, reg::fog_depth2, reg::fog_depth3, reg::fog_depth4,
    reg::fog_value0, reg::fog_value1, reg::fog_value2, reg::fog_value3, reg::fog_value4,
    reg::fog_slope0, reg::fog_slope1, reg::fog_slope2, reg::fog_slope3,
};
// The starts of the three runs in fog_regs: depths at 0 to 4, values at 5 to 9, and slopes at 10
// to 13. There is one slope fewer, as a slope lies between two points.
constexpr usize first_depth = 0, first_value = fog_points, first_slope = 2 * fog_points;

}  // namespace

// In an RGBA context this only notes the change, and tka_hxr_eval_fog makes the table later. Index
// fog has no table and asks for the rasterizer level.
void tka_hxr_eval_fog_enable(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  const bool on = gl->fog_enabled != 0;
  if (is_rgba(gl)) {
    ci.fog_rgba = on;
    ci.validate_mask |= validate::fog;
  } else {
    require(ci, render_level::rasterizer, in_every_class(reason::index_fog), on);
  }
  tka_hxr_eval_z_output_needed(gl);
}

void tka_hxr_eval_fog_params(gl_context* gl, u32) { tka_hxr_eval_fog_enable(gl); }

void tka_hxr_eval_fog(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  if (ci.fog_rgba) {
    f32 f[fog_points];
    f32 z[fog_points];
    fit_fog(gl, f, z);
    tka_hxr_set_fog_vars(&ci, f, z);
    tkaSwpDisable(gl, render_class::all, swp_stage::fog);
  } else {
    // The table and the fog stage take turns: with no RGBA fog the words are zero and the stage is
    // enabled. The zeros are still sent below.
    ci.fog_regs = {};
    tkaSwpEnable(gl, render_class::all, swp_stage::fog);
  }

  set_field<ppc::depth_cue>(ci.shadow_regs.ppc, ci.fog_rgba ? ppc::depth_cue::enable : ppc::depth_cue::disable);
  fifo_of(gl).write(reg::PPC, ci.shadow_regs.ppc);
  tka_hxr_output_fog_params(gl);
  tka_hxr_eval_blend_colors(gl);
  ci.validate_mask.clear(validate::fog);
}

void tka_hxr_set_fog_vars(ctx_info* ci, f32 f[fog_points], f32 z[fog_points]) {
  for (usize i = 0; i < fog_points; ++i) {
    // Clamps the caller's arrays in place, so that the slopes below come from the same numbers as
    // the stored points.
    z[i] = clamp_unit(z[i]);
    f[i] = clamp_unit(f[i]);
    ci->fog_regs[first_depth + i] = fog_depth_format(z[i]);
    ci->fog_regs[first_value + i] = fog_value_format(f[i]);
  }
  for (usize i = 0; i + 1 < fog_points; ++i) {
    // Positive where the value falls with depth: from 1.0 at depth 0.2 to 0.5 at depth 0.4 gives
    // 2.5. Clamping can bring two depths together, and then the slope is 0 instead of a division
    // by zero.
    const f32 slope = z[i + 1] == z[i] ? 0 : (f[i] - f[i + 1]) / (z[i + 1] - z[i]);
    ci->fog_regs[first_slope + i] = fog_slope_format(slope);
  }
}

void tka_hxr_output_fog_params(gl_context* gl) {
  const auto& words = context_of(gl).fog_regs;
  reservation out = fifo_of(gl).reserve(fog_registers.size());
  for (usize i = 0; i < fog_registers.size(); ++i) out.store(fog_registers[i], words[i]);
}

}  // namespace hxr
