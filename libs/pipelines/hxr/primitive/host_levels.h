// How a begin of a level at which the host transforms the vertices passes its primitive on.
#pragma once

#include "primitive/entry_steps.h"

namespace hxr {

inline bool draws_arrays(const gl_context* gl) { return (gl->vertex_source & vertex_source_bit::any_arrays) != 0; }

inline void leave_host_level(gl_context* gl) {
  give_up_primitive(gl);
  context_of(gl).forget_buffer_format();
}

// Calls the begin of the level that the mode's class is at now, for the form in which the vertices will come.
inline void begin_at_class_level(gl_context* gl, u32 mode) {
  const ctx_info& ci = context_of(gl);
  const auto& rows = ci.begin_table;
  const ctx_info::begin_row& row = draws_arrays(gl) ? rows.array : ci.bp_flags.any() ? rows.buffered : rows.immediate;
  begin_at(class_of(ci, mode).class_level, row, gl, mode);
}

}  // namespace hxr
