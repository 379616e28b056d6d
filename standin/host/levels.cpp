/*
 * Draws a collected primitive on the host when the geometry engine does not. It first checks that
 * the state asks for nothing the host cannot do, and reports a fault without drawing if it does.
 * Otherwise the primitive is turned into shapes, which go to the pipeline's renderers at level 1
 * or to the host's scan converter at level 2.
 */
#include "standin/host/levels.h"

#include "standin/faults.h"
#include "standin/host/context.h"
#include "standin/host/defaults.h"
#include "standin/host/shapes.h"

namespace hxr::standin {
namespace {

// Whether the device alters an index on its way into the frame buffer, where it could become the transparent one.
bool device_alters_indices(const host_context& gl) {
  const bool logic_op = gl.logic_op_enabled || (gl.blend_enabled && gl.blend_equation == GL_LOGIC_OP);
  // GL_COPY stores the index as it is, so only other operations count. A mask that leaves out some
  // planes mixes the new index with the old one.
  return (logic_op && gl.logic_op_mode != GL_COPY) || gl.index_writemask != all_index_planes;
}

// What the state asks of the host that this one cannot do, or null.
const char* unserved_request(host_context& gl, u32 mode, render_level level) {
  const u32 class_code = render_class_of(mode);
  if (gl.render_mode != GL_RENDER) return "selection and feedback";
  if (gl.draw_drawable->not_window) return "drawing into a pixmap";
  if (gl.tex_active[0] != nullptr) return "texturing";
  if (!gl.rgba_mode && (gl.lighting_enabled || gl.fog_enabled)) return "lighting and fog of colour indices";
  // The checks below concern fragment work that only the scan converter would have to do itself.
  if (level == render_level::rasterizer) return nullptr;

  if (gl.window().emulates_overlay() && device_alters_indices(gl)) {
    return "logic operations and index masks in an emulated overlay";
  }
  // Blending matters only if the pipeline leaves that stage to the host for this class.
  if (gl.blend_enabled && (gl.settings(class_code).stages & swp_stage::blend) != 0) return "blending";
  const auto& [constant, linear, quadratic] = gl.point_attenuation;
  // The factors 1, 0, 0 leave the point size as it is, so they count as no attenuation.
  if (class_code == render_class::points && (constant != 1 || linear != 0 || quadratic != 0)) return "attenuation";
  const bool antialiased = class_code == render_class::points  ? gl.point_smooth_enabled
                           : class_code == render_class::lines ? gl.line_smooth_enabled
                                                               : gl.polygon_smooth_enabled;
  return antialiased ? "antialiasing" : nullptr;
}

}  // namespace

void draw_below_engine(host_context& gl, const collected_primitive& primitive, render_level level) {
  if (primitive.vertices.empty()) return;
  if (const char* request = unserved_request(gl, primitive.mode, level)) {
    return fault(std::string("the host's own pipeline does not serve ") + request);
  }
  const shaped_primitive shaped = shapes_of(gl, primitive);
  // Only the renderers get the subdivided shapes; the scan converter works on the shapes as they
  // are.
  level == render_level::rasterizer ? send_to_renderers(gl, primitive, subdivided(shaped)) : scan_convert(gl, shaped);
}

}  // namespace hxr::standin
