/*
 * Decides whether the pipeline can carry out a pixel operation or the host has to. Each operation
 * has its own test of the context's state, built from small shared predicates, and a single unmet
 * condition sends the work to the host. Nothing is changed here, so the answer holds only while
 * that state stays as it is.
 */
#include <algorithm>

#include "hxr/host_imaging.h"
#include "pixel/raster_level.h"
#include "pixel/raster_state.h"

namespace hxr {
namespace {

// A scale of 1.005 counts as one and 1.02 does not. A NaN fails both comparisons, so it too leads
// to the host.
bool near_one(f32 scale) { return static_cast<f64>(scale) > 0.99 && static_cast<f64>(scale) < 1.01; }
bool near_zero(f32 bias) { return static_cast<f64>(bias) > -0.01 && static_cast<f64>(bias) < 0.01; }

bool transfers(const gl_context* gl, u32 operations) { return (gl->pixel_transfer_flags & operations) != 0; }
bool keeps_depths(const gl_context* gl) { return near_one(gl->depth_scale) && near_zero(gl->depth_bias); }
bool shifts_indexes(const gl_context* gl) { return gl->index_shift != 0 || gl->index_offset != 0; }

// In a colour-index context the pipeline moves nothing but indexes.
bool moves_stencil(const gl_context* gl) { return gl->rgba_mode != 0 && !shifts_indexes(gl) && gl->map_stencil == 0; }

bool moves_indexes(const gl_context* gl, u32 format, u32 type) {
  return format == GL_COLOR_INDEX && type == GL_UNSIGNED_BYTE && gl->map_color == 0 && !shifts_indexes(gl) &&
         gl->pixel_sw_enable == 0;
}

bool moves_color_bytes(const gl_context* gl, u32 format) {
  // Formats numbered from GL_RED up are colours. Of those below, the callers have already dealt
  // with stencil and depth, and colour indexes are refused.
  return format >= GL_RED ? !transfers(gl, pixel_transfer::host_only) : format != GL_COLOR_INDEX;
}

// Whether the pixel processor can do all that is to happen to the fragments.
bool device_takes_fragments(const gl_context* gl) {
  const bool index_fog = gl->fog_enabled != 0 && !is_rgba(gl);
  return gl->render_mode == GL_RENDER && !index_fog && gl->tex_active[0] == nullptr;
}

bool can_draw(const gl_context* gl, u32 format, u32 type) {
  // Blending may be enabled in the context and yet not be marked active; the host must then do it.
  if (!device_takes_fragments(gl) || (gl->blend_enabled != 0 && !context_of(gl).blend_active)) return false;
  if (format == GL_STENCIL_INDEX) return type == GL_UNSIGNED_BYTE && moves_stencil(gl);
  // Zoom rules out the pipeline for indexes, but not for the RGBA formats below.
  if (gl->rgba_mode == 0) return moves_indexes(gl, format, type) && !is_zoomed(gl);
  if (type == GL_SHORT) return format == GL_LUMINANCE && !transfers(gl, pixel_transfer::host_only);
  if (type != GL_UNSIGNED_BYTE || format == GL_ALPHA) return false;
  return format == GL_DEPTH_COMPONENT ? keeps_depths(gl) : moves_color_bytes(gl, format);
}

bool can_read(const gl_context* gl, u32 format, u32 type) {
  if (reads_pixmap(gl)) return false;
  const bool convertible = type == GL_UNSIGNED_BYTE || type == GL_UNSIGNED_INT || type == GL_FLOAT;
  if (format == GL_STENCIL_INDEX) return convertible && moves_stencil(gl);
  if (gl->rgba_mode == 0) return moves_indexes(gl, format, type);
  if (format == GL_DEPTH_COMPONENT) return convertible && !transfers(gl, pixel_transfer::by_call) && keeps_depths(gl);
  return type == GL_UNSIGNED_BYTE && moves_color_bytes(gl, format);
}

bool can_copy(const gl_context* gl, u32 kind) {
  // The kind arrives through the `type` argument of pipeline_can. Depth and stencil copies are
  // refused whatever the rest of the state.
  if (reads_pixmap(gl) || !device_takes_fragments(gl) || kind == GL_DEPTH || kind == GL_STENCIL) return false;
  return !is_zoomed(gl) && gl->map_color == 0 && std::ranges::all_of(gl->pixel_scale, near_one) &&
         std::ranges::all_of(gl->pixel_bias, near_zero) && gl->pixel_sw_enable == 0;
}

bool pipeline_can(const gl_context* gl, raster_op_code op, u32 format, u32 type) {
  // These two rule out every operation, whatever its format.
  if (gl->draw_drawable->not_window != 0 || is_packed_pixel_type(type)) return false;
  switch (op) {
    case raster_op_code::bitmap:
      return gl->blend_enabled == 0 && device_takes_fragments(gl);
    case raster_op_code::draw:
      return can_draw(gl, format, type);
    case raster_op_code::read:
      return can_read(gl, format, type);
    case raster_op_code::copy:
      return can_copy(gl, type);
  }
  return true;
}

}  // namespace

render_level choose_raster_level(const gl_context* gl, raster_op_code op, u32 format, u32 type) {
  return pipeline_can(gl, op, format, type) ? render_level::engine : render_level::host;
}

}  // namespace hxr
