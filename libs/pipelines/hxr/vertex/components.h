// The components of one attribute of a vertex, and how they become floats where the device does not convert them.
#pragma once

#include <array>
#include <concepts>

#include "device/bytes.h"

namespace hxr {

template <class T, usize N>
using components = std::array<T, N>;

// From memory of any alignment, one at a time so that they can stay in registers.
template <class T, usize N>
components<T, N> load_components(const void* from) {
  components<T, N> loaded;
#pragma GCC unroll 4
  for (usize i = 0; i < N; ++i) loaded[i] = load_native<T>(static_cast<const u8*>(from) + i * sizeof(T));
  return loaded;
}

// A factor with 96 significant bits: `limbs`, most significant first, times `unit` / 2^64.
struct wide_factor {
  std::array<u32, 3> limbs;
  f32 unit;
};

// The product rounded to single precision once, as quad-precision arithmetic gives it. It is never exact, so its lowest
// bit can stand for all that were dropped.
constexpr f32 rounded_product(u32 value, const wide_factor& factor) {
  if (value == 0) return 0;
  u64 high = 0;
  for (usize limb = factor.limbs.size(); limb-- > 0;) high = (high >> 32) + u64{value} * factor.limbs[limb];
  return static_cast<f32>(high | 1) * factor.unit;
}

constexpr f32 rounded_product(s32 value, const wide_factor& factor) {
  const auto bits = static_cast<u32>(value);
  return value < 0 ? -rounded_product(0 - bits, factor) : rounded_product(bits, factor);
}

// What brings a 32-bit component into range: 2.32830643708e-10 if unsigned, 4.65661287525e-10 if signed.
template <class T>
inline constexpr wide_factor word_factor{{0x80000000, 0x7fcfcd36, 0xfc8d4881}, 0x1p-63F};
template <>
inline constexpr wide_factor word_factor<s32>{{0x80000001, 0x007f07bb, 0x800f560a}, 0x1p-62F};

// A colour or normal component in the range of the floating-point calls.
constexpr f32 normalized(f32 c) { return c; }
constexpr f32 normalized(f64 c) { return static_cast<f32>(c); }
constexpr f32 normalized(s8 c) { return static_cast<f32>(c) * (1.0F / 127); }
constexpr f32 normalized(u8 c) { return static_cast<f32>(c) * (1.0F / 255); }
constexpr f32 normalized(s16 c) { return static_cast<f32>(c) * (1.0F / 32767); }
constexpr f32 normalized(u16 c) { return static_cast<f32>(c) * (1.0F / 65535); }

constexpr f32 normalized(u32 c) { return rounded_product(c, word_factor<u32>); }
constexpr f32 normalized(s32 c) { return rounded_product(c, word_factor<s32>); }

// Each of these fills what is missing from (0, 0, 0, 1).

// Coordinates, which keep their values.
template <usize M, class T, usize N>
constexpr components<f32, M> as_floats(const components<T, N>& given) {
  components<f32, M> all{};
  for (usize i = 0; i < M; ++i) all[i] = i < N ? static_cast<f32>(given[i]) : static_cast<f32>(i == 3);
  return all;
}

// Colours and normals.
template <usize M, class T, usize N>
constexpr components<f32, M> as_normalized(const components<T, N>& given) {
  components<f32, M> all{};
  for (usize i = 0; i < M; ++i) all[i] = i < N ? normalized(given[i]) : static_cast<f32>(i == 3);
  return all;
}

}  // namespace hxr
