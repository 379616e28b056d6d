// The host's record of a window or pixmap.
#pragma once

#include <span>

#include "hxr/types.h"
#include "hxr/window_system.h"

namespace hxr {

// Screen coordinates, y downward, bounds inclusive.
struct clip_rect {
  s32 x0, x1, y0, y1;

  friend bool operator==(const clip_rect&, const clip_rect&) = default;
};

struct clip_list {
  s32 count;
  u32 unused;
  clip_rect* rects;

  std::span<const clip_rect> view() const { return {rects, count > 0 ? static_cast<usize>(count) : 0}; }
};

// Screen coordinates of the top left corner, and a size.
struct screen_box {
  s32 x, y, width, height;
};

struct buffer_rec {
  static constexpr u8 place_mask = 0xc0;  // of buf_flags; 0 while the buffer is absent
  static constexpr u8 on_device = 0x40;

  u32 buf_word0;
  u8* buf_base;
  u32 buf_stride;
  u32 buf_word3;
  u8 buf_bpp;
  u8 buf_flags;
  u32 buf_word5;
  u32 buf_word6;

  bool present() const { return (buf_flags & place_mask) != 0; }
};

struct gl_visual {
  u8 double_buffered;
  u8 stereo;
  u32 depth;
  u32 stencil_bits;
  u32 depth_bits;
  u32 transparent_index;
};

// What one context has seen of a drawable's changes.
struct drawable_change_entry {
  u32 unused;
  u32 seen_serial;
};

struct gl_drawable {
  u32 has_entries;
  u32 change_serial;
  drawable_change_entry* entries;  // indexed by gl_context::drawable_entry
  u32 not_window;
  xnp_drawable* xnp_lock_rec;  // may be null
  screen_box win_rect;
  u8 shared;  // its resources outlive it
  clip_list own_clips;
  buffer_rec front_buffer;
  buffer_rec back_buffer;
  buffer_rec depth_buffer;
  buffer_rec stencil_buffer;
  buffer_rec sw_buffer;  // the accumulation buffer, in the host's memory
  const gl_visual* visual;
  gl_device* drawable_device;

  // Written by the pipeline.
  drawable_info* drawable_info_ptr;
  void (*destroy_proc)(gl_drawable*);
  void (*swap_proc)(gl_drawable*, gl_context* current_or_null);
  u32 (*transparent_index_proc)(gl_drawable*, gl_drawable* other_or_null, u32* result);

  // Called under the drawable lock when the window has changed.
  void (*revalidate)(gl_drawable*, u32 entry);
};

}  // namespace hxr
