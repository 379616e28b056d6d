// Points and lines. Polygons drawn as either share their settings and their reasons.
#include "eval/common.h"
#include "eval/rasterization.h"

namespace hxr {
namespace {

// Bigger points go to software; the size sent to the engine is clamped to it too.
constexpr s32 max_point_size = 11;

constexpr reason_bits point_shape{.points = point_reason::shape, .polygons = polygon_reason::point_shape};
constexpr reason_bits line_width{.lines = line_reason::width, .polygons = polygon_reason::line_width};

// Constant, linear and quadratic terms of 1, 0 and 0 leave the size independent of distance.
bool points_attenuated(const gl_context* gl) { return copy_of<3>(gl->point_attenuation) != vector3{1, 0, 0}; }

bool is_source_alpha(u32 factor) { return factor == GL_SRC_ALPHA || factor == GL_ONE_MINUS_SRC_ALPHA; }

bool device_draws_point_shape(const gl_context* gl) {
  // Sizes up to 1 are accepted before the other tests, so smoothing, blending and an overlay
  // matter only to bigger points.
  if (gl->point_size <= 1) return true;
  if (gl->point_size > max_point_size || context_of(gl).overlay_drawable) return false;

  const bool blended = gl->blend_enabled != 0;
  // With compliant_big_points set, a big point that is both blended and depth tested is refused,
  // even if its blend factors would pass the test below.
  if (blended && gl->depth_test_enabled != 0 && device_of(gl).compliant_big_points) return false;
  // A big point is made round by blending its coverage.
  return gl->point_smooth_enabled == 0 ||
         (blended && is_source_alpha(gl->blend_sfactor) && is_source_alpha(gl->blend_dfactor));
}

// The device antialiases through alpha, which a colour index does not have.
void set_smoothing(gl_context* gl, prim_class_info& prim_class, bool on, reason_bits index_smooth) {
  ctx_info& ci = context_of(gl);
  ci.dc_dirty |= dc_change::alpha;
  if (!is_rgba(gl)) {
    require(ci, render_level::software, index_smooth, on);
    return;
  }

  prim_class.smooth_on = on;
  set_bits(prim_class.attr_word, prim_attr::antialias, on);
  ci.validate_mask |= validate::x_source;
  reload_attr_word(gl, prim_class);
  // Polygons drawn as this class copy its smooth_on, so it must be set first. Their word is
  // reloaded only if inherit_smoothing reports a change.
  if (inherit_smoothing(ci)) reload_attr_word(gl, ci.polygons());
}

// Wide lines are the rasterizer's; a smooth line the device draws one pixel wide or not at all.
void eval_width_reasons(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  const f32 width = gl->line_width;
  if (gl->line_smooth_enabled != 0) {
    // Widths from 0.99 to 1.01 count as one pixel. The range is negated, so that a NaN, which
    // fails both comparisons, also goes to software.
    require(ci, render_level::software, line_width, !(width >= 0.99F && width <= 1.01F));
  } else {
    require(ci, render_level::rasterizer, line_width, width > 1.0F);
  }
}

}  // namespace

void tka_hxr_eval_point_size(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  prim_class_info& points = ci.points();
  const bool big = gl->point_size > 1;

  // The engine draws big points and the rasterizer does not, so this reason counts only along with another.
  set_bits(points.sr_reasons, point_reason::size, big);
  set_bits(ci.polygons().sr_reasons, polygon_reason::point_size, big);
  if (big) {
    // Half the clamped size: 5 gives 2.5, while 20 is cut to 11 and gives 5.5.
    const f32 radius = static_cast<f32>(std::min(gl->point_size, max_point_size)) * 0.5F;
    send_param(gl, geparam_id::point_size, radius);
  }

  set_field<prim_attr::style>(points.attr_word, big ? prim_attr::style::big_points : prim_attr::style::points);
  set_field<prim_attr::output>(points.attr_word, big ? prim_attr::output::big_dots : prim_attr::output::dots);
  // front_attr_word picks between big and ordinary corners by point size, so polygons drawn as
  // points need their word built again.
  if (gl->polygon_mode_front == GL_POINT) tka_hxr_eval_polygon_mode(gl);
  reload_attr_word(gl, points);
  tka_hxr_eval_point_shape(gl);
}

void tka_hxr_eval_point_shape(gl_context* gl) {
  require(context_of(gl), render_level::software, point_shape, points_attenuated(gl) || !device_draws_point_shape(gl));
}

void tka_hxr_eval_point_parameters(gl_context* gl) {
  if (points_attenuated(gl)) tka_hxr_eval_point_shape(gl);
}

void tka_hxr_eval_point_smooth(gl_context* gl) {
  set_smoothing(gl, context_of(gl).points(), gl->point_smooth_enabled != 0,
                {.points = point_reason::index_smooth, .polygons = polygon_reason::index_point_smooth});
  // A smooth big point needs suitable blending and a plain one does not, so the shape must be
  // judged again.
  tka_hxr_eval_point_shape(gl);
}

void tka_hxr_eval_line_width(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  ci.dc_line_width = gl->line_width;
  ci.dc_dirty |= dc_change::line_width;

  // At width 3 a plain line takes the wide style; a smooth one keeps the ordinary style and
  // eval_width_reasons gives it to software.
  const bool wide = gl->line_width > 1.0F && gl->line_smooth_enabled == 0;
  set_field<prim_attr::style>(ci.lines().attr_word, wide ? prim_attr::style::wide_lines : prim_attr::style::lines);
  if (wide) send_param(gl, geparam_id::line_width, std::array{gl->line_width, 0.0F});
  if (gl->polygon_mode_front == GL_LINE) tka_hxr_eval_polygon_mode(gl);
  reload_attr_word(gl, ci.lines());
  eval_width_reasons(gl);
}

void tka_hxr_eval_line_smooth(gl_context* gl) {
  prim_class_info& lines = context_of(gl).lines();
  set_smoothing(gl, lines, gl->line_smooth_enabled != 0,
                {.lines = line_reason::index_smooth, .polygons = polygon_reason::index_line_smooth});
  lines.dc_word2 = lines.smooth_on ? draw_op::smooth_lines : draw_op::lines;
  // Width 3 needs only the rasterizer while lines are plain but software once they are smooth, so
  // the switch can change the level.
  eval_width_reasons(gl);
}

void tka_hxr_eval_line_pattern(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  const bool stippled = gl->line_stipple_enabled != 0;
  const auto factor = static_cast<u32>(gl->line_stipple_factor);
  const bool factor_fits = factor <= line_pattern::max_factor;

  // A factor that does not fit is left out of the word rather than shifted past its field; the
  // software reason below covers such lines. Without stipple the word is 0.
  const u32 word = stippled ? (factor_fits ? factor << line_pattern::factor_shift : 0) | gl->line_stipple_pattern : 0;
  ci.lines().stipple_word = word;
  ci.line_stipple_word = word;
  // Stippled segments need a parser that restarts the pattern.
  if (ci.drawing(GL_LINES)) ci.last_buffer_format = no_format;

  // The pattern may not change under lines that are still being drawn.
  fifo queue = fifo_of(gl);
  queue.drain_wait(drain_status::pattern_ready);
  queue.write(reg::line_pattern, word);

  require(ci, render_level::software,
          {.lines = line_reason::stipple_factor, .polygons = polygon_reason::line_stipple_factor},
          stippled && !factor_fits);
  ci.dc_dirty |= dc_change::line_stipple;
}

}  // namespace hxr
