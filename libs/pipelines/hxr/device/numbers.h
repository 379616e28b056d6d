// Every conversion from floating point to integer. Each truncates toward zero and is defined for every input: a value
// out of range saturates, and not-a-number gives 0.
#pragma once

#include <bit>
#include <concepts>
#include <limits>

#include "hxr/types.h"

namespace hxr {

template <std::floating_point F>
constexpr s32 to_s32(F x) {
  constexpr F limit = 2147483648.0;
  if (x > -limit && x < limit) [[likely]]
    return static_cast<s32>(x);
  if (x >= limit) return std::numeric_limits<s32>::max();
  return x <= -limit ? std::numeric_limits<s32>::min() : 0;
}

template <std::floating_point F>
constexpr u32 to_u32(F x) {
  constexpr F limit = 4294967296.0;
  if (x >= limit) return std::numeric_limits<u32>::max();
  return x > 0 ? static_cast<u32>(x) : 0;
}

// Unlike std::clamp, never not-a-number: that gives `low`.
template <std::floating_point F>
constexpr F clamp_to(F x, F low, F high) {
  const F raised = x > low ? x : low;
  return raised < high ? raised : high;
}

constexpr f32 clamp_unit(f32 x) { return clamp_to(x, 0.0F, 1.0F); }

// For a count that comes from outside: 32 or more shifts everything out.
constexpr u32 shift_left(u32 value, u32 count) { return count < 32 ? value << count : 0; }

constexpr u32 bits_of(f32 x) { return std::bit_cast<u32>(x); }

constexpr u32 color_byte(f32 component) { return static_cast<u32>(static_cast<s32>(clamp_unit(component) * 255.0F)); }
constexpr u32 index_byte(f32 index) { return static_cast<u32>(static_cast<s32>(clamp_to(index, 0.0F, 255.0F))); }

// The layout of colour registers and frame-buffer pixels.
inline constexpr u32 alpha_shift = 24;

constexpr u32 pack_bytes(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << alpha_shift; }

constexpr u32 pack_color(f32 r, f32 g, f32 b, f32 a) {
  return pack_bytes(color_byte(r), color_byte(g), color_byte(b), color_byte(a));
}

// An index goes into every channel, so that it reaches whichever plane the window is in.
constexpr u32 pack_index(u32 index) { return (index & 0xff) * 0x01010101; }

}  // namespace hxr
