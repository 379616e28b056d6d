// Storing vertices into the rasterizer's registers.
#pragma once

#include "dc/batch.h"
#include "device/numbers4.h"

namespace hxr::dc {

// The top of the depth register and of each channel register: 255.5 * 2^22.
inline constexpr f32 full_scale = 1071644672.0F;
inline constexpr f32 units_per_pixel = 65536.0F;

// The registers through which y and x go tell the rasterizer how a vertex joins those that it holds.
enum class pair : u32 {
  restart = dc_word::restart,
  replace_oldest = dc_word::replace_oldest,
  replace_middle = dc_word::replace_middle,
};

// The lanes of a position.
inline constexpr int x_axis = 0, y_axis = 1, z_axis = 2;

inline f32x4 position_of(vertex_ref vertex) { return load_native<f32x4>(vertex.position); }

// What a packed word makes of an index outside 0 to 255.
enum class index_range {
  clamped,  // the nearer of 0 and 255
  wrapped,  // its low eight bits, as OpenGL writes an index
};

// Makes the words for const_color.
template <family F>
class color_packer {
 public:
  explicit color_packer(gl_context* gl, index_range range = index_range::clamped)
      : overlay_(context_of(gl).sov_state), wraps_(range == index_range::wrapped) {
    // Blending takes its constant alpha from the very register that these words overwrite.
    if (!F.indexed() && context_of(gl).blend_flags.has(blend_flag::constant_alpha)) {
      own_bytes_ = plane_mask::rgb;
      constant_alpha_ = color_byte(gl->alt_alpha) << alpha_shift;
    }
  }

  u32 pack(const void* color) const {
    if constexpr (F.indexed()) {
      const f32 given = load_native<f32>(color);
      // The planes keep only the low byte, so that byte is what must not be the transparent index.
      const u32 index = wraps_ ? static_cast<u32>(to_s32(given)) & index_mask::all : index_byte(given);
      return pack_index(F.color == color_format::substituted_index ? overlay_.visible_index(index) : index);
    } else {
      return (pack_color(load_native<f32x4>(color)) & own_bytes_) | constant_alpha_;
    }
  }

 private:
  overlay_emulation overlay_;
  bool wraps_;
  u32 own_bytes_ = F.color == color_format::rgba ? ~0U : plane_mask::rgb;
  u32 constant_alpha_ = 0;
};

// The stores of one reservation.
template <family F>
class [[nodiscard]] group {
 public:
  group(fifo queue, s32 entries, const color_packer<F>& colors) : room_(queue.reserve(entries)), colors_(colors) {}

  // `position` stands in for the vertex's own.
  void send(pair through, vertex_ref vertex, f32x4 position) {
    if constexpr (F.smooth()) store_channels(vertex.color);
    store_position(through, position);
  }

  void send(pair through, vertex_ref vertex) { send(through, vertex, position_of(vertex)); }

  // Under flat shading, gives its colour to whatever is completed from now on.
  void provoke(vertex_ref vertex) {
    if constexpr (F.flat()) store_packed(vertex.color);
  }

  void send_provoking(pair through, vertex_ref vertex) {
    provoke(vertex);
    send(through, vertex);
  }

  // A point has nothing to interpolate, so it takes a packed colour in the smooth families too.
  void send_point(vertex_ref vertex) {
    if constexpr (F.colored()) store_packed(vertex.color);
    store_position(pair::replace_oldest, position_of(vertex));
  }

  // The store itself restarts the pattern.
  void restart_stipple(u32 word) { room_.store(reg::dc_line_pattern, word); }

 private:
  static constexpr reg window = F.depth ? reg::dc3d_window : reg::dc2d_window;

  static s32x4 channels_of(const void* color) {
    if constexpr (F.indexed()) {
      constexpr f64 per_index = static_cast<f64>(full_scale) / 255;
      const auto index = static_cast<f64>(clamp_to(load_native<f32>(color), 0.0F, 255.0F));
      return s32x4{} + to_s32(static_cast<f32>(index * per_index));
    } else {
      return scale_color(load_native<f32x4>(color), full_scale);
    }
  }

  void store_channels(const void* color) {
    const s32x4 channels = channels_of(color);
    if constexpr (F.color != color_format::rgb) room_.store(window + dc_word::alpha, channels[3]);
    room_.store(window + dc_word::red, channels[0]);
    room_.store(window + dc_word::green, channels[1]);
    room_.store(window + dc_word::blue, channels[2]);
  }

  void store_packed(const void* color) { room_.store(reg::const_color, colors_.pack(color)); }

  void store_position(pair through, f32x4 position) {
    const s32x4 words = to_s32(position);
    const reg y_word = window + static_cast<u32>(through);
    if constexpr (F.depth) room_.store(window + dc_word::z, words[z_axis]);
    room_.store(y_word, words[y_axis]);
    room_.store(y_word + 1, words[x_axis]);
  }

  reservation room_;
  const color_packer<F>& colors_;
};

// All the stores of one call.
template <family F>
class writer {
 public:
  explicit writer(gl_context* gl, index_range range = index_range::clamped) : queue_(fifo_of(gl)), colors_(gl, range) {}

  group<F> reserve(s32 entries) { return {queue_, entries, colors_}; }

  // A vertex that completes a segment or a triangle, in a reservation of its own.
  void extend(pair through, vertex_ref vertex) { reserve(F.entries(1)).send_provoking(through, vertex); }

  void extend_by_all(pair through, batch& vertices) {
    while (!vertices.empty()) extend(through, vertices.take());
  }

 private:
  fifo_run queue_;
  color_packer<F> colors_;
};

}  // namespace hxr::dc

// Makes a function of a dc::call into a renderer with a name of its own. Everything is inlined into it, so that the
// FIFO estimate and the colour constants stay in registers.
#define HXR_DC_DEFINE(name, ...)                                                                          \
  [[gnu::flatten]] void name(gl_context* gl, s32 batches, const s32* counts, const dc_vertex* vertices,   \
                             const f32* colors, s32 cstride, const u32* flags, const dc_buffer* buffer) { \
    __VA_ARGS__(dc::call{gl, batches, counts, vertices, colors, cstride, flags, buffer});                 \
  }
