// The brackets around a primitive, and drawing one that the host holds.
#pragma once

#include "standin/host/context.h"
#include "standin/host/vertex_buffer.h"

namespace hxr::standin {

// False, after an error or a fault, when no primitive of this mode can be drawn now.
bool can_draw(host_context& gl, u32 mode);

// Calls the begin slot of the mode's level. The begin may move the primitive: the result is the level it is at now.
render_level begin_primitive(host_context& gl, u32 mode, call_kind kind);
inline void end_primitive(host_context& gl, render_level level, call_kind kind) {
  gl.dp_procs.end_slots[slot_index(level, kind)](&gl);
}

// Before a primitive at level 0: gives the geometry engine the current attributes that it lacks, but for those that the
// primitive brings itself, which it will lack afterwards.
void send_stale_attributes(host_context& gl, u32 supplied);

// The attributes that mean something to the pipeline in the context's present state.
u32 usable_attributes(const host_context& gl, u32 mode);

// `kind` is immediate for what came between glBegin and glEnd; that goes through a buffer where it has to.
void draw_collected(host_context& gl, const collected_primitive& primitive, call_kind kind);
void draw_encoded(host_context& gl, const collected_primitive& primitive, const vertex_buffer& buffer, call_kind kind,
                  list_rec* record);

}  // namespace hxr::standin
