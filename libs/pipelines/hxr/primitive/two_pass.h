// The device has one polygon mode, so polygons whose faces differ in theirs are drawn twice, once for each face.
#pragma once

#include "primitive/prim_state.h"
#include "state/cbuf.h"

namespace hxr {

// The hooks of the polygon modes.
buffer_parser tka_hxr_output_surf_2pass;
array_parser tka_hxr_output_surf_2pass_arrays;
elements_parser tka_hxr_output_surf_2pass_elements;

// Loads the back face's attributes and calls its header writer, or `fallback` if its polygon mode is unknown.
void tka_hxr_set_back_surf_attrs(gl_context* gl, entry_point<> fallback);

inline bool culls(const gl_context* gl, u32 face) { return gl->cull_enabled != 0 && gl->cull_face_mode == face; }

// Calls `draw` with GL_FRONT and then with GL_BACK, while the device culls the other face. The front face's registers
// are loaded before and after. When back faces alone are culled, one ordinary pass does instead.
template <class Draw>
void draw_each_face(gl_context* gl, Draw draw) {
  if (culls(gl, GL_FRONT_AND_BACK)) return;
  ctx_info& ci = context_of(gl);
  if (!culls(gl, GL_FRONT)) {
    const auto edge_flags = ci.edge_flags;
    send_param(gl, geparam_id::cull, cull::back);
    draw(GL_FRONT);
    ci.edge_flags = edge_flags;
  }

  tka_hxr_set_back_surf_attrs(gl, ci.cur_mode().hdr_func);
  send_param(gl, geparam_id::cull, cull::front);
  draw(GL_BACK);

  send_param(gl, geparam_id::cull, ci.material_info.cull_code);
  if (ci.primitive_loaded()) tka_hxr_handle_prim_changed(gl, static_cast<u32>(ci.cur_prim));
}

}  // namespace hxr
