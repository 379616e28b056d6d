// What the pixel operations share: their constants in the device's formats, the buffers they touch, and `scratch`.
#pragma once

#include <array>

#include "pixel/placement.h"

namespace hxr {

// PPC for pixels that the pipeline or the host has clipped already, and for those that nothing is to alter either.
inline constexpr u32 unclipped_pixels =
    ppc::auxiliary_clip::disable | ppc::viewport_clip::disable | ppc::area_pattern::disable;
inline constexpr u32 plain_pixels = unclipped_pixels | ppc::depth_cue::disable | ppc::alpha_blend::disable;

constexpr bool is_one_channel(u32 format) { return format == GL_RED || format == GL_GREEN || format == GL_BLUE; }

inline bool draws_color(const ctx_info& ci) { return ci.buffer_select.draw_front || ci.buffer_select.draw_back; }

// PPC's x source for pixels that may be blended or land in an overlay; others carry their window's ID there.
inline u32 pixel_x_source(const gl_context* gl) {
  return context_of(gl).blend_active || window_of(gl).overlay ? ppc::x_channel_source::variable
                                                              : ppc::x_channel_source::wid;
}

// The raster position's depth, for const_z, and its colour or index, for const_color.
u32 raster_depth(const gl_context* gl);
u32 raster_color_word(const gl_context* gl);

// Puts the alpha of the constant blend colour into const_color.
void load_constant_alpha(gl_context* gl);

// Whether pixel_zoom is far enough from 1 to matter.
bool is_zoomed(const gl_context* gl);

// The views through which colours or indexes reach the buffers being drawn. A store goes to every buffer that FBC
// enables, so there are two only when front and back lie in different planes.
class draw_surfaces {
 public:
  explicit draw_surfaces(const gl_context* gl);

  const surface* begin() const { return surfaces_.data(); }
  const surface* end() const { return surfaces_.data() + count_; }
  usize size() const { return count_; }

 private:
  std::array<surface, 2> surfaces_{};
  usize count_ = 0;
};

// The host's record of the window being read. Ours has the window's position only as of when it was last drawn.
inline const gl_drawable& source_window_of(const gl_context* gl) { return *read_window_of(gl).drawable; }

// Selects the read buffer's colours, one of their channels, its depth or its stencil, as tka_hxr_set_fb_read_base does.
surface select_read_surface(gl_context* gl, u32 kind);

constexpr usize image_bytes(s32 row_bytes, s32 rows) {
  return static_cast<usize>(row_bytes) * static_cast<usize>(rows);
}

// The places that need `scratch`, by the line numbers that its failure reports.
enum class scratch_site : s32 {
  read = 1654,
  transfer_read = 2152,
  transfer_read_index = 2286,
  transfer_copy = 3210,
  transfer_copy_index = 3330,
};

// The context's work buffer, with room for `bytes`. Null when that cannot be had, which has then been reported.
u8* acquire_scratch(ctx_info& ci, usize bytes, scratch_site site);

}  // namespace hxr
