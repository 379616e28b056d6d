#include <algorithm>
#include <array>
#include <cmath>

#include "device/numbers.h"
#include "primitive/cg_normal.h"

namespace hxr {
namespace {

constexpr u32 steps = 64;                         // u and v run from 0 to this, and so does their sum
constexpr f64 patch_angle = 0.61547970867038734;  // asin(1 / sqrt(3))
constexpr f64 unit = 16384;                       // a component of the table is a multiple of its inverse

// The library's functions are not available at compile time. These are exact to rounding within the patch.
constexpr f64 alternating_series(f64 x, f64 term, u32 power) {
  f64 sum = 0;
  for (; power < 24; power += 2) {
    sum += term;
    term *= -x * x / ((power + 1) * (power + 2));
  }
  return sum;
}

constexpr f64 sine(f64 x) { return alternating_series(x, x, 1); }
constexpr f64 cosine(f64 x) { return alternating_series(x, 1, 0); }

constexpr f64 root_near_one(f64 x) {
  f64 root = 1;
  for (u32 i = 0; i < 8; ++i) root = (root + x / root) / 2;
  return root;
}

struct table_normal {
  u16 x, y, z;
};

// By v, then u.
constexpr auto cg_normals = [] {
  std::array<f64, steps + 1> sin_theta{}, cos_theta{};
  for (u32 u = 0; u <= steps; ++u) {
    const f64 angle = patch_angle * (steps - u) / steps;
    sin_theta[u] = sine(angle) / cosine(angle);
    cos_theta[u] = root_near_one(1 - sin_theta[u] * sin_theta[u]);
  }

  const auto fixed = [](f64 component) { return static_cast<u16>(to_u32(component * unit)); };
  std::array<std::array<table_normal, steps + 1>, steps + 1> normals{};
  for (u32 v = 0; v <= steps; ++v) {
    const f64 sin_psi = sine(patch_angle * v / steps);
    const f64 cos_psi = cosine(patch_angle * v / steps);
    for (u32 u = 0; u + v <= steps; ++u)
      normals[v][u] = {fixed(cos_theta[u] * cos_psi), fixed(sin_psi), fixed(sin_theta[u] * cos_psi)};
  }
  return normals;
}();

// The row nearest to a smallest component of k / 256, which in a unit normal is at most 1 / sqrt(3).
constexpr u32 row_estimate_scale = 256;
constexpr auto inv_sin_y = [] {
  std::array<u8, 148> rows{};
  u8 row = 0;
  for (u32 k = 0; k < rows.size(); ++k) {
    while (sine(patch_angle * (row + 0.5) / steps) * row_estimate_scale <= k) ++row;
    rows[k] = row;
  }
  return rows;
}();
static_assert(inv_sin_y.back() == steps);

constexpr u32 negative_x = 4, negative_y = 2, negative_z = 1;
constexpr u32 special_sextant = 6;

// Sets u and v to the table's nearest direction.
void search_patch(quantized_normal& normal, f64 x, f64 y, f64 z) {
  const u32 estimate = inv_sin_y[std::min<usize>(to_u32(y * row_estimate_scale), inv_sin_y.size() - 1)];
  f64 best = -unit;
  for (u32 v = std::max(estimate, 1U) - 1; v <= estimate; ++v) {
    for (u32 u = 0; u + v <= steps; ++u) {
      const table_normal& candidate = cg_normals[v][u];
      const f64 closeness = x * candidate.x + y * candidate.y + z * candidate.z;
      if (closeness > best) {
        best = closeness;
        normal.u = u;
        normal.v = v;
      }
    }
  }
}

// Six bits cannot hold 64, so the two corners of the patch that need it have codes of their own.
quantized_normal along_axis(u32 sextant, u32 octant) {
  const auto sign = [octant](u32 negative) { return (octant & negative) != 0 ? 2U : 0U; };
  if (sextant >= special_sextant) return {sextant, octant, 0, 0};
  if (sextant >= 4) return {special_sextant + 1, sign(negative_z), 0, 0};
  return {special_sextant, sextant % 2 == 0 ? sign(negative_x) : 4 | sign(negative_y), 0, 0};
}

quantized_normal along_diagonal(u32 octant) { return {special_sextant | octant >> 2, (octant & 3) << 1 | 1, 0, 0}; }

}  // namespace

quantized_normal quantizeCurrentNormal(const gl_context* gl) {
  const auto [x, y, z] = gl->current_normal;
  quantized_normal normal{};
  normal.octant = (x < 0 ? negative_x : 0) | (y < 0 ? negative_y : 0) | (z < 0 ? negative_z : 0);

  const auto magnitude = [](f32 component) { return std::fabs(static_cast<f64>(component)); };
  f64 largest = magnitude(x), smallest = magnitude(y), middle = magnitude(z);
  const auto order = [&normal](f64& larger, f64& smaller, u32 sextant_bit) {
    if (larger < smaller) {
      std::swap(larger, smaller);
      normal.sextant |= sextant_bit;
    }
  };
  order(largest, smallest, 1);
  order(middle, smallest, 2);
  order(largest, middle, 4);

  search_patch(normal, largest, smallest, middle);
  if (normal.u == steps) return along_axis(normal.sextant, normal.octant);
  return normal.v == steps ? along_diagonal(normal.octant) : normal;
}

}  // namespace hxr
