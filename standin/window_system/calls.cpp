// What the pipeline calls of the window system.
#include "standin/call_log.h"
#include "standin/faults.h"
#include "standin/window_system/window_system.h"

namespace hxr {
namespace {

using standin::log_call;
using standin::system_window;

// The cast is unchecked: a handle must be the `xnp_drawable` base of a `system_window`.
system_window& window_at(xnp_drawable* handle) { return *static_cast<system_window*>(handle); }

// A null display, an ID never given out and the ID of a closed window all end in the fault, so
// callers still test for null.
system_window* window_named(xnp_connection* display, u32 id) {
  system_window* window = display != nullptr ? static_cast<standin::window_system*>(display)->find(id) : nullptr;
  if (window == nullptr) standin::fault("a grab names no window");
  return window;
}

}  // namespace

xnp_connection* xnp_draw_display(xnp_drawable* handle) {
  log_call(__func__);
  return &window_at(handle).system();
}

u32 xnp_draw_id(xnp_drawable* handle) {
  log_call(__func__);
  return window_at(handle).id();
}

const xnp_device_info* xnp_draw_devinfo(xnp_drawable* handle) {
  log_call(__func__);
  // Points at the window's live record, so later changes to it show through.
  return window_at(handle).withholds_device_info ? nullptr : &window_at(handle).device_info;
}

const xnp_wid_info* xnp_draw_widinfop(xnp_drawable* handle) {
  log_call(__func__);
  // Also live: the next `grab_wid` changes what the caller sees here.
  return &window_at(handle).wids();
}

// Answers from the window's options alone; no grab is recorded, so repeated calls agree.
s32 xnp_db_grab(xnp_drawable* handle, s32 buffers, s32, s32) {
  log_call(__func__, buffers);
  return window_at(handle).grants_back_buffer() ? 1 : 0;
}

void xnp_draw_db_display(xnp_drawable* handle, u32 buffer, s32, s32) {
  log_call(__func__, buffer);
  window_at(handle).displayed_buffer = buffer;
}

void xnp_draw_db_read(xnp_drawable*, u32 buffer, s32, s32) { log_call(__func__, buffer); }
void xnp_draw_db_write(xnp_drawable*, u32 buffer, s32, s32) { log_call(__func__, buffer); }

s32 XXnpGrabWids(xnp_connection* display, u32 id, s32 grab) {
  log_call(__func__, grab);
  system_window* window = window_named(display, id);
  // `grab_wid` returns false for a release as well, so 0 means either refused or given back.
  return window != nullptr && window->grab_wid(grab != 0) ? 1 : 0;
}

s32 XXnpGrabZbuf(xnp_connection* display, u32 id, s32 grab) {
  log_call(__func__, grab);
  // Reserves nothing: a known window gets its own `grab` back, hence 0 on release.
  return window_named(display, id) != nullptr ? grab : 0;
}

s32 XXnpDrawGrabStereo(xnp_connection* display, u32 id, s32 grab) {
  log_call(__func__, grab);
  return window_named(display, id) != nullptr ? grab : 0;
}

}  // namespace hxr
