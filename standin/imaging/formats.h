// The layouts of an image's pixels.
#pragma once

#include <string_view>

#include "hxr/types.h"

namespace hxr::standin {

// A letter for each component, in memory order: r, g, b, a, l for luminance, i for an index or a depth.
// Empty for what is not a format.
std::string_view components_of(u32 format);

// Of one number; 0 for a type that is not a plain number.
s32 bytes_of(u32 type);

// 0 for what is not a format, or not a type with a number for each component.
s32 pixel_bytes_of(u32 format, u32 type);

}  // namespace hxr::standin
