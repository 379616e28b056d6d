// A context that textures immediate-mode polygons on the device, and images for it.
#pragma once

#include <random>

#include "tests/support/fixture.h"
#include "texture/header.h"
#include "texture/loads.h"
#include "texture/residency.h"

namespace hxr::test {

using bytes = std::vector<u8>;

struct texture_test : bare_test {
  void SetUp() override { start_texturing(); }

  void start_texturing(const rig_options& options = {}) {
    start(options);
    gl->imm_mode = imm_mode_device_texture;
    glBindTexture(GL_TEXTURE_2D, 1);
    glEnable(GL_TEXTURE_2D);
  }

  standin::texture_object& object() const { return *gl->textures.bound[1]; }
  tex_private* record() const { return private_of(gl, object()); }

  static void set(u32 name, u32 value) { glTexParameteri(GL_TEXTURE_2D, name, static_cast<s32>(value)); }

  static void set_wrap(u32 s, u32 t) {
    set(GL_TEXTURE_WRAP_S, s);
    set(GL_TEXTURE_WRAP_T, t);
  }

  static void set_border_color(std::array<f32, 4> color) {
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, color.data());
  }

  // Random texels, or all of one colour 0xAABBGGRR. The sizes are without the border.
  static void define(s32 level, u32 format, s32 width, s32 height, s32 border = 0, std::optional<u32> color = {}) {
    width += 2 * border;
    height += 2 * border;
    std::mt19937 random(static_cast<u32>(level + width));
    bytes texels(static_cast<usize>(4 * width * height));
    for (usize i = 0; i < texels.size(); ++i) texels[i] = static_cast<u8>(color ? *color >> i % 4 * 8 : random());
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<s32>(format), width, height, border, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
  }

  static void define_single(u32 format, s32 width, s32 height, s32 border = 0, std::optional<u32> color = {}) {
    set(GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    define(0, format, width, height, border, color);
  }

  static void define_mipmaps(u32 format, s32 width, s32 height, s32 border = 0) {
    set(GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    for (s32 level = 0; std::max(width, height) >> level > 0; ++level)
      define(level, format, std::max(width >> level, 1), std::max(height >> level, 1), border);
  }

  // As a batch begins: the bound texture is resident and has its header sent. Null when it cannot be drawn.
  tex_private* try_batch() {
    tex_private* tex = bound_texture(gl);
    if (tex == nullptr || !make_resident(gl, *tex)) return nullptr;
    output_header(gl, *gl->ctx_info_ptr, *tex);
    return tex;
  }

  tex_private& begin_batch() {
    tex_private* tex = try_batch();
    if (tex == nullptr) throw std::runtime_error("the texture cannot be drawn");
    forget_all();
    return *tex;
  }

  // What the device gets for one tile.
  bytes loaded(const tex_private& tex, u32 tile, u32 level = 0) {
    output_level_words(gl, tex, level);
    load_tile(gl, tex, level, tile);
    return take_stream_bytes(device());
  }

  // The whole window, with coordinates from 0 to 1.
  static void draw_square() {
    glBegin(GL_QUADS);
    for (const auto& [s, t] : {std::pair{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}) {
      glTexCoord2f(s, t);
      glVertex2f(2 * s - 1, 2 * t - 1);
    }
    glEnd();
  }
};

}  // namespace hxr::test
