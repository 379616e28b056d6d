// Vectors and matrices for the geometry that the device model and the host share.
#pragma once

#include <array>
#include <cmath>

#include "device/numbers.h"

namespace hxr::standin {

// A position, a direction (w is 0), a plane, or a colour (x, y, z, w are red, green, blue, alpha).
struct vec4 {
  f64 x = 0, y = 0, z = 0, w = 0;

  bool operator==(const vec4&) const = default;
};

constexpr vec4 operator+(vec4 a, vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr vec4 operator-(vec4 a, vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr vec4 operator-(vec4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr vec4 operator*(vec4 a, vec4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
constexpr vec4 operator*(vec4 a, f64 k) { return {a.x * k, a.y * k, a.z * k, a.w * k}; }
constexpr f64 dot3(vec4 a, vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr f64 dot(vec4 a, vec4 b) { return dot3(a, b) + a.w * b.w; }
constexpr vec4 mix(vec4 a, vec4 b, f64 t) { return a + (b - a) * t; }
constexpr vec4 direction(vec4 a) { return {a.x, a.y, a.z, 0}; }

inline vec4 vec3_of(const f32* v, f64 w = 0) { return {v[0], v[1], v[2], w}; }
inline vec4 vec4_of(const f32* v) { return {v[0], v[1], v[2], v[3]}; }
inline f64 length3(vec4 a) { return std::sqrt(dot3(a, a)); }

// A zero vector stays zero.
inline vec4 unit(vec4 a) {
  const f64 length = length3(a);
  return length > 0 ? direction(a) * (1 / length) : vec4{};
}

// Each component to [0, 1]; not-a-number gives 0.
inline vec4 saturate(vec4 color) {
  const auto limit = [](f64 x) { return clamp_to(x, 0.0, 1.0); };
  return {limit(color.x), limit(color.y), limit(color.z), limit(color.w)};
}

struct mat4 {
  std::array<vec4, 4> columns{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

// From OpenGL's order: element (row r, column c) at 4c + r.
inline mat4 mat4_of(const f32* m) { return {{vec4_of(m), vec4_of(m + 4), vec4_of(m + 8), vec4_of(m + 12)}}; }

constexpr vec4 operator*(const mat4& m, vec4 v) {
  return m.columns[0] * v.x + m.columns[1] * v.y + m.columns[2] * v.z + m.columns[3] * v.w;
}

constexpr mat4 operator*(const mat4& a, const mat4& b) {
  return {{a * b.columns[0], a * b.columns[1], a * b.columns[2], a * b.columns[3]}};
}

constexpr mat4 transposed(const mat4& m) {
  const auto& [a, b, c, d] = m.columns;
  return {{{{a.x, b.x, c.x, d.x}, {a.y, b.y, c.y, d.y}, {a.z, b.z, c.z, d.z}, {a.w, b.w, c.w, d.w}}}};
}

}  // namespace hxr::standin
