// A normal as the compressed-geometry stream spells it.
#pragma once

#include "hxr/gl_context.h"

namespace hxr {

// The octant holds the signs and the sextant the order of the magnitudes; u and v pick a direction within the patch
// x >= z >= y >= 0 that is left. Sextants 6 and 7 stand for the axes and the diagonals.
struct quantized_normal {
  u32 sextant, octant, u, v;

  bool operator==(const quantized_normal&) const = default;
};

quantized_normal quantizeCurrentNormal(const gl_context* gl);

}  // namespace hxr
