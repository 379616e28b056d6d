// The host's images, its pixel transfer, and its imaging library.
#pragma once

#include "hxr/gl_drawable.h"

namespace hxr {

// Bits of `pixel_transfer_flags`.
namespace pixel_transfer {
inline constexpr u32 by_call = 0x10001fff;    // operations that tkaApplyPixelTransfer does
inline constexpr u32 host_only = 0xefffe000;  // operations that need the host's whole pixel path
inline constexpr u32 makes_abgr = 0x10000000;
}  // namespace pixel_transfer

struct host_image {
  s32 width, height;
  u32 format, type;
  s32 pixel_bytes;
  s32 row_stride;
  u8* data;
};

HXR_EXPORT s32 tkaImageSize(s32 width, s32 height, u32 format, u32 type);
// Wraps `data`, or with `own_storage` 1 makes room itself. Null when there is no memory.
HXR_EXPORT host_image* tkaAllocImage(u32 own_storage, u32 dimensions, s32 width, s32 height, s32 depth, u32 format,
                                     u32 type, s32 row_stride, s32 size, const void* data);
HXR_EXPORT void tkaFreeImage(host_image* image);
HXR_EXPORT u8 tkaApplyPixelTransfer(gl_context* gl, const host_image* input, u32 output_format, host_image* output);
// A transfer can leave less than it was given; `child_image` is what there is to deliver.
HXR_EXPORT void tkaShrinkOutputImageToChildIfNeeded(gl_context* gl, const host_image* image, host_image* child_image);
HXR_EXPORT u8 tkaPixelTransformIsIdentity(gl_context* gl);
HXR_EXPORT void tkaStuffZoomIntoPixelTransformMatrix(gl_context* gl, f64 zoom_x, f64 zoom_y);
HXR_EXPORT void tkaPixelTransform(gl_context* gl, const host_image* input, host_image* output, const clip_list* clips,
                                  u32);

// Copies a rectangle of bytes between memory (m) and the frame buffer (f). Strides are in bytes and may be negative.
using rectangle_copy = void(void* to, s32 to_stride, s32 row_bytes, s32 rows, const void* from, s32 from_stride);

HXR_EXPORT rectangle_copy qm_gcopy_m2m;
HXR_EXPORT rectangle_copy qm_gcopy_m2f;
HXR_EXPORT rectangle_copy qm_gcopy_f2m;
HXR_EXPORT rectangle_copy qm_gcopy_f2f;
HXR_EXPORT rectangle_copy qm_gcopyrl_f2f;  // from the last byte of the last row backwards

struct qm_image {
  s32 bits;  // of a component
  s32 components;
  u32 component_mask;  // a bit for each component that a pixel holds
  s32 width, height;
  u8* data;
  s32 row_stride;
};

// Values of `component_mask`, and of the mask handed to an expansion.
namespace qm_components {
inline constexpr u32 luminance_alpha = 0x3;
inline constexpr u32 abgr = 0xf;
}  // namespace qm_components

// Takes components of 8 or 16 bits, one or four of them: a record of any other kind is filled by its user, field by
// field. Its user then sets `row_stride`.
HXR_EXPORT void qm_initimage(qm_image* image, s32 bits, s32 components, s32 width, s32 height, const void* data, u32);

// Expands luminance into frame-buffer pixels, writing the components that the mask names.
using luminance_expansion = void(u32 component_mask, const qm_image* to, const qm_image* from);

HXR_EXPORT luminance_expansion qm_expand_l8_abgr;
HXR_EXPORT luminance_expansion qm_expand_la8_abgr;
HXR_EXPORT luminance_expansion qm_cast_16_8_l_expand_to_abgr;

}  // namespace hxr
