// The way in for changes of OpenGL state, and what follows from all of the state taken together.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// Calls the evaluator of each change that the host's dirty words name.
void tka_hxr_eval_attributes(gl_context* gl);

// Does the work that `validate_mask` asks for. Every begin calls it while the mask is not empty.
void tka_hxr_eval_attr_changed(gl_context* gl);

void tka_hxr_eval_array_changed(gl_context* gl);

// Turns each class's reasons into its level, and tells the host.
void tka_hxr_eval_render_level(gl_context* gl);

// What goes into the frame buffer's x channel: the window ID, the fragment's alpha or the constant register's.
void tka_hxr_eval_all_xsrc(gl_context* gl);
// For one class's words alone: it takes no lock and sends nothing.
HXR_EXPORT void tka_hxr_eval_xsrc(gl_context* gl, prim_class_info* prim_class);

// Whether device-coordinate vertices must carry alpha and colour, and whether depth.
void tka_hxr_eval_dc_alpha_and_color(gl_context* gl);
void tka_hxr_eval_z_output_needed(gl_context* gl);

}  // namespace hxr
