// The conversions of numbers.h, four at a time and with the same result for every input.
#pragma once

#include "device/numbers.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace hxr {

using f32x4 = f32 __attribute__((vector_size(16)));
using s32x4 = s32 __attribute__((vector_size(16)));

#ifdef __SSE2__

// The instruction gives the lowest integer for whatever it cannot convert.
inline s32x4 to_s32(f32x4 x) {
  const s32x4 too_high = x >= 2147483648.0F;
  const auto is_number = std::bit_cast<s32x4>(_mm_cmpord_ps(x, x));
  return (std::bit_cast<s32x4>(_mm_cvttps_epi32(x)) ^ too_high) & is_number;
}

// Each component clamped to [0, 1], times a `full_scale` that an s32 holds.
inline s32x4 scale_color(f32x4 color, f32 full_scale) {
  const f32x4 clamped = _mm_min_ps(_mm_max_ps(color, _mm_setzero_ps()), _mm_set1_ps(1.0F));
  return __builtin_convertvector(clamped * full_scale, s32x4);
}

inline u32 pack_color(f32x4 color) {
  const auto words = std::bit_cast<__m128i>(scale_color(color, 255.0F));
  const __m128i halves = _mm_packs_epi32(words, words);
  return static_cast<u32>(_mm_cvtsi128_si32(_mm_packus_epi16(halves, halves)));
}

#else

inline s32x4 to_s32(f32x4 x) { return s32x4{to_s32(x[0]), to_s32(x[1]), to_s32(x[2]), to_s32(x[3])}; }

inline s32x4 scale_color(f32x4 color, f32 full_scale) {
  const f32x4 clamped{clamp_unit(color[0]), clamp_unit(color[1]), clamp_unit(color[2]), clamp_unit(color[3])};
  return __builtin_convertvector(clamped * full_scale, s32x4);
}

inline u32 pack_color(f32x4 color) { return pack_color(color[0], color[1], color[2], color[3]); }

#endif

}  // namespace hxr
