// The state of a new context.
#pragma once

#include "standin/host/context.h"

namespace hxr::standin {

inline constexpr u32 all_index_planes = 0xff;

void set_defaults(host_context& gl);
// What depends on the first window that it is made current on.
void set_defaults_for_window(host_context& gl);

}  // namespace hxr::standin
