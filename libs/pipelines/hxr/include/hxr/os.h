// Operating-system calls that the standard library lacks.
#pragma once

#include "hxr/types.h"

namespace hxr {

HXR_EXPORT u32 thr_self();

// Sets which floating-point exceptions trap, 0 for none, and returns the mask that was in force.
HXR_EXPORT u32 fpsetmask(u32 mask);

}  // namespace hxr
