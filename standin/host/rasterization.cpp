// The state of points, lines and polygons.
#include <algorithm>
#include <cstring>

#include "device/numbers.h"
#include "standin/faults.h"
#include "standin/host/command.h"
#include "standin/host/gl.h"

namespace hxr {

using namespace standin;

namespace {

constexpr f32 depth_per_offset_unit = 5.960464932e-6F;  // as the pipeline has it
constexpr s32 largest_stipple_factor = 256;

}  // namespace

void glPointSize(f32 size) {
  command([=](host_context& gl) {
    if (size <= 0) return gl.set_error(GL_INVALID_VALUE);
    // The pipeline is given whole sizes of at least 1: a size of 0.3 is valid and still gives 1.
    gl.point_size = std::max(to_s32(size + 0.5F), 1);
    gl.changed(&gl_context::dirty_state2, dirty_state2::point_size);
  });
}

void glPointParameterfv(u32 name, const f32* values) {
  if (name != GL_POINT_DISTANCE_ATTENUATION) return fault("a point parameter that the host stand-in does not know");
  // The three values are copied before the command is made, because it may be recorded and run
  // when the caller's array is gone.
  command([attenuation = std::array{values[0], values[1], values[2]}](host_context& gl) {
    std::ranges::copy(attenuation, gl.point_attenuation);
    gl.changed(&gl_context::dirty_state2, dirty_state2::point_parameters);
  });
}

void glLineWidth(f32 width) {
  command([=](host_context& gl) {
    if (width <= 0) return gl.set_error(GL_INVALID_VALUE);
    // Unlike the point size, the width is kept as given, without rounding.
    gl.line_width = width;
    gl.changed(&gl_context::dirty_state2, dirty_state2::line_width);
  });
}

void glLineStipple(s32 factor, u16 pattern) {
  command([=](host_context& gl) {
    // A factor out of range is no error but is moved to the nearest limit: 0 becomes 1, and 1000
    // becomes 256.
    gl.line_stipple_factor = std::clamp(factor, 1, largest_stipple_factor);
    gl.line_stipple_pattern = pattern;
    gl.changed(&gl_context::dirty_state2, dirty_state2::line_pattern);
  });
}

void glCullFace(u32 face) {
  command([=](host_context& gl) {
    gl.cull_face_mode = face;
    // The bit and the word must belong together: this one is in dirty_state, while those of points
    // and lines are in dirty_state2.
    gl.changed(&gl_context::dirty_state, dirty_state::cull_face);
  });
}

void glFrontFace(u32 winding) {
  command([=](host_context& gl) {
    gl.front_face = winding;
    gl.changed(&gl_context::dirty_state, dirty_state::front_face);
  });
}

void glPolygonMode(u32 face, u32 mode) {
  command([=](host_context& gl) {
    // Each test rules out only the opposite face, so GL_FRONT_AND_BACK passes both and sets both
    // modes.
    if (face != GL_BACK) gl.polygon_mode_front = mode;
    if (face != GL_FRONT) gl.polygon_mode_back = mode;
    gl.changed(&gl_context::dirty_state, dirty_state::polygon_mode);
  });
}

void glPolygonOffset(f32 factor, f32 units) {
  command([=](host_context& gl) {
    gl.polygon_offset_factor = factor;
    gl.polygon_offset_units = units;
    // Derived from the units, so the two fields must change together.
    gl.polygon_offset_window = units * depth_per_offset_unit;
    gl.changed(&gl_context::dirty_state, dirty_state::polygon_offset);
  });
}

void glPolygonStipple(const u8* rows) {
  std::array<u8, sizeof(gl_context::polygon_stipple)> pattern{};
  // Copies the whole pattern now, so that a recorded command does not depend on the caller's
  // memory. The caller must supply as many bytes as the context's field holds.
  std::copy_n(rows, pattern.size(), pattern.begin());
  command([=](host_context& gl) {
    std::memcpy(gl.polygon_stipple, pattern.data(), pattern.size());
    gl.changed(&gl_context::dirty_state2, dirty_state2::polygon_stipple);
  });
}

}  // namespace hxr
