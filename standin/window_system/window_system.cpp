/*
 * Keeps the place, visible rectangles and window ID of each window, and paints the IDs into the
 * screen's X plane. A move or a new set of rectangles is stored, painted and then announced by
 * raising the window's serial, which others compare with the one they last saw. Windows of one
 * system share its mutex for the list and the taken IDs, and must be destroyed before it.
 */
#include "standin/window_system/window_system.h"

#include <array>

namespace hxr::standin {
namespace {

constexpr u8 whole_byte = 0xff;

xnp_device_info describe_planes(const window_options& options) {
  constexpr s8 red_plane = 2, x_plane = 3, all_colors = 4, second_buffer = 0x10;
  const bool overlay = options.planes == window_planes::overlay;
  const s8 group = overlay ? x_plane : options.planes == window_planes::color_index ? red_plane : all_colors;

  xnp_device_info info{};
  info.pg_code[0] = group;
  // The second buffer's code adds one bit to the first's: true colour has 4 and 0x14.
  info.pg_code[1] = static_cast<s8>(group | second_buffer);
  info.two_buffers = options.double_buffered && !overlay ? 1 : 0;
  info.wid_clip = 1;
  info.wid_mask = whole_byte;
  // Comes last, so that an adjustment can override any field set above.
  if (options.adjust_device_info) options.adjust_device_info(info);
  return info;
}

}  // namespace

system_window* window_system::find(u32 id) {
  const std::scoped_lock lock(mutex_);
  return id >= 1 && id <= windows_.size() ? windows_[id - 1] : nullptr;
}

system_window::system_window(window_system& system, const window_options& options)
    : xnp_drawable{},
      device_info(describe_planes(options)),
      system_(system),
      wids_granted_(options.wids_granted),
      grants_back_buffer_(options.grants_back_buffer),
      has_wid_plane_(options.planes != window_planes::overlay && !options.pixmap) {
  clip_serial_ptr = &serial_;
  // One word serves both pointers, so an unlock clears what the lock has set.
  lock_word_ptr = unlock_word_ptr = &lock_word_;
  clip_changed_callback = [](xnp_drawable* record, s32) { record->seen_serial = *record->clip_serial_ptr; };
  {
    const std::scoped_lock lock(system.mutex_);
    system.windows_.push_back(this);
    // The list never shrinks, so its length after the push is a new ID, and the first window gets
    // 1.
    id_ = static_cast<u32>(system.windows_.size());
  }
  move(options.box);
}

system_window::~system_window() {
  // Must precede the lock below: `grab_wid` takes the same mutex, which is not recursive.
  grab_wid(false);
  const std::scoped_lock lock(system_.mutex_);
  // The slot is emptied, not erased, since other windows' IDs are their positions.
  system_.windows_[id_ - 1] = nullptr;
}

void system_window::set_visible(std::span<const window_rect> rects) {
  std::vector<clip_rect> shown;
  for (const window_rect& rect : rects) {
    const clip_rect part = intersection(on_screen(rect, box_), whole_screen);
    if (!is_empty(part)) shown.push_back(part);
  }
  set_visible_on_screen(shown);
}

void system_window::set_visible_on_screen(std::span<const clip_rect> rects) {
  visible_.assign(rects.begin(), rects.end());
  paint_wids();
  touch();
}

void system_window::move(const screen_box& box) {
  // Needs the old box, so it runs before `box_` changes; otherwise the window's ID would stay
  // behind at the old place.
  paint_wid(bounds_of(box_), window_system::covering_wid);
  box_ = box;
  set_visible(std::array{window_rect{0, 0, box.width, box.height}});
}

bool system_window::grab_wid(bool grab) {
  const std::scoped_lock lock(system_.mutex_);
  // Gives back the present ID before looking for another, so a repeated grab may get the same one.
  // A window without one clears bit 0, which the search never reaches.
  system_.taken_wids_.reset(static_cast<usize>(wids_.first));
  wids_ = {};
  if (!grab || wids_granted_ == 0) return false;
  // Takes the lowest free ID: with 2 and 3 in use, it is 4. Once 2 to 15 are gone the grab fails.
  for (u32 wid = window_system::first_wid; wid < window_system::wid_count; ++wid) {
    if (system_.taken_wids_[wid]) continue;
    system_.taken_wids_.set(wid);
    wids_ = {wids_granted_, static_cast<s16>(wid)};
    paint_wids();
    return true;
  }
  return false;
}

void system_window::paint_wid(const clip_rect& rect, u32 wid) const {
  if (system_.x_plane_ == nullptr || !has_wid_plane_ || device_info.wid_kind == wid_kind::separate) return;
  if (device_info.wid_kind != wid_kind::high_bits)
    return system_.x_plane_->paint_x_plane(rect, static_cast<u8>(wid), whole_byte);
  // Brings the ID to its place within a byte: a shift of 28 leaves 4, so ID 3 is painted as 0x30,
  // and a mask of 0x0f becomes 0xf0.
  const u32 shift = device_info.wid_shift % 8;
  system_.x_plane_->paint_x_plane(rect, static_cast<u8>(wid << shift), static_cast<u8>(device_info.wid_mask << shift));
}

void system_window::paint_wids() const {
  // The whole box first, then the visible parts over it; the other order would wipe out the
  // window's own ID.
  paint_wid(bounds_of(box_), window_system::covering_wid);
  for (const clip_rect& rect : visible_) paint_wid(rect, static_cast<u32>(wids_.first));
}

}  // namespace hxr::standin
