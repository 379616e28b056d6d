// A stand-in never does something wrong in silence: broken protocol, or a request that it does not serve, is a fault.
#pragma once

#include <string_view>

#include "hxr/types.h"

namespace hxr::standin {

// Says so on standard error, and counts it.
void fault(std::string_view what);

// Since the program began.
u64 fault_count();

}  // namespace hxr::standin
