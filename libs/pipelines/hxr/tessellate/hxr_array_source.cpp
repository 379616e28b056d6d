#include <cmath>

#include "tessellate/array_source.h"

namespace hxr {
namespace {

template <class T>
f32 product_of_three(f32 alpha, T component) {
  constexpr int limb_bits = 32;
  if (!std::isnormal(alpha)) return alpha * normalized(component);

  // The factor takes in alpha first, and keeps its 96 bits.
  int exponent = 0;
  const u32 mantissa = to_u32(std::ldexp(std::frexp(std::fabs(alpha), &exponent), limb_bits));
  wide_factor factor = word_factor<T>;
  u64 high = 0;
  for (usize limb = factor.limbs.size(); limb-- > 0;) {
    high = u64{mantissa} * word_factor<T>.limbs[limb] + (high >> limb_bits);
    if (limb + 1 < factor.limbs.size()) factor.limbs[limb + 1] = static_cast<u32>(high);
  }
  factor.limbs[0] = static_cast<u32>(high >> limb_bits);
  factor.unit = std::copysign(factor.unit, alpha);
  return std::ldexp(rounded_product(component, factor), exponent);
}

}  // namespace

f32 wide_alpha(f32 global_alpha, u32 component) { return product_of_three(global_alpha, component); }
f32 wide_alpha(f32 global_alpha, s32 component) { return product_of_three(global_alpha, component); }

}  // namespace hxr
