// Filling the tables of functions through which the host, and the pipeline itself, reach everything else.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// The slots of a context that has been initialised.
void install_slots(dp_procs& procs, const dp_info& dp);

// The records of the three classes and the eleven modes, with their header writers and hooks.
void init_prim_info(ctx_info& ci, const dp_options& options, bool line_caps);
void tka_tex_init(ctx_info* ci);

// The slots that the three dispatch tables have in common.
void tka_hxr_init_ptab(ptab* table, bool rgba);
// Those tables whole, for the colour mode of the drawable, and the begins and ends by render level.
void tka_hxr_init_prim_tables(gl_context* gl);

}  // namespace hxr
