// Rectangle copies like the host's, exported for tools. Those whose names end in 8 move bytes; the others move whole
// 32-bit words and leave the rest of a row alone. The `rl` forms start from the end of the last row.
#pragma once

#include "hxr/host_imaging.h"

// Each with its unit, and whether it runs backwards.
#define HXR_PLAIN_COPIES(X)             \
  X(hxrhlsim_qm_gcopy_m2m, u32, false)  \
  X(hxrhlsim_qm_gcopy_m2f, u32, false)  \
  X(hxrhlsim_qm_gcopy_f2m, u32, false)  \
  X(hxrhlsim_qm_gcopy_f2f, u32, false)  \
  X(hxrhlsim_qm_gcopyrl_m2m, u32, true) \
  X(hxrhlsim_qm_gcopyrl_f2f, u32, true) \
  X(hxrhlsim_qm_gcopy_m2m8, u8, false)  \
  X(hxrhlsim_qm_gcopy_m2f8, u8, false)  \
  X(hxrhlsim_qm_gcopy_f2m8, u8, false)  \
  X(hxrhlsim_qm_gcopy_f2f8, u8, false)  \
  X(hxrhlsim_qm_gcopyrl_m2m8, u8, true) \
  X(hxrhlsim_qm_gcopyrl_f2f8, u8, true)

namespace hxr {

#define HXR_DECLARE(name, unit, backwards) HXR_EXPORT rectangle_copy name;
HXR_PLAIN_COPIES(HXR_DECLARE)
#undef HXR_DECLARE

}  // namespace hxr
