// What happens between glBegin and glEnd, outside the compilation of a display list.
#pragma once

#include "standin/host/attributes.h"

namespace hxr::standin {

void begin_immediate(host_context& gl, u32 mode);
void end_immediate(host_context& gl);

// Takes a vertex or attribute while the device does not.
void collect(host_context& gl, const attribute_value& given);
// Keeps track of one that the device has taken.
void note_sent(host_context& gl, const attribute_value& given);
// Gives it to whoever takes vertices now.
void submit(host_context& gl, const attribute_value& given);

// The vertices collected so far keep the materials that they were given under.
void before_material_change(host_context& gl);

// The host's own dispatch tables.
void end_collected(gl_context* gl);
const ptab& collecting_ptab();

}  // namespace hxr::standin
