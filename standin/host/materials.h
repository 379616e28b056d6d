// Materials, which the host keeps and passes on.
#pragma once

#include "standin/host/context.h"

namespace hxr::standin {

void set_material(host_context& gl, u32 face, u32 name, const f32* values);

// Whether colour material has put the current colour in the place of this parameter.
bool follows_color(const host_context& gl, u32 face, u32 name);

// All of both faces, to a device that another context may have used.
void send_materials(host_context& gl);

// The parameters that follow the current colour keep its last value when they stop doing so.
void stop_following_color(host_context& gl);

}  // namespace hxr::standin
