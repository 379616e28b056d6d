// What happens between glBegin and glEnd, outside the compilation of a display list.
#pragma once

#include "standin/host/attributes.h"

namespace hxr::standin {

// Takes a vertex or attribute while the device does not.
void collect(host_context& gl, const attribute_value& given);
// Keeps track of one that the device has taken.
void note_sent(host_context& gl, const attribute_value& given);
// Gives it to whoever takes vertices now.
void submit(host_context& gl, const attribute_value& given);

// Draws what has been collected, so that state can change. False when the primitive cannot be cut here.
bool draw_collected_so_far(host_context& gl);

// The host's own dispatch tables.
void end_collected(gl_context* gl);
const ptab& collecting_ptab();

}  // namespace hxr::standin
