// Polygons: how each face is drawn, culling, offset and stipple.
#include <utility>

#include "device/bytes.h"
#include "eval/common.h"
#include "eval/rasterization.h"
#include "vertex/headers.h"
#include "window/view_clip.h"

namespace hxr {
namespace {

// One unit of glPolygonOffset, in device depth.
constexpr f32 offset_unit = 5.960464932e-6F;
static_assert(bits_of(offset_unit) == 0x36c80001);

struct polygon_offset_record {
  f32 factor, units;
  u32 enable;
};

// The class whose settings a face takes on.
prim_class_info& class_drawn_as(ctx_info& ci, u32 face_mode) {
  if (face_mode == GL_POINT) return ci.points();
  return face_mode == GL_LINE ? ci.lines() : ci.polygons();
}

// Chosen by face, and tka_hxr_eval_polygon_mode joins the masks of both, so a front in GL_FILL and
// a back in GL_LINE keep both sets relevant.
u32 relevant_reasons(u32 face_mode) {
  if (face_mode == GL_POINT) return polygon_reason::when_points;
  return face_mode == GL_LINE ? polygon_reason::when_lines : polygon_reason::when_filled;
}

bool front_is_offset(const gl_context* gl) {
  if (gl->polygon_mode_front == GL_POINT) return gl->poly_offset_enables.point != 0;
  return (gl->polygon_mode_front == GL_LINE ? gl->poly_offset_enables.line : gl->poly_offset_enables.fill) != 0;
}

// Without antialiasing.
u32 front_attr_word(const gl_context* gl) {
  using style = prim_attr::style;
  using output = prim_attr::output;
  switch (gl->polygon_mode_front) {
    case GL_POINT:
      return gl->point_size > 1 ? output::big_dots | style::big_corners : output::dots | style::corners;
    case GL_LINE:
      return output::lines | (gl->line_width > 1.0F ? style::wide_outlines : style::outlines);
    default:
      return output::triangles | (front_is_offset(gl) ? style::offset_fill : style::fill);
  }
}

// offset_units must be current before this runs; it is already in device depth, not in the units
// given to OpenGL.
void send_offset(gl_context* gl) {
  const f32 units = context_of(gl).view_info.offset_units;
  send_param(gl, geparam_id::polygon_offset,
             polygon_offset_record{gl->polygon_offset_factor, units, front_is_offset(gl) ? 1U : 0U});
}

f32 offset_from_window_depth(gl_context* gl) {
  f32 transform[6];
  tkaDrdWinReltoDevicePipe(gl, transform);
  // Undoes the depth part of the transform: with a scale of 2 and a shift of 1, an offset of 5
  // becomes (5 - 1) / 2 = 2. The scale must not be 0.
  return (gl->polygon_offset_window - transform[5]) / transform[2];
}

u32 cull_code_of(const gl_context* gl) {
  if (gl->cull_enabled == 0) return cull::none;
  if (gl->cull_face_mode == GL_BACK) return cull::back;
  return gl->cull_face_mode == GL_FRONT ? cull::front : cull::both;
}

}  // namespace

bool inherit_smoothing(ctx_info& ci) {
  prim_class_info& polygons = ci.polygons();
  // Depends on drawn_as being up to date. Filled polygons match neither class, so they come out
  // without smoothing.
  const bool on = (polygons.drawn_as == render_class::points && ci.points().smooth_on) ||
                  (polygons.drawn_as == render_class::lines && ci.lines().smooth_on);
  set_bits(polygons.attr_word, prim_attr::antialias, on);
  // Stores the new value and compares it with the old, so the result tells of a change, not of
  // whether smoothing is on.
  return std::exchange(polygons.smooth_on, on) != on;
}

void tka_hxr_eval_polygon_mode(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  prim_class_info& polygons = ci.polygons();
  const u32 front = gl->polygon_mode_front;
  const u32 back = gl->polygon_mode_back;

  const prim_class_info& drawn_as = class_drawn_as(ci, front);
  polygons.drawn_as = drawn_as.class_code;
  // A pointer into the chosen class, so later changes to that class's ppc_mc are seen without
  // evaluating the mode again.
  polygons.ppc_cur = &drawn_as.ppc_mc;
  polygons.attr_word = front_attr_word(gl);
  // The new word lacks the antialias bit, which inherit_smoothing puts back from drawn_as, set
  // above. The bit is written even when the return value reports no change.
  if (inherit_smoothing(ci)) {
    ci.validate_mask |= validate::x_source;
    ci.dc_dirty |= dc_change::alpha;
  }
  polygons.relevance_mask = relevant_reasons(front) | relevant_reasons(back);
  ci.validate_mask |= validate::render_level;

  for (prim_mode_info& mode : ci.polygon_modes()) {
    mode.hdr_func = front == GL_FILL ? tka_hxr_output_tri_strip_hdr : tka_hxr_output_hollow_tri_strip_hdr;
  }

  // The edges that edge flags hide, and the diagonals that the device adds, are hidden by each vertex's header.
  const bool hollow = front != GL_FILL || back != GL_FILL;
  for (const u32 mode : {GL_TRIANGLES, GL_QUADS, GL_QUAD_STRIP, GL_POLYGON}) ci.modes[mode].mode_reload = hollow;
  polygons.class_flags.set(class_flag::hollow, hollow);
  ci.last_buffer_format = no_format;

  tka_hxr_eval_surf_2pass(gl);
  send_offset(gl);
  if (is_loaded(ci, polygons)) {
    reservation out = fifo_of(gl).reserve(2);
    out.store(reg::prim_attr, polygons.attr_word);
    out.store(reg::PPC, *polygons.ppc_cur);
  }
}

void tka_hxr_eval_surf_2pass(gl_context* gl) {
  // The engine has one mode for both faces, and is given the front's.
  const bool two_passes = gl->polygon_mode_front != gl->polygon_mode_back && cull_code_of(gl) != cull::back;
  for (prim_mode_info& mode : context_of(gl).polygon_modes()) mode.special_path = two_passes;
}

void tka_hxr_eval_cull_face(gl_context* gl) {
  u32& code = context_of(gl).material_info.cull_code;
  code = cull_code_of(gl);
  tka_hxr_eval_surf_2pass(gl);
  send_param(gl, geparam_id::cull, code);
}

void tka_hxr_eval_front_face(gl_context* gl) {
  using winding = prim_code::front_face;
  for (prim_mode_info& mode : context_of(gl).polygon_modes()) {
    set_field<winding>(mode.prim_ctl, gl->front_face == GL_CCW ? winding::counter_clockwise : winding::clockwise);
  }
}

void tka_hxr_eval_polygon_offset(gl_context* gl, u32 units_given) {
  context_of(gl).view_info.offset_units_given = units_given != 0;
  tka_hxr_eval_polygon_offset_enable(gl);
}

void tka_hxr_eval_polygon_offset_enable(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  view_info_rec& view = ci.view_info;
  // Given units of 2 become 2 * offset_unit; otherwise the offset comes from
  // polygon_offset_window, which has to be converted from window depth.
  view.offset_units = view.offset_units_given ? gl->polygon_offset_units * offset_unit : offset_from_window_depth(gl);
  send_offset(gl);
  // Only the filled style depends on the offset; the words for points and outlines do not. Filled
  // polygons have no antialias bit to lose by the rebuild.
  if (gl->polygon_mode_front == GL_FILL) {
    ci.polygons().attr_word = front_attr_word(gl);
    reload_attr_word(gl, ci.polygons());
  }
}

void tka_hxr_eval_polygon_stipple(gl_context* gl) {
  // The device's rows run down the screen.
  std::array<u32, 32>& rows = context_of(gl).stipple_source.rows;
  // Row 0 goes to index 31. The big-endian load puts a row's first byte in the top bits whatever
  // the host's byte order.
  for (usize r = 0; r < rows.size(); ++r) rows[rows.size() - 1 - r] = load_big_endian<u32>(gl->polygon_stipple[r]);
  tka_hxr_eval_area_pattern(gl);
}

void tka_hxr_eval_area_pattern(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  prim_class_info& polygons = ci.polygons();
  const bool on = gl->polygon_stipple_enabled != 0;

  ci.area_pattern.enabled = on;
  if (on) {
    const screen_box& window = window_of(gl).win_rect;
    const u32 bottom = static_cast<u32>(window.y) + static_cast<u32>(window.height);
    // The pattern is aligned to the window's left and bottom edges, so it must be built again when
    // the window moves. With y at 100 and a height of 400, the bottom is 500.
    tka_hxr_swizzle_area_pattern(&ci.stipple_source, &ci.area_pattern, static_cast<u32>(window.x), bottom);
  }

  const u32 field = on ? ppc::area_pattern::enable : ppc::area_pattern::disable;
  set_field<ppc::area_pattern>(polygons.ppc_mc, field);
  set_field<ppc::area_pattern>(polygons.ppc_dc, field);
  // When polygons are drawn as points or lines, ppc_cur refers to another class's word, which this
  // change leaves alone, so nothing is written.
  if (is_loaded(ci, polygons) && polygons.drawn_as == render_class::polygons) {
    fifo_of(gl).write(reg::PPC, ci.cur_level == render_level::engine ? *polygons.ppc_cur : polygons.ppc_dc);
  }
  tka_hxr_output_area_pattern(gl, &ci.area_pattern);
}

void tka_hxr_eval_polygon_smooth(gl_context* gl) {
  // The rasterizer antialiases points and lines, but not polygon edges.
  require(context_of(gl), render_level::software, {.polygons = polygon_reason::smooth},
          gl->polygon_smooth_enabled != 0);
}

}  // namespace hxr
