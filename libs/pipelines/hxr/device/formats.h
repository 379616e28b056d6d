// The number formats of the geometry engine's parameters and of the fog table. Not-a-number is 0 in each.
#pragma once

#include <algorithm>
#include <bit>

#include "device/numbers.h"

namespace hxr {

// A colour component in [0, 1].
inline constexpr u32 color_one = 0x3fff0000;

constexpr u32 color_format(f32 component) { return to_u32(clamp_unit(component) * static_cast<f32>(color_one)); }

// A component of a direction: signed 2.14 in the high half-word, kept just short of 1 either way.
constexpr u32 direction_format(f32 component) {
  constexpr s32 one = 1 << 14;
  const s32 fixed = to_s32(component * static_cast<f32>(one));
  return static_cast<u32>(std::clamp(fixed, 1 - one, one - 1)) << 16;
}

// A specular or spot exponent: a 13-bit mantissa m in bits 19-31 and e in bits 16-18 stand for m x 2^(e - 13).
constexpr u32 spec_power_format(f32 power) {
  constexpr f32 largest = 127.984375F;
  constexpr u32 mantissa_mask = 0xfff80000;
  constexpr int max_exponent = 7;

  // As 7.25 fixed point, with the 16 bits of fraction that the device keeps.
  const u32 fixed = to_u32(clamp_to(power, 0.0F, largest) * 65536.0F) << 9;
  const int shift = std::min(std::countl_zero(fixed), max_exponent);
  return ((fixed << shift) & mantissa_mask) | static_cast<u32>(max_exponent - shift) << 16;
}

// The fog table holds the factor at five depths, and the slopes between them.
inline constexpr usize fog_points = 5;

// Both take a value in [0, 1].
constexpr u32 fog_depth_format(f32 depth) { return to_u32(static_cast<f64>(depth) * ((1U << 28) - 1)); }
constexpr u32 fog_value_format(f32 factor) { return to_u32(factor * 256.0F); }

// A signed 10-bit mantissa m in bits 22-31 and x in bits 0-4 stand for m x 2^(x - 8).
constexpr u32 fog_slope_format(f32 slope) {
  constexpr u32 max_mantissa = 511;
  constexpr u32 max_exponent = 19;

  const u32 fixed = std::min(to_u32((slope < 0 ? -slope : slope) * 256.0F), max_mantissa << max_exponent);
  const u32 exponent = static_cast<u32>(std::bit_width(fixed / (max_mantissa + 1)));
  const u32 mantissa = fixed >> exponent;
  return (slope < 0 ? -mantissa : mantissa) << 22 | exponent;
}

}  // namespace hxr
