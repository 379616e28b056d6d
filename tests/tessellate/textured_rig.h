// A context that textures, and host buffers handed to it word by word.
#pragma once

#include "hxr/vertex_data.h"
#include "tests/support/fixture.h"

namespace hxr::test {

using word_list = std::vector<u32>;

inline word_list join(std::initializer_list<word_list> parts) {
  word_list all;
  for (const word_list& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Items of a tagged buffer.
inline word_list color_item(f32 r) { return words(3, r, 0.0F, 0.0F); }
inline word_list vertex_item(f32 x, f32 y = 0) { return words(7, x, y); }
inline word_list normal_item(f32 x) { return words(11, x, 0.0F, 0.0F); }
inline word_list texcoord_item(f32 s, f32 t) { return words(13, s, t); }
inline word_list code_item(u32 code) { return words(16, code); }

struct host_buffer {
  u32 mode;
  u64 format;
  u64 mask;
  word_list data;
};

inline constexpr u64 with_position = 0x20, with_color = 0x2, with_normal = 0x200, with_texcoord = 0x800,
                     with_code = 0x4000;

struct textured_test : bare_test {
  void SetUp() override {
    start_texturing({});
    use_texture(64, 64);
  }

  void start_texturing(const rig_options& options) {
    start(options);
    gl->imm_mode = imm_mode_device_texture;
  }

  // Without mipmaps unless `levels` is more than one; filtered linearly and repeating.
  static void use_texture(s32 width, s32 height, s32 levels = 1) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<u32>(width + height + levels));
    const std::vector<u8> texels(static_cast<usize>(4 * width * height), 0xff);
    for (s32 level = 0; level < levels; ++level) {
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, std::max(width >> level, 1), std::max(height >> level, 1), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, texels.data());
    }
    set_parameter(GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  }

  static void set_parameter(u32 name, u32 value) { glTexParameteri(GL_TEXTURE_2D, name, static_cast<s32>(value)); }

  // Runs `send` between a begin and an end, inside a display list if there is one.
  template <class Send>
  static void bracket(gl_context* in, const host_buffer& buffer, list_rec* list, Send send) {
    const usize slot = slot_index(render_level::engine, list != nullptr ? call_kind::list_buffer : call_kind::buffer);
    in->buffer_format = buffer.format;
    in->buffer_element_mask = buffer.mask;
    if (list != nullptr) in->dp_procs.call_list_begin(in);
    in->dp_procs.begin_slots[slot](in, buffer.mode);
    send();
    in->dp_procs.end_slots[slot](in);
    if (list != nullptr) in->dp_procs.call_list_end(in);
  }

  static void send(gl_context* in, const host_buffer& buffer, list_rec* list) {
    const auto nbytes = static_cast<s32>(buffer.data.size() * sizeof(u32));
    bracket(in, buffer, list, [&] { in->dp_procs.process_vertex_list(in, nbytes, 0, buffer.data.data(), list); });
  }

  // The vertices that reach the geometry engine. What else the device has seen is of this draw alone.
  std::vector<standin::engine_vertex> draw(const host_buffer& buffer, list_rec* list = nullptr) {
    forget(device());
    send(gl, buffer, list);
    return take_vertices(device());
  }

  // The x of the corners of each triangle, in the order that decides its facing and from the least.
  using corners = std::array<f32, 3>;
  std::vector<corners> take_triangles() {
    std::vector<corners> all;
    for (const standin::engine_primitive& triangle : take_primitives(device())) {
      corners x{};
      for (usize i = 0; i < x.size(); ++i) x[i] = triangle.vertices.at(i).position[0];
      std::rotate(x.begin(), std::min_element(x.begin(), x.end()), x.end());
      all.push_back(x);
    }
    return all;
  }

  usize take_tile_loads() { return values_at(take_writes(device()), 0x1000d56).size(); }
};

}  // namespace hxr::test
