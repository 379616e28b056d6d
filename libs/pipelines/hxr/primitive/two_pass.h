// The device has one polygon mode, so polygons whose faces differ in theirs are drawn twice, once for each face.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// The hooks of the polygon modes.
buffer_parser tka_hxr_output_surf_2pass;
array_parser tka_hxr_output_surf_2pass_arrays;
elements_parser tka_hxr_output_surf_2pass_elements;

}  // namespace hxr
