/*
 * Works out where a window's colour, depth and stencil buffers lie on the device and how FBC and
 * the lookup table must be set for them. tka_hxr_init_mpg_info comes first, because placing the
 * colour buffers reads the descriptions it leaves in `mpg`. The window ID comes next, since
 * set_up_color_buffers gives up double buffering without one. With use_xnp the plane groups, IDs
 * and buffers are asked of the window system; otherwise fixed choices stand in for its answers.
 */
#include <cstdio>

#include "state/threads.h"
#include "window/buffers.h"
#include "window/lock.h"

namespace hxr {
namespace {

// Values of a window's lookup-table entry.
namespace wlut {
constexpr u32 overlay_plane = 0, red_plane = 1, green_plane = 2, blue_plane = 3;
constexpr u32 true_color = 0, direct_linear_color = 20, direct_color = 24;
// Combined with a source by OR, so every source must stay below 0x20: direct_color becomes 24 |
// 0x20 = 0x38.
constexpr u32 second_buffer = 0x20;
constexpr u32 index_attr = 10, true_color_attr = 8, direct_attr = 1;
}  // namespace wlut

// The low bit of FBC's field for each channel, so that a set of channels times 1, 2 or 3 is off, on or masked.
constexpr u32 red_channel = fbc::r_channel::off;
constexpr u32 green_channel = fbc::g_channel::off;
constexpr u32 blue_channel = fbc::b_channel::off;
constexpr u32 x_channel = fbc::x_channel::off;

// The defaults serve a plane group outside the table: an empty pixel mask and no channels.
struct plane_layout {
  u32 pixel_mask = 0;
  u32 pixel_shift = 0;
  u32 channels = 0;
  vertex_field index_field = vertex_field::header;
  usize view_offset = 0;
  u32 wlut_source = 0;
};

// By plane group.
constexpr std::array<plane_layout, 5> plane_layouts{{
    {plane_mask::blue, 16, blue_channel, vertex_field::blue, fb_plane_view::blue.offset, wlut::blue_plane},
    {plane_mask::green, 8, green_channel, vertex_field::green, fb_plane_view::green.offset, wlut::green_plane},
    {plane_mask::red, 0, red_channel, vertex_field::red, fb_plane_view::red.offset, wlut::red_plane},
    {index_mask::all << 24, 24, x_channel, vertex_field::alpha, fb_plane_view::x.offset, wlut::overlay_plane},
    {plane_mask::rgb, 0, red_channel | green_channel | blue_channel, {}, fb_pixel_view.offset, wlut::true_color},
}};

// FBC's four colour fields: `setting` for the given channels, and off for the others.
constexpr u32 channel_fields(u32 channels, u32 setting) {
  // The channels' low bits lie apart and a setting is at most 3, so the product puts the setting
  // in each chosen field without a carry. Setting 2 for red and green leaves 2 in those fields and
  // 1, which is off, in blue and x. No channels gives 0, not four fields that are off.
  return channels != 0 ? channels * setting | (fbc::rgbx_off & ~channels) : 0;
}

// In the calling thread's mapping; null when it cannot have one.
u8* view_address(dp_info* dp, usize view_offset) {
  const thr_info* entry = tka_hxr_get_thr_info(dp);
  return entry != nullptr ? entry->window_base + view_offset : nullptr;
}

void describe_planes(dp_info* dp, const drawable_info& window, mpg_info& mpg) {
  // The mask drops the second_buffer bit, which is dealt with at the end, so both buffers of a
  // group share one layout.
  const s32 group = mpg.pg_code & plane_group::mask;
  const plane_layout layout =
      group <= plane_group::true_color ? plane_layouts[static_cast<usize>(group)] : plane_layout{};
  const u32 board = dp->masks_wids() ? fbc::masked_wid_board : 0;

  mpg.pixel_shift = layout.pixel_shift;
  // In an overlay whose window ID takes the high bits of the index, pixels may use only the bits
  // below it.
  mpg.pixel_mask = group == plane_group::overlay && window.wid_kind == wid_kind::high_bits
                       ? index_mask::below_wid << layout.pixel_shift
                       : layout.pixel_mask;
  mpg.fbc_on = channel_fields(layout.channels, fbc::r_channel::on) | board;
  mpg.fbc_masked = channel_fields(layout.channels, fbc::r_channel::use_mask) | board;
  // Kept as a byte offset; index_field_of divides by the word size to get the field back, so 12
  // would stand for field 3.
  mpg.index_field = static_cast<u32>(sizeof(u32)) * static_cast<u32>(layout.index_field);
  mpg.view_offset = layout.view_offset;
  // Null when the calling thread has no mapping, as view_address returns it.
  mpg.pg_base = view_address(dp, layout.view_offset);

  const bool true_color = group == plane_group::true_color;
  mpg.wlut_source = layout.wlut_source;
  mpg.wlut_attr = true_color ? wlut::true_color_attr : wlut::index_attr;
  // Replaces the attribute chosen above. The source changes only for true colour; an index window
  // keeps its plane.
  if (!dp->use_xnp) {
    mpg.wlut_attr = wlut::direct_attr;
    if (true_color) mpg.wlut_source = window.gamma_correct ? wlut::direct_linear_color : wlut::direct_color;
  }

  // Describes buffer A first; the second_buffer bit then switches the write enable, the read
  // select and the lookup source to B together.
  mpg.fbc_buffer = fbc::write_buffer_enable::a | fbc::read_select::a;
  if ((mpg.pg_code & plane_group::second_buffer) != 0) {
    mpg.fbc_buffer = fbc::write_buffer_enable::b | fbc::read_select::b;
    mpg.wlut_source |= wlut::second_buffer;
  }
}

// All zeros when the window system has none.
xnp_device_info device_info(const drawable_info& window) {
  const xnp_device_info* info = xnp_draw_devinfo(window.xnp_handle);
  return info != nullptr ? *info : xnp_device_info{};
}

// Returns a copy, so the answer can be used after the lock is released.
xnp_device_info locked_device_info(const drawable_info& window) {
  const drawable_lock lock(window.drawable);
  return device_info(window);
}

void choose_plane_groups(const dp_info& dp, drawable_info& window) {
  if (!dp.use_xnp) {
    window.mpg[0].pg_code = window.rgba_visual ? plane_group::true_color : plane_group::red;
    // The second buffer is the same plane group with one more bit, which is what describe_planes
    // tests for.
    window.mpg[1].pg_code = window.mpg[0].pg_code | plane_group::second_buffer;
    return;
  }
  const xnp_device_info info = locked_device_info(window);
  window.mpg[0].pg_code = s32{info.pg_code[0]};
  if (info.two_buffers != 0) {
    window.mpg[1].pg_code = s32{info.pg_code[1]};
  } else {
    // mpg[1] gets no plane group here, and clearing the flag keeps tka_hxr_init_mpg_info from
    // describing it.
    window.double_buffered = false;
  }
  window.wid_kind = info.wid_kind;
  window.wid_mask = info.wid_mask;
  window.wid_shift = info.wid_shift;
}

void read_overlay_emulation(drawable_info& window) {
  window.sov_on = false;  // first: taking the lock can lead back here
  const xnp_device_info info = locked_device_info(window);
  // Leaves sov_on false and the two indices as they were, so they mean something only while sov_on
  // is set.
  if (info.transparency != xnp_transparency::emulated_overlay) return;
  window.sov_on = true;
  window.sov_transparent = info.sov_transparent;
  window.sov_substitute = info.sov_substitute;
}

void place_on_device(buffer_rec& record, u8* base, const fb_view& view) {
  record.buf_base = base;
  record.buf_stride = static_cast<u32>(view.row_bytes());
  record.buf_bpp = static_cast<u8>(view.pixel_bytes);
  // Only the placement bits change; the record's other flags are kept.
  record.buf_flags = static_cast<u8>((record.buf_flags & ~buffer_rec::place_mask) | buffer_rec::on_device);
  record.buf_word5 = 0;
  record.buf_word6 = 0;
}

void place_color_buffer(buffer_rec& record, const drawable_info& window, const mpg_info& mpg) {
  // pg_base already includes the offset of the window's own plane. The view supplies only the row
  // length and pixel size, so the red one here does not move an index window to the red plane.
  place_on_device(record, mpg.pg_base, window.rgba_visual ? fb_pixel_view : fb_plane_view::red);
  record.buf_word3 = 0;
}

// Depth and stencil share the words of one buffer, and one grab.
void place_in_depth_planes(buffer_rec& record, dp_info* dp, const drawable_info& window) {
  if (dp->use_xnp) XXnpGrabZbuf(window.xnp_display, window.xnp_id, 1);
  place_on_device(record, view_address(dp, fb_pixel_view.offset), fb_pixel_view);
}

}  // namespace

void tka_hxr_init_mpg_info(dp_info* dp, drawable_info* window) {
  // A negative force_gamma turns correction off, and an index window never has it.
  window->gamma_correct = window->rgba_visual && dp->force_gamma >= 0;
  // Must be set before choose_plane_groups, which can only clear it.
  window->double_buffered = window->drawable->visual->double_buffered != 0 && !dp->no_db;
  choose_plane_groups(*dp, *window);
  window->overlay = (window->mpg[0].pg_code & plane_group::mask) == plane_group::overlay;

  describe_planes(dp, *window, window->mpg[0]);
  // Runs after choose_plane_groups, when it is known whether a second buffer exists.
  if (window->double_buffered) describe_planes(dp, *window, window->mpg[1]);
  read_overlay_emulation(*window);
}

void tka_hxr_alloc_unique_wid(gl_drawable* drawable, dp_info* dp, drawable_info* window) {
  // An overlay window gets no ID here, and neither does it get a depth buffer in
  // tka_hxr_alloc_zbuffer.
  if (window->overlay) return;
  if (!dp->use_xnp) {
    // Without XNP nothing is requested: the window counts as owning ID 0, so it can still be
    // double-buffered.
    window->wid = 0;
    window->has_wid = true;
    return;
  }
  // A refused request returns without a message and leaves has_wid as it was.
  if (XXnpGrabWids(window->xnp_display, window->xnp_id, 1) == 0) return;

  // Read only after the grab, to learn which ID was granted. A null answer becomes a count of 0
  // and fails the test below.
  const xnp_wid_info granted = [&] {
    const drawable_lock lock(drawable);
    const xnp_wid_info* info = xnp_draw_widinfop(window->xnp_handle);
    return info != nullptr ? *info : xnp_wid_info{};
  }();
  if (granted.count != 1) {
    std::fputs("OpenGL/HXR Error: Unable to allocate HW WID\n", stderr);
    return;
  }
  window->has_wid = true;
  window->wid = static_cast<u32>(s32{granted.first});
}

void set_up_color_buffers(dp_info* dp, drawable_info* window) {
  gl_drawable& drawable = *window->drawable;
  drawable.front_buffer.buf_word0 = 0;
  place_color_buffer(drawable.front_buffer, *window, window->mpg[0]);

  // A swap rewrites the lookup-table entry of the window's own ID.
  if (!window->has_wid) window->double_buffered = false;
  if (window->double_buffered) {
    tka_hxr_alloc_back_buffer(dp, window);
  } else {
    // The back record becomes a copy of the front one, so both describe the same memory.
    drawable.back_buffer = drawable.front_buffer;
  }
}

void tka_hxr_alloc_back_buffer(dp_info* dp, drawable_info* window) {
  buffer_rec& record = window->drawable->back_buffer;
  // An already placed buffer is left alone, so calling this again does not grab a second time.
  if (record.present()) return;
  // On refusal the record stays unplaced and back_mpg does not change.
  if (dp->use_xnp && xnp_db_grab(window->xnp_handle, 2, 0, 0) == 0) return;
  // Has to precede the call of back() below, which is meant to yield the second description.
  window->back_mpg = 1;
  place_color_buffer(record, *window, window->back());
}

void tka_hxr_alloc_zbuffer(dp_info* dp, drawable_info* window) {
  buffer_rec& record = window->drawable->depth_buffer;
  // Overlay windows are given no depth buffer.
  if (record.present() || window->overlay) return;
  place_in_depth_planes(record, dp, *window);
  window->has_zbuffer = true;
}

void tka_hxr_alloc_stencil_buffer(dp_info* dp, drawable_info* window) {
  buffer_rec& record = window->drawable->stencil_buffer;
  if (record.present()) return;
  place_in_depth_planes(record, dp, *window);
  window->has_stencil = true;
}

void tka_hxr_free_stencil_buffer(drawable_info* window) {
  if (window->drawable->stencil_buffer.present()) XXnpGrabZbuf(window->xnp_display, window->xnp_id, 0);
}

void tka_hxr_update_devinfo(gl_context* gl, dp_info* dp, drawable_info* window) {
  // Without XNP the request is a constant 1, and only has_wid and no_wid_clip decide the clipping.
  const auto request = static_cast<u8>(dp->use_xnp ? device_info(*window).wid_clip : 1);
  // wid_clip is worked out again only when the request changes, so has_wid should be settled
  // before the first call.
  if (request != window->wid_clip_request) {
    window->wid_clip_request = request;
    window->wid_clip = window->has_wid && request != 0 && !dp->no_wid_clip;
  }

  if (gl == nullptr) return;
  // The context's own window, which need not be the one passed in.
  drawable_info& drawn = window_of(gl);
  // A window that was not emulating an overlay is not asked again, and the context's sov_state
  // stays as it is.
  if (!drawn.sov_on) return;
  read_overlay_emulation(drawn);
  context_of(gl).sov_state = {.on = true, .transparent = drawn.sov_transparent, .substitute = drawn.sov_substitute};
}

// Tries three sources in order: the visual's own index if the window system reports that kind of
// transparency, then the reported value if there is no other drawable, then the window ID of the
// other drawable. Returns 1 with `*result` set, or 0 with it untouched when that drawable has no
// window record or no ID.
u32 tka_hxr_get_transparent_index(gl_drawable* drawable, gl_drawable* other, u32* result) {
  const drawable_info& window = *drawable->drawable_info_ptr;
  if (locked_device_info(window).transparency == xnp_transparency::visual_index) {
    *result = drawable->visual->transparent_index;
  } else if (other == nullptr) {
    *result = locked_device_info(window).transparent_value;
  } else if (const drawable_info* below = other->drawable_info_ptr; below != nullptr && below->has_wid) {
    *result = below->wid;
  } else {
    return 0;
  }
  return 1;
}

}  // namespace hxr
