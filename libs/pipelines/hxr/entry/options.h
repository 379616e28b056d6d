// The environment variables that configure the pipeline.
#pragma once

#include "state/dp_info.h"

namespace hxr {

// An empty value counts as set.
bool is_option_set(const char* variable);

// Reads the options of a device, and reports on standard error those that it takes.
void tka_hxr_init_env(dp_options* options);

}  // namespace hxr
