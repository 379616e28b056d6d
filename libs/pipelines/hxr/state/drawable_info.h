// The pipeline's record of a window.
#pragma once

#include <array>

#include "device/numbers.h"
#include "device/registers.h"
#include "hxr/gl_drawable.h"

namespace hxr {

// The planes that a buffer lies in.
namespace plane_group {
inline constexpr s32 blue = 0, green = 1, red = 2, overlay = 3, true_color = 4;
inline constexpr s32 mask = 0xf;
inline constexpr s32 second_buffer = 0x10;
}  // namespace plane_group

// One colour buffer of a window.
struct mpg_info {
  s32 pg_code = 0;
  u32 pixel_mask = 0;
  u32 pixel_shift = 0;
  u32 fbc_on = 0;      // FBC's channel fields with the group's channels on,
  u32 fbc_masked = 0;  // and with them under the plane mask
  u32 fbc_buffer = 0;  // FBC's write enable and read select
  u32 wlut_source = 0;
  u32 wlut_attr = 0;
  u32 index_field = 0;    // byte offset in a vertex bank of the colour component that carries an index
  u8* pg_base = nullptr;  // in the mapping of the thread that created the window

  // The same view in another thread's mapping.
  usize view_offset = 0;
  u8* base_in(u8* window) const { return window + view_offset; }
};

struct drawable_info {
  xnp_connection* xnp_display = nullptr;
  xnp_drawable* xnp_handle = nullptr;
  bool gamma_correct = false;
  u32 xnp_id = 0;
  u32 wid = 0;
  u32 wid_kind = 0;
  u32 wid_mask = 0;
  u32 wid_shift = 0;
  screen_box win_rect{};
  u32 front_mpg = 0;
  u32 back_mpg = 0;
  bool rgba_visual = false;
  bool double_buffered = false;
  bool stereo = false;
  bool overlay = false;
  bool has_zbuffer = false;
  bool has_stencil = false;
  bool has_wid = false;
  bool wid_clip = false;
  u8 wid_clip_request = 0;
  const clip_list* clips = nullptr;
  gl_drawable* drawable = nullptr;
  bool sov_on = false;
  u32 sov_transparent = 0;
  u32 sov_substitute = 0;
  std::array<mpg_info, 2> mpg{};
  dp_info* dp = nullptr;

  const mpg_info& front() const { return mpg[front_mpg]; }
  const mpg_info& back() const { return mpg[back_mpg]; }

  // A window ID or its mask, moved to where such bits lie in the x plane.
  u32 in_wid_bits(u32 value) const { return shift_left(value, wid_shift); }
};

}  // namespace hxr
