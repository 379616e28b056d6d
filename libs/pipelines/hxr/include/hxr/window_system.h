// The window system's drawable-access library and its grabs.
#pragma once

#include "hxr/types.h"

namespace hxr {

struct xnp_connection;

// The window system's record of a drawable, which is also the handle that its calls take.
struct xnp_drawable {
  const u32* clip_serial_ptr;  // moves whenever the window's visible region does
  u32 lock_depth;
  u32* lock_word_ptr;
  u32* unlock_word_ptr;
  void (*unlock_callback)(xnp_drawable*);  // may be null
  void (*clip_changed_callback)(xnp_drawable*, s32);
  u32 seen_serial;
};

enum class xnp_transparency : u32 { none = 0, emulated_overlay = 1, visual_index = 2 };

// Where a window ID lies in the x plane.
namespace wid_kind {
inline constexpr u32 separate = 1;   // beside the plane: the device cannot clip by it
inline constexpr u32 high_bits = 2;  // above four overlay bits
}  // namespace wid_kind

struct xnp_device_info {
  s8 pg_code[2];  // plane groups of buffers A and B
  u32 wid_clip;   // low byte: the window may be clipped by its ID
  u32 two_buffers;
  u32 unused3[2];
  u32 transparent_value;
  u32 sov_substitute;
  u32 sov_transparent;
  u32 unused8;
  u32 wid_kind;
  xnp_transparency transparency;
  u32 x_plane_value;  // what a page fill must leave in the x plane beside the window ID
  u32 wid_shift;
  u32 x_plane_shift;
  u32 wid_mask;
};
static_assert(offsetof(xnp_device_info, wid_clip) == 4 && offsetof(xnp_device_info, wid_mask) == 56);

struct xnp_wid_info {
  s16 count;
  s16 first;
};

HXR_EXPORT xnp_connection* xnp_draw_display(xnp_drawable* handle);
HXR_EXPORT u32 xnp_draw_id(xnp_drawable* handle);
HXR_EXPORT const xnp_device_info* xnp_draw_devinfo(xnp_drawable* handle);  // may be null
HXR_EXPORT const xnp_wid_info* xnp_draw_widinfop(xnp_drawable* handle);

// Non-zero when the window was given that many buffers.
HXR_EXPORT s32 xnp_db_grab(xnp_drawable* handle, s32 buffers, s32, s32);
HXR_EXPORT void xnp_draw_db_display(xnp_drawable* handle, u32 buffer, s32, s32);
HXR_EXPORT void xnp_draw_db_read(xnp_drawable* handle, u32 buffer, s32, s32);
HXR_EXPORT void xnp_draw_db_write(xnp_drawable* handle, u32 buffer, s32, s32);

// Each takes 1 to grab and 0 to release, and is non-zero when the grab was granted.
HXR_EXPORT s32 XXnpGrabWids(xnp_connection* display, u32 id, s32 grab);
HXR_EXPORT s32 XXnpGrabZbuf(xnp_connection* display, u32 id, s32 grab);
HXR_EXPORT s32 XXnpDrawGrabStereo(xnp_connection* display, u32 id, s32 grab);

}  // namespace hxr
