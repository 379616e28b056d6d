/*
 * Limits all four components separately, so alpha is clamped just as the colours are.
 */
#include "standin/geometry/vectors.h"

#include "device/numbers.h"

namespace hxr::standin {

vec4 saturate(vec4 color) {
  const auto limit = [](f64 x) { return clamp_to(x, 0.0, 1.0); };
  return {limit(color.x), limit(color.y), limit(color.z), limit(color.w)};
}

}  // namespace hxr::standin
