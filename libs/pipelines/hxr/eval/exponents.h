// The tables of powers by which floating-point lighting raises the specular term, worked out by the compiler.
#pragma once

#include <array>

#include "hxr/types.h"

namespace hxr {

// The shininess of each row.
inline constexpr std::array<f32, 32> hxr_exp_list{
    0.0F,     1.1694F,  1.3675F,  1.59915F, 1.87005F, 2.18683F, 2.55728F, 2.99048F, 3.49707F, 4.08948F, 4.78224F,
    5.59235F, 6.53969F, 7.64751F, 8.943F,   10.4579F, 12.2295F, 14.3012F, 16.7238F, 19.5568F, 22.8698F, 26.7439F,
    31.2743F, 36.5722F, 42.7675F, 50.0124F, 58.4844F, 68.3917F, 79.9773F, 93.5254F, 109.369F, 127.896F};

// The engine's table has this many entries, and one more for 1.0; only the first few are ever loaded.
inline constexpr u32 exponent_entries = 128;
using exponent_row = std::array<f32, 16>;

// For x in (0, 1]. Newton's steps fall toward the root until rounding stops them.
constexpr f64 unit_root(f64 x) {
  f64 root = 1;
  while ((root + x / root) / 2 < root) root = (root + x / root) / 2;
  return root;
}

// For x in [0, 1]: the whole part of the exponent by multiplying, its fraction bit by bit from square roots.
constexpr f64 unit_power(f64 x, f64 exponent) {
  if (x == 0) return exponent == 0 ? 1 : 0;
  f64 power = 1;
  while (exponent > 0) {
    if (exponent >= 1) {
      power *= x;
      exponent -= 1;
    } else {
      x = unit_root(x);
      exponent *= 2;
    }
  }
  return power;
}

// Entry k of a row is k / 127 raised to the row's shininess.
inline constexpr auto hxr_exp_tab = [] {
  std::array<exponent_row, hxr_exp_list.size()> table{};
  for (usize r = 0; r < table.size(); ++r) {
    for (usize k = 0; k < table[r].size(); ++k) {
      const f64 x = static_cast<f64>(k) / (exponent_entries - 1);
      table[r][k] = static_cast<f32>(unit_power(x, static_cast<f64>(hxr_exp_list[r])));
    }
  }
  return table;
}();

}  // namespace hxr
