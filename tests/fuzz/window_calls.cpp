// Windows, what covers them, and contexts.
#include "tests/fuzz/hostile_host.h"

namespace hxr::fuzz {
namespace {

// The host's accumulation buffer is slow to fill, so only a small window has one.
constexpr s32 largest_accumulated = 300;

// Width and height may be zero and the corner negative, so empty windows and windows partly off
// the screen both occur.
screen_box any_box(input& in) {
  return {in.integer(-50, 200), in.integer(-50, 200), in.integer(0, 255), in.integer(0, 100)};
}

bool is_large(const screen_box& box) { return std::max(box.width, box.height) > largest_accumulated; }

// Runs when a window is opened and again when change_window redescribes it. A true colour window
// keeps the transparency it had, while another gets 0, 1 or 2.
void describe_to_pipeline(xnp_device_info& info, standin::window_planes planes, input& in) {
  info.wid_kind = in.enumerant(0, wid_kind::high_bits);
  info.wid_clip = in.below(2);
  if (planes != standin::window_planes::true_color) info.transparency = static_cast<xnp_transparency>(in.below(3));
  for (u32* value : {&info.sov_transparent, &info.sov_substitute, &info.transparent_value, &info.x_plane_value,
                     &info.wid_shift, &info.x_plane_shift, &info.wid_mask})
    *value = static_cast<u32>(in.integer(0, 7));
}

// A grid with some of its cells covered, as windows on top would leave it.
std::vector<standin::window_rect> some_cells(input& in) {
  // These ranges allow at most 30 cells, so the shift of the 32-bit mask by a cell's number is
  // defined.
  const s32 columns = in.between(1, 6), rows = in.between(1, 5), side = in.between(1, 40);
  // Either any pattern of covered cells or exactly one bit, which may lie beyond the last cell and
  // then covers nothing.
  const u32 covered = in.flag() ? in.word() : 1U << in.below(32);
  std::vector<standin::window_rect> cells;
  // Cells are numbered along the rows: with 3 columns and a side of 10, cell 4 is at (10, 10).
  for (s32 i = 0; i < columns * rows; ++i)
    if ((covered >> i & 1) == 0) cells.push_back({i % columns * side, i / columns * side, side, side});
  return cells;
}

// The order is left, right, top, bottom. The ranges overlap, so a left edge of 120 can meet a
// right edge of 60, which makes an empty rectangle.
clip_rect any_rect(input& in) {
  return {in.integer(-9, 120), in.integer(60, 300), in.integer(-9, 120), in.integer(60, 300)};
}

// One that exists, if there is any.
template <class T>
T* either(std::array<std::optional<T>, 2>& both, input& in) {
  // Null comes back only if both slots are empty. The pointer leads into the array, so it is stale
  // once that slot is filled again.
  const u32 first = in.below(2);
  std::optional<T>& chosen = both[first] ? both[first] : both[1 - first];
  return chosen ? &*chosen : nullptr;
}

// Contexts hold plain pointers to their windows, so this must run before a window is replaced.
// Both pointers are cleared even if only one of them named it.
void withdraw(hostile_host& host, const gl_drawable* window) {
  for (auto& context : host.contexts) {
    if (!context || (context->draw_drawable != window && context->read_drawable != window)) continue;
    if (standin::current_context() == &*context) standin::release_current_context();
    context->draw_drawable = context->read_drawable = nullptr;
  }
}

}  // namespace

void open_window(hostile_host& host, input& in) {
  std::optional<host_window>& window = host.windows[in.below(2)];
  if (window) withdraw(host, &*window);
  // The low four bits change one feature each: 0 is double buffered and mono with depth and
  // stencil, and 0xf0 is the same as a pixmap.
  const u8 kind = in.byte();
  const auto planes = in.wild() ? static_cast<standin::window_planes>(in.below(3)) : host.planes;
  window.emplace(*host.device, standin::window_options{.box = any_box(in),
                                                       .planes = planes,
                                                       .double_buffered = (kind & 1) == 0,
                                                       .stereo = (kind & 2) != 0,
                                                       .depth_bits = (kind & 4) == 0 ? 28U : 0,
                                                       .stencil_bits = (kind & 8) == 0 ? 4U : 0,
                                                       .pixmap = kind >= 0xf0,
                                                       .wids_granted = static_cast<s16>(in.wild() ? in.below(3) : 1),
                                                       .grants_back_buffer = !in.wild(),
                                                       .adjust_device_info = [&](xnp_device_info& info) {
                                                         describe_to_pipeline(info, planes, in);
                                                       }});
  // Settled before the window can be made current below, so no context meets it with the wrong
  // answer.
  window->pixels.refuses_buffers = is_large(window->system.box()) || in.wild();
  if (standin::current_context() == nullptr) make_current(host, in);
}

void change_window(hostile_host& host, input& in) {
  host_window& window = *either(host.windows, in);
  if (window.not_window != 0) return;
  switch (in.below(8)) {
    case 0: {
      const screen_box box = any_box(in);
      // A window that already has its buffer is not enlarged past the limit. Otherwise the refusal
      // is set before the move, and it stays when the window shrinks again.
      if (is_large(box) && window.sw_buffer.present()) return;
      window.pixels.refuses_buffers |= is_large(box);
      return window.system.move(box);
    }
    case 1:
      describe_to_pipeline(window.system.device_info, window.planes, in);
      window.system.withholds_device_info = in.one_in(4);
      return window.system.touch();
    case 2:
      return window.swap_buffers();
    case 3: {
      u32 index = 0;
      host_window* other = in.flag() ? either(host.windows, in) : nullptr;
      if (window.transparent_index_proc != nullptr) window.transparent_index_proc(&window, other, &index);
      return;
    }
    case 4:
      return window.system.set_visible_on_screen(in.several(in.below(24), [&] { return any_rect(in); }));
    default:
      return window.set_visible(some_cells(in));
  }
}

void create_context(hostile_host& host, input& in) {
  const u32 place = in.below(2);
  std::optional<host_context>& other = host.contexts[1 - place];
  host.contexts[place].emplace(*host.device, other ? &*other : nullptr);
  if (standin::current_context() == nullptr) make_current(host, in);
}

// With a context present, at least one window must be open. The read window is passed on only if
// its planes match those of the draw window, and null takes its place otherwise.
void make_current(hostile_host& host, input& in) {
  host_context* context = either(host.contexts, in);
  host_window* draw = either(host.windows, in);
  host_window* read = either(host.windows, in);
  if (context != nullptr) context->make_current(*draw, read->planes == draw->planes ? read : nullptr);
}

}  // namespace hxr::fuzz
