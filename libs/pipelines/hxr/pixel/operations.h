// The pixel operations. The host calls them inside the raster bracket, when that has chosen the device.
// Images have their bottom row first and no padding.
#pragma once

#include "hxr/gl_context.h"

namespace hxr {

// The arrays describe `count` bitmaps, drawn one after the other from the raster position.
void tka_jvr_bitmaps(gl_context* gl, s32 count, const s32* width, const s32* height, const f32* xorig, const f32* yorig,
                     const f32* xmove, const f32* ymove, const u8* const* data);

void tka_jvr_draw_pixels(gl_context* gl, s32 width, s32 height, u32 format, u32 type, const void* pixels,
                         u8 apply_transfer);

void tka_jvr_read_pixels(gl_context* gl, s32 x, s32 y, s32 width, s32 height, u32 format, u32 type, void* pixels);

void tka_jvr_copy_pixels(gl_context* gl, s32 x, s32 y, s32 width, s32 height, u32 type);

}  // namespace hxr
