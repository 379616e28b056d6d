// The first of the host's own stages: from model coordinates to lit vertices in clip coordinates.
#pragma once

#include "standin/geometry/clipping.h"
#include "standin/host/primitive.h"

namespace hxr::standin {

class host_context;

// In a colour-index context, the index takes the place of red.
std::vector<clip_vertex> transform_and_light(const host_context& gl, const collected_primitive& primitive);

}  // namespace hxr::standin
