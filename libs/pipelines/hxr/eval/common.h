// Small rules that the evaluators share.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>

#include "hxr/host_calls.h"
#include "state/cbuf.h"

namespace hxr {

// Calls `visit` with the number of each set bit, lowest first.
template <class Visit>
constexpr void for_each_bit(u32 bits, Visit visit) {
  for (; bits != 0; bits &= bits - 1) visit(static_cast<u32>(std::countr_zero(bits)));
}

// A reason, as the bit that it has in each class; 0 in a class that it does not concern.
struct reason_bits {
  u32 points = 0, lines = 0, polygons = 0;
};

constexpr reason_bits in_every_class(u32 bit) { return {bit, bit, bit}; }

// Overlay emulation leaves to the host whatever could produce the transparent index. These reasons do not ask for the
// levels to be worked out: they count from the next time that something else does.
inline void set_overlay_reason(ctx_info& ci, u32 reason, bool needed) {
  for (prim_class_info& prim_class : ci.classes) prim_class.require(render_level::software, reason, needed);
}

// Records whether a reason needs `level`, and has the levels worked out again at the next begin.
inline void require(ctx_info& ci, render_level level, reason_bits reason, bool needed) {
  ci.points().require(level, reason.points, needed);
  ci.lines().require(level, reason.lines, needed);
  ci.polygons().require(level, reason.polygons, needed);
  ci.validate_mask |= validate::render_level;
}

// A begin loads the registers of a primitive only when the mode changes, so evaluators keep those of the loaded one
// up to date.
inline bool is_loaded(const ctx_info& ci, const prim_class_info& prim_class) {
  return ci.primitive_loaded() && ci.cur_class == &prim_class;
}

inline void reload_attr_word(gl_context* gl, const prim_class_info& prim_class) {
  if (is_loaded(context_of(gl), prim_class)) fifo_of(gl).write(reg::prim_attr, prim_class.attr_word);
}

// Gives polygons drawn as points or lines the antialiasing of that class. True if that changes anything.
bool inherit_smoothing(ctx_info& ci);

// Whether anything looks at a fragment's alpha.
inline bool alpha_matters(const gl_context* gl) { return context_of(gl).blend_active || gl->alpha_test_enabled != 0; }

// Sends the lighting mode again after `inverse_failed` has changed.
void follow_inverse_failure(gl_context* gl);

template <usize N>
std::array<f32, N> copy_of(const f32* values) {
  std::array<f32, N> copy;
  std::copy_n(values, N, copy.begin());
  return copy;
}

// The floats that one of the host's `tkaDrd` calls hands out.
template <class Call, class... Selector>
const f32* host_derived(Call call, gl_context* gl, Selector... selector) {
  const f32* values = nullptr;
  u32 kind = 0;
  call(gl, selector..., &values, &kind);
  return values;
}

// Null when the projection is singular.
inline const f32* host_inverse_projection(gl_context* gl) {
  const f32* inverse = nullptr;
  u32 kind = 0;
  return tkaDrdEcToCcInverse(gl, &inverse, &kind) == 0 ? inverse : nullptr;
}

inline f32 squared_length(const vector3& v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; }

inline f32 reciprocal_sqrt(f32 x) { return static_cast<f32>(1.0 / std::sqrt(static_cast<f64>(x))); }

inline vector3 scaled(const vector3& v, f32 factor) { return {v[0] * factor, v[1] * factor, v[2] * factor}; }

inline device_direction to_device_direction(const vector3& v) {
  return {direction_format(v[0]), direction_format(v[1]), direction_format(v[2])};
}

constexpr device_color to_device_color(const f32* rgb) {
  return {color_format(rgb[0]), color_format(rgb[1]), color_format(rgb[2])};
}

}  // namespace hxr
