// The drawable lock. While it is held the window system leaves the window's position and clip list alone. It nests,
// and never waits.
#pragma once

#include "hxr/gl_context.h"

namespace hxr {

// `entry` is the drawable_entry of the context that locks, or 0. If the window has changed, the host is told, and
// may call the pipeline back before this returns.
inline void lock_drawable(gl_drawable* drawable, u32 entry) {
  xnp_drawable* record = drawable->xnp_lock_rec;
  if (record == nullptr) return;
  ++record->lock_depth;
  *record->lock_word_ptr = 1;

  const bool changed = record->seen_serial != *record->clip_serial_ptr ||
                       (drawable->has_entries != 0 && drawable->entries[entry].seen_serial != drawable->change_serial);
  if (changed) [[unlikely]] {
    record->clip_changed_callback(record, -1);
    drawable->revalidate(drawable, entry);
  }
}

inline void unlock_drawable(gl_drawable* drawable) {
  xnp_drawable* record = drawable->xnp_lock_rec;
  if (record == nullptr || --record->lock_depth != 0) return;
  *record->unlock_word_ptr = 0;
  if (record->unlock_callback != nullptr) record->unlock_callback(record);
}

inline void lock_draw_drawable(gl_context* gl) { lock_drawable(gl->draw_drawable, gl->drawable_entry); }
inline void unlock_draw_drawable(gl_context* gl) { unlock_drawable(gl->draw_drawable); }

// The lock for one scope.
class drawable_lock {
 public:
  explicit drawable_lock(gl_drawable* drawable, u32 entry = 0) : drawable_(drawable) { lock_drawable(drawable, entry); }
  explicit drawable_lock(gl_context* gl) : drawable_lock(gl->draw_drawable, gl->drawable_entry) {}
  drawable_lock(const drawable_lock&) = delete;
  drawable_lock& operator=(const drawable_lock&) = delete;
  ~drawable_lock() { unlock_drawable(drawable_); }

 private:
  gl_drawable* drawable_;
};

}  // namespace hxr
