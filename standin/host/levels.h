// The host's own pipeline: render levels 1 and 2.
#pragma once

#include "standin/host/primitive.h"

namespace hxr::standin {

class host_context;
struct shaped_primitive;

// Transforms, lights, clips and culls a primitive, and gives it to the pipeline's renderers (level 1) or scan-converts
// it (above). The caller has called the begin of that level, and calls its end.
void draw_below_engine(host_context& gl, const collected_primitive& primitive, render_level level);

// The last step of each.
void send_to_renderers(host_context& gl, const collected_primitive& primitive, const shaped_primitive& shaped);
void scan_convert(host_context& gl, const shaped_primitive& shaped);

}  // namespace hxr::standin
