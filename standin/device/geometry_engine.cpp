/*
 * Turns assembled vertices into points, lines or filled polygons on the screen. Lighting happens
 * per vertex through lit, before assembly; draw later transforms the corners, clips them, projects
 * them and hands the results to the scan functions, whose fragments pass through target to the
 * pixel processor. The number of corners picks the kind of primitive, and the style in prim_attr
 * picks how a polygon is shown. Matrices, planes and sizes are read from the parameter packets at
 * the time of use.
 */
#include "standin/device/geometry_engine.h"

#include "standin/faults.h"

namespace hxr::standin {
namespace {

using styles = prim_attr::style;

bool draws_outline(u32 style) { return style == styles::outlines || style == styles::wide_outlines; }
bool draws_corners(u32 style) { return style == styles::corners || style == styles::big_corners; }

}  // namespace

void geometry_engine::draw(const engine_primitive& primitive, bool streamed_index) {
  pixels_.draw([&] {
    if ((regs_[reg::prim_attr] & prim_attr::antialias) != 0) return fault("the model does not antialias");
    if (streamed_index && style() != styles::textured)
      return fault("the model takes no colour indices from the stream");
    std::vector<clip_vertex> corners = shaded(primitive);
    const std::vector<vec4> planes = params_.clip_planes();
    // Projects only when called, so that a line's ends are taken from corners after clip_line has
    // run on them.
    const auto on_screen = [&](usize i) { return to_screen(corners[i], params_.viewport()); };
    if (corners.size() == 1) {
      if (point_is_inside(corners[0], planes)) scan_point(target(), on_screen(0), point_size());
    } else if (corners.size() == 2) {
      if (clip_line(corners[0], corners[1], planes))
        scan_line(target(), on_screen(0), on_screen(1), pixels_.stipple(), line_width());
    } else {
      draw_polygon(corners, planes);
    }
  });
}

// The packet holds half the size.
f64 geometry_engine::point_size() const {
  const bool big = style() == styles::big_points || style() == styles::big_corners;
  return big ? 2 * params_.number(geparam_id::point_size) : 1;
}

f64 geometry_engine::line_width() const {
  const bool wide = style() == styles::wide_lines || style() == styles::wide_outlines;
  return wide ? params_.number(geparam_id::line_width) : 1;
}

// A fill says in its style whether it is offset; the other styles go by the packet's own switch.
f64 geometry_engine::depth_offset(std::span<const screen_vertex> polygon) const {
  constexpr geparam_id packet = geparam_id::polygon_offset;
  const bool hollow = draws_outline(style()) || draws_corners(style());
  if (hollow ? params_.word(packet, 2) == 0 : style() != styles::offset_fill) return 0;
  // The first number scales with the polygon's slope; the second is a fraction of the whole depth
  // range, so 0.5 there moves the polygon by half of it.
  return params_.number(packet, 0) * depth_slope(polygon) + params_.number(packet, 1) * depth_stencil::depth_mask;
}

scan_target geometry_engine::target(bool textured) {
  return {whole_screen, [this, textured](scan_fragment f) {
            if (textured) f.color = texture_.shade(f.color, f.texture);
            pixels_.write(to_fragment(f));
          }};
}

engine_vertex geometry_engine::lit(engine_vertex vertex) const {
  // The vertex's lit member stays as it came, and transformed falls back on the vertex's own
  // colour.
  if (params_.word(geparam_id::lighting_mode) == 0) return vertex;
  const light_scene scene = params_.lights();
  const vec4 color = vec4_of(vertex.color.data());
  // There is no direct model-to-eye matrix here: the position goes to clip coordinates first and
  // from there to the eye.
  const vec4 eye_position = params_.matrix(geparam_id::clip_to_eye) * transformed(vertex).clip;
  const vec4 normal = params_.eye_normal(vec3_of(vertex.normal.data()));
  const auto face = [&](bool back) {
    surface_material material = params_.material(back, color);
    material.diffuse.w = color.w;  // a material's own alpha is in the constant register, for PPC to choose
    return lit_color(scene, material, eye_position, back ? -normal : normal);
  };
  const vec4 front = face(false);
  // With two_side off, both faces get the front colour, so draw_polygon can pick by face without
  // asking about the mode.
  vertex.lit = {front, params_.word(geparam_id::two_side) != 0 ? face(true) : front};
  return vertex;
}

clip_vertex geometry_engine::transformed(const engine_vertex& vertex) const {
  // The position is transformed anew for each call, so a held vertex follows the matrix in force
  // when its primitive is drawn, while its lit colours date from its arrival.
  const vec4 position = vec3_of(vertex.position.data(), 1);
  const vec4 own = saturate(vec4_of(vertex.color.data()));
  const auto [front, back] = vertex.lit.value_or(std::array{own, own});
  // The user's planes are given in model coordinates.
  return {params_.matrix(geparam_id::mc_to_cc) * position, position, front, back, vertex.texture[0], vertex.texture[1]};
}

std::vector<clip_vertex> geometry_engine::shaded(const engine_primitive& primitive) const {
  std::vector<clip_vertex> corners;
  for (const engine_vertex& vertex : primitive.vertices) {
    corners.push_back(transformed(vertex));
    // Bit i hides the edge that starts at corner i: hidden_edges of 2 hides the one from corner 1
    // to the next.
    corners.back().edge = (primitive.hidden_edges >> (corners.size() - 1) & 1) == 0;
  }
  if ((regs_[reg::shade_mode] & shade_mode::flat) == shade_mode::flat) shade_flat(corners, primitive.provoking);
  return corners;
}

void geometry_engine::draw_polygon(const std::vector<clip_vertex>& corners, user_planes planes) {
  const viewport_map viewport = params_.viewport();
  // Clipping must come before projection, because a vertex with w at or below zero has no usable
  // place on the screen.
  const std::vector<clip_vertex> clipped = clip_polygon(corners, planes);
  std::vector<screen_vertex> projected;
  for (const clip_vertex& vertex : clipped) projected.push_back(to_screen(vertex, viewport));

  const bool clockwise_front = regs_.field<prim_code::front_face>(reg::prim_code) == prim_code::front_face::clockwise;
  const f64 area = signed_area(projected);
  // A polygon of zero area counts as a back face under either winding.
  const bool back = !(clockwise_front ? area < 0 : area > 0);
  if ((params_.word(geparam_id::cull) & (back ? cull::back : cull::front)) != 0) return;

  const f64 offset = depth_offset(projected);
  // The face is known only after the first projection, so each vertex is projected again with the
  // colour of that face. One offset, taken from the whole polygon, serves all its vertices.
  const auto placed = [&](const clip_vertex& vertex) {
    screen_vertex at = to_screen(vertex, viewport, back);
    at.z += offset;
    return at;
  };
  if (draws_corners(style())) {
    // Goes through the corners as they were before clipping, so that vertices made by a clip plane
    // get no point.
    for (const clip_vertex& corner : corners) {
      if (corner.edge && point_is_inside(corner, planes)) scan_point(target(), placed(corner), point_size());
    }
  } else if (draws_outline(style())) {
    for (usize i = 0; i < clipped.size(); ++i) {
      if (clipped[i].edge)
        scan_line(target(), placed(clipped[i]), placed(clipped[(i + 1) % clipped.size()]), pixels_.stipple(),
                  line_width());
    }
  } else {
    // A fan round the first vertex: a quad that clipping turned into five vertices gives three
    // triangles.
    for (usize i = 2; i < clipped.size(); ++i)
      scan_triangle(target(style() == styles::textured), placed(clipped[0]), placed(clipped[i - 1]),
                    placed(clipped[i]));
  }
}

}  // namespace hxr::standin
