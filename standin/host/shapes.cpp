/*
 * Turns a collected primitive into points, segments and convex polygons on the screen. shapes_of
 * builds a shaper, which transforms and lights all vertices once, then feeds it the index lists
 * that assemble makes. Each list is flat shaded if need be, clipped, tested for its facing, culled
 * and, for the polygon modes, broken into edges or corners. finish hands over the shapes and, if
 * nothing was changed on the way, the primitive's own vertices as well. Depth offsets stay apart
 * until offset_corners adds them.
 */
#include "standin/host/shapes.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "device/layout.h"
#include "standin/host/context.h"
#include "standin/host/vertex_stage.h"

namespace hxr::standin {
namespace {

constexpr f64 full_depth = 4.0 * depth_stencil::depth_one;
constexpr f64 offset_unit = full_depth * 100 / (1 << 24);  // as the geometry engine has it

// The vertices of one point, segment or polygon; a polygon's in the order that decides its facing.
using element = std::vector<usize>;

// Each vertex after a full triangle says by its code which held vertex it replaces. After 0, 1, 2,
// a vertex 3 that replaces the oldest leaves 1, 2, 3 held and gives {2, 1, 3}, as in a strip; one
// that replaces the middle gives {0, 2, 3}, as in a fan.
std::vector<element> assemble_list(const std::vector<collected_vertex>& vertices) {
  std::vector<element> triangles;
  element held;
  bool flipped = false;
  for (usize i = 0; i < vertices.size(); ++i) {
    // Codes count only once three vertices are held, so those of the first three, and of the two
    // after a restart, have no effect.
    if (held.size() == 3) {
      const u32 code = defined_code(vertices[i].replacement_code);
      if (code == RC_RESTART) {
        held.clear();
        flipped = false;
      } else {
        held.erase(held.begin() + (code == RC_REPLACE_MIDDLE ? 1 : 0));
        // Dropping the oldest vertex reverses the winding of the held three, which the swap below
        // makes up for. Replacing the middle one keeps the winding.
        flipped ^= code == RC_REPLACE_OLDEST;
      }
    }
    held.push_back(i);
    if (held.size() == 3) triangles.push_back(flipped ? element{held[1], held[0], held[2]} : held);
  }
  return triangles;
}

std::vector<element> assemble(const collected_primitive& primitive) {
  if (primitive.mode == triangle_list_mode) return assemble_list(primitive.vertices);
  const usize count = primitive.vertices.size();
  std::vector<element> all;
  for (usize i = 0; i < count; ++i) {
    // The corners are computed even for an incomplete element, where i - 1 may wrap round at 0.
    // Such a list is dropped unread.
    const auto add_if = [&](bool completes, element corners) {
      if (completes) all.push_back(std::move(corners));
    };
    // clang-format off
    switch (primitive.mode) {
      case GL_POINTS:         add_if(true, {i}); break;
      case GL_LINES:          add_if(i % 2 == 1, {i - 1, i}); break;
      case GL_LINE_LOOP:
      case GL_LINE_STRIP:     add_if(i >= 1, {i - 1, i}); break;
      case GL_TRIANGLES:      add_if(i % 3 == 2, {i - 2, i - 1, i}); break;
      // Every second triangle swaps its first two corners to keep the facing: i = 2 gives {0, 1,
      // 2}, and i = 3 gives {2, 1, 3}. The newest vertex stays last, which flat shading relies on.
      case GL_TRIANGLE_STRIP: add_if(i >= 2, {i - 2 + i % 2, i - 1 - i % 2, i}); break;
      case GL_TRIANGLE_FAN:   add_if(i >= 2, {0, i - 1, i}); break;
      case GL_QUADS:          add_if(i % 4 == 3, {i - 3, i - 2, i - 1, i}); break;
      // i = 3 gives {2, 0, 1, 3}, which goes round the quad in the order 0, 1, 3, 2 but ends with
      // the newest vertex, for flat shading.
      case GL_QUAD_STRIP:     add_if(i >= 3 && i % 2 == 1, {i - 1, i - 3, i - 2, i}); break;
      default:                break;
    }
    // clang-format on
  }
  // The closing segment comes last and starts where the strip ended, so a stipple can run on into
  // it.
  if (primitive.mode == GL_LINE_LOOP && count >= 2) all.push_back({count - 1, 0});
  if (primitive.mode == GL_POLYGON && count >= 3) {
    element& polygon = all.emplace_back(count);
    std::iota(polygon.begin(), polygon.end(), 0);
  }
  return all;
}

viewport_map viewport_of(host_context& gl) {
  const f32* map = nullptr;
  u32 kind = 0;
  // Fills in map, which is null until then. Its first three values and the three after them are
  // used, and the offset is divided by the scale to bring it into the units of the map.
  tkaDrdCcToDc(&gl, derived::rasterizer_viewport, &map, &kind);
  const auto& dc = gl.dc_transform;
  return {vec3_of(map), vec3_of(map + 3) + vec4{dc.offset_x / dc.scale_x, dc.offset_y / dc.scale_y}};
}

// Serves one primitive: add is called for each element in drawing order, then finish once, which
// moves the shapes out. The order matters because segments look at whether a shape came before
// them.
class shaper {
 public:
  shaper(host_context& gl, const collected_primitive& primitive)
      : gl_(gl), mode_(primitive.mode), viewport_(viewport_of(gl)), vertices_(transform_and_light(gl, primitive)) {
    for (u32 i = 0; i < max_user_clip_planes; ++i) {
      if ((gl.clip_plane_enables >> i & 1) != 0) planes_.push_back(vec4_of(gl.clip_planes[i]));
    }
  }

  void add(const element& indices) {
    std::vector<clip_vertex> corners;
    // Corners are copies, since neighbouring elements share vertices and flat shading or clipping
    // must not change them for the others.
    for (const usize i : indices) corners.push_back(vertices_[i]);
    // Done before clipping, which may cut off the vertex that gives the colour. That is the first
    // one for GL_POLYGON and the last one otherwise.
    if (gl_.shade_model == GL_FLAT) shade_flat(corners, mode_ == GL_POLYGON ? 0 : corners.size() - 1);
    if (corners.size() == 1) {
      if (inside(corners[0])) shapes_.push_back({.drawn_as = GL_POINT, .corners = on_screen(corners, GL_FRONT)});
    } else if (corners.size() == 2) {
      add_segment(std::move(corners));
    } else {
      add_polygon(clip_polygon(std::move(corners), planes_), indices.back());
    }
  }

  shaped_primitive finish() {
    const u32 face = shapes_.empty() ? GL_FRONT : shapes_.front().face;
    // With two-sided lighting the colours depend on the facing, so a single vertex list can serve
    // only shapes that all face the same way.
    const bool lit_alike = !gl_.lighting_enabled || !gl_.two_side ||
                           std::ranges::all_of(shapes_, [&](const shape& one) { return one.face == face; });
    // The whole list is given only if no polygon was culled or outlined, at least one shape is
    // left and every vertex is inside; otherwise it is empty.
    const bool whole = !broken_up_ && !shapes_.empty() && lit_alike &&
                       std::ranges::all_of(vertices_, [&](const clip_vertex& vertex) { return inside(vertex); });
    return {std::move(shapes_), whole ? on_screen(vertices_, face) : std::vector<screen_vertex>{}};
  }

 private:
  bool inside(const clip_vertex& vertex) const { return point_is_inside(vertex, planes_); }

  std::vector<screen_vertex> on_screen(const std::vector<clip_vertex>& corners, u32 face) const {
    std::vector<screen_vertex> result;
    for (const clip_vertex& corner : corners) result.push_back(to_screen(corner, viewport_, face == GL_BACK));
    return result;
  }

  void add_segment(std::vector<clip_vertex> ends) {
    const bool first = mode_ == GL_LINES || shapes_.empty();
    // Tested before clip_line, which may move the start. A start that is inside is also the uncut
    // end of the segment before, so the two meet.
    const bool joins = !first && inside(ends[0]);
    if (!clip_line(ends[0], ends[1], planes_)) return;
    shapes_.push_back(
        {.drawn_as = GL_LINE, .corners = on_screen(ends, GL_FRONT), .restarts_stipple = first, .joins = joins});
  }

  void add_polygon(const std::vector<clip_vertex>& corners, usize last_vertex) {
    if (corners.empty()) return;
    // The facing has to be known before the final corners are made, so the corners are projected
    // once just for the sign of their area.
    const bool counter_clockwise = signed_area(on_screen(corners, GL_FRONT)) > 0;
    // A clockwise polygon is a front face when front_face is GL_CW: both sides of the comparison
    // are then false.
    const u32 face = counter_clockwise == (gl_.front_face == GL_CCW) ? GL_FRONT : GL_BACK;
    const bool culled = gl_.cull_enabled && (gl_.cull_face_mode == face || gl_.cull_face_mode == GL_FRONT_AND_BACK);
    const u32 drawn_as = face == GL_FRONT ? gl_.polygon_mode_front : gl_.polygon_mode_back;
    // Set for culled polygons too, before the return, because finish must then not offer the whole
    // list.
    broken_up_ |= culled || drawn_as != GL_FILL;
    if (culled) return;

    shape polygon{.drawn_as = drawn_as, .face = face, .corners = on_screen(corners, face), .last_vertex = last_vertex};
    const auto& enables = gl_.poly_offset_enables;
    // The way the polygon is drawn, not its original mode, chooses which of the three enables
    // applies.
    if (drawn_as == GL_FILL ? enables.fill : drawn_as == GL_LINE ? enables.line : enables.point) {
      polygon.depth_offset =
          gl_.polygon_offset_factor * depth_slope(polygon.corners) + gl_.polygon_offset_units * offset_unit;
    }
    drawn_as == GL_FILL ? shapes_.push_back(std::move(polygon)) : add_outline(polygon, corners);
  }

  // The edges of the outline, or the corners at which they start.
  void add_outline(const shape& polygon, const std::vector<clip_vertex>& corners) {
    bool first = true;
    for (usize i = 0; i < corners.size(); ++i) {
      // A corner's edge flag speaks for the edge that starts there. In point mode the same flag
      // decides whether the corner is drawn.
      if (!corners[i].edge) continue;
      shape& part = shapes_.emplace_back(shape{.drawn_as = polygon.drawn_as,
                                               .face = polygon.face,
                                               .corners = {polygon.corners[i]},
                                               .depth_offset = polygon.depth_offset});
      if (polygon.drawn_as == GL_POINT) continue;
      // The remainder leads the last edge back to corner 0.
      part.corners.push_back(polygon.corners[(i + 1) % corners.size()]);
      // An edge joins only if the one before it was drawn. The edge from corner 0 never does,
      // since it is the first to be added.
      part.joins = i > 0 && corners[i - 1].edge;
      // The stipple starts anew at the first edge drawn and runs on through the others, even
      // across a hidden edge.
      part.restarts_stipple = std::exchange(first, false);
    }
  }

  const host_context& gl_;
  u32 mode_;
  viewport_map viewport_;
  std::vector<clip_vertex> vertices_;
  std::vector<vec4> planes_;
  std::vector<shape> shapes_;
  bool broken_up_ = false;
};

}  // namespace

shaped_primitive shapes_of(host_context& gl, const collected_primitive& primitive) {
  shaper stages(gl, primitive);
  for (const element& one : assemble(primitive)) stages.add(one);
  return stages.finish();
}

std::vector<screen_vertex> offset_corners(const shape& one) {
  std::vector<screen_vertex> corners = one.corners;
  // Works on a copy, so calling it again does not add the offset twice. The sum is kept between 0
  // and full_depth, as a large offset could leave the depth range.
  for (screen_vertex& corner : corners) corner.z = std::clamp(corner.z + one.depth_offset, 0.0, full_depth);
  return corners;
}

}  // namespace hxr::standin
