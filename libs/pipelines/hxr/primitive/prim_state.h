// Keeping the device's primitive registers and current attributes in step with the host.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// Each loads the registers of a mode, whatever is loaded now: for the geometry engine, and for the rasterizer.
void tka_hxr_handle_prim_changed(gl_context* gl, u32 mode);
void tka_hxr_handle_prim_changed_dc(gl_context* gl, u32 mode);

// Sends the viewport again if it differs from that of the view class in whether it holds the polygon offset.
void load_view_class(gl_context* gl, u8 view_class);

// Sends the host's current attributes that `attr_mask` names and, with attr_bit::material, those of `material_mask`.
void tka_hxr_update_prim_state(gl_context* gl, const u32* attr_mask, const u32* material_mask);

}  // namespace hxr
