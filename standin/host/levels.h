// The host's own pipeline: render levels 1 and 2.
#pragma once

#include "standin/host/primitive.h"

namespace hxr::standin {

class host_context;

// What a context keeps for them.
struct levels_state {};

// Transforms, lights, clips and culls a primitive, and gives it to the pipeline's renderers (level 1) or scan-converts
// it (above). The caller has called the begin of that level, and calls its end.
void draw_below_engine(host_context& gl, const collected_primitive& primitive, render_level level);

}  // namespace hxr::standin
