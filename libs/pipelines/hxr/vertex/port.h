// The vertex port of the geometry engine. Components go into the bank of their own type, unconverted, and the store of
// z emits a vertex with whatever the other fields hold then.
#pragma once

#include "device/numbers.h"
#include "state/ctx_info.h"
#include "vertex/components.h"

namespace hxr {

inline constexpr s32 position_entries = 3;
inline constexpr s32 color_entries = 4;
inline constexpr s32 normal_entries = 3;

template <class T>
inline constexpr vertex_bank bank_of = std::same_as<T, f32>   ? vertex_bank::floats
                                       : std::same_as<T, f64> ? vertex_bank::doubles
                                       : std::is_signed_v<T>  ? vertex_bank::signed_integers
                                                              : vertex_bank::unsigned_integers;

template <class T>
void store_field(reservation& out, reg view, vertex_field field, T value) {
  out.store_sized(vertex_port(view, bank_of<T>, field), value);
}

// The store_ functions work inside a reservation; the send_ functions make their own.

template <class T, usize N>
void store_position(reservation& out, const components<T, N>& position, reg view = reg::attr_view) {
  static_assert(N == 2 || N == 3);
  using coordinate = std::conditional_t<std::same_as<T, f64>, f64, f32>;  // the integer banks would scale it
  store_field(out, view, vertex_field::x, static_cast<coordinate>(position[0]));
  store_field(out, view, vertex_field::y, static_cast<coordinate>(position[1]));
  store_field(out, reg::launch_view, vertex_field::z, N == 3 ? static_cast<coordinate>(position.back()) : 0);
}

template <class T, usize N>
void store_color(reservation& out, const components<T, N>& color, f32 global_alpha, reg view = reg::attr_view) {
  static_assert(N == 3 || N == 4);
  store_field(out, view, vertex_field::red, color[0]);
  store_field(out, view, vertex_field::green, color[1]);
  store_field(out, view, vertex_field::blue, color[2]);
  store_field(out, view, vertex_field::alpha, N == 4 ? global_alpha * normalized(color.back()) : global_alpha);
}

template <class T>
void store_normal(reservation& out, const components<T, 3>& normal, reg view = reg::attr_view) {
  store_field(out, view, vertex_field::nx, normal[0]);
  store_field(out, view, vertex_field::ny, normal[1]);
  store_field(out, view, vertex_field::nz, normal[2]);
}

template <class T, usize N>
void send_position(fifo queue, const components<T, N>& position) {
  reservation out = queue.reserve(position_entries);
  store_position(out, position);
}

// The same behind a header of its own.
template <usize N>
void send_position(fifo queue, const components<f32, N>& position, u32 header) {
  reservation out = queue.reserve(1 + position_entries);
  out.store(reg::vertex_header, header);
  store_position(out, position, reg::vertex_block);
}

template <class T, usize N>
void send_color(fifo queue, const components<T, N>& color, f32 global_alpha) {
  reservation out = queue.reserve(color_entries);
  store_color(out, color, global_alpha);
}

template <class T>
void send_normal(fifo queue, const components<T, 3>& normal) {
  reservation out = queue.reserve(normal_entries);
  if constexpr (std::same_as<T, s8>) {
    store_normal(out, as_normalized<3>(normal), reg::vertex_block);  // the port has no byte normals
  } else {
    store_normal(out, normal);
  }
}

// An index travels as the colour component that shows in the buffer's plane.
constexpr vertex_field index_field_of(const mpg_info& buffer) {
  return static_cast<vertex_field>(buffer.index_field / sizeof(u32));
}

template <class T>
void send_index(fifo queue, T index, const overlay_emulation& sov, const mpg_info& buffer) {
  reservation out = queue.reserve(1);
  if constexpr (std::floating_point<T>) {
    auto value = static_cast<f32>(index);
    // Truncated toward zero, an index above -1 and below 0 is index 0; one of -1 or less wraps to a word far above
    // any transparent index of the window system's eight bits.
    if (sov.on && value > -1 && to_u32(value) == sov.transparent) value = static_cast<f32>(sov.substitute);
    store_field(out, reg::vertex_block, index_field_of(buffer), value / 255.0F);
  } else {
    const auto value = static_cast<s32>(sov.visible_index(static_cast<u32>(s32{index})));
    store_field(out, reg::vertex_block, index_field_of(buffer), static_cast<u32>(std::clamp(value, 0, 255)) << 24);
  }
}

// Sets the header of the triangle-list vertices that follow. An unknown code replaces the oldest vertex.
inline void send_replacement_code(fifo queue, u32 code, const ctx_info& ci) {
  using replacement = vertex_header::replacement;
  u32 header = ci.modes[triangle_list_mode].hdr_base;
  set_field<replacement>(header, code == RC_RESTART          ? replacement::restart
                                 : code == RC_REPLACE_MIDDLE ? replacement::middle
                                                             : replacement::oldest);
  queue.write(high_twin(reg::vertex_header), header);
}

// Loads the line stipple, which restarts its pattern. The register takes it only while nothing is being drawn.
inline void store_line_pattern(fifo queue, reservation& out, u32 stipple_word, reg port = reg::line_pattern) {
  queue.drain_wait(drain_status::pattern_ready);
  out.store(port, stipple_word);
}

inline void restart_line_stipple(fifo queue, reservation& out, ctx_info& ci) {
  if (const u32 word = ci.lines().stipple_word; word != 0) store_line_pattern(queue, out, word);
}

}  // namespace hxr
