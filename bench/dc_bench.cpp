#include <array>
#include <vector>

#include "bench/harness.h"

namespace hxr::bench {
namespace {

constexpr s32 batches = 50;

// One primitive, in one call with batches of the usual size.
struct dc_input {
  explicit dc_input(s32 batch_size) : counts(batches, batch_size), flags(batches, buf_flag::continued) {
    flags.front() |= buf_flag::start;
    flags.back() &= ~buf_flag::continued;
    for (s32 i = 0; i < batches * batch_size; ++i) {
      const auto shade = static_cast<f32>(i % 101) / 100;
      vertices.push_back({static_cast<f32>(i) * 65536, static_cast<f32>(i % 2) * 65536, shade * 1e9F, 1});
      colors.push_back({shade, 1 - shade, 0.5F, shade / 2});
    }
  }

  void draw_with(dc_renderer renderer, gl_context* gl) const {
    renderer(gl, batches, counts.data(), vertices.data(), colors[0].data(), sizeof colors[0], flags.data(), nullptr);
  }

  std::vector<s32> counts;
  std::vector<u32> flags;
  std::vector<dc_vertex> vertices;
  std::vector<std::array<f32, 4>> colors;
};

// A wide line takes the host to level 1, and blending to the families with alpha. All tables of a family have the same
// renderers for triangles.
const dc_output_table& table_for(plain_memory_rig& rig, u32 shade_model) {
  glShadeModel(shade_model);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glLineWidth(2);
  glBegin(GL_LINES);
  glVertex2f(0, 0);
  glEnd();
  return *rig.gl->dc_table;
}

void bare_word(u8* window, u32 word, f32 value) {
  bare_store(window, reg::dc3d_window + word, static_cast<s32>(value));
}

[[gnu::always_inline]] inline void bare_position(u8* window, u32 pair, const dc_vertex& vertex) {
  bare_word(window, dc_word::z, vertex.z);
  bare_word(window, pair, vertex.y);
  bare_word(window, pair + 1, vertex.x);
}

void bare_smooth_strip(u8* window, const dc_input& input) {
  constexpr f32 scale = 1071644672.0F;
  const std::array<f32, 4>* color = input.colors.data();
  for (const dc_vertex& vertex : input.vertices) {
    const auto& [r, g, b, a] = *color++;
    bare_word(window, dc_word::alpha, a * scale);
    bare_word(window, dc_word::red, r * scale);
    bare_word(window, dc_word::green, g * scale);
    bare_word(window, dc_word::blue, b * scale);
    bare_position(window, dc_word::replace_oldest, vertex);
  }
}

void bare_flat_triangles(u8* window, const dc_input& input) {
  const auto byte = [](f32 component) { return static_cast<u32>(static_cast<s32>(component * 255)); };
  for (usize i = 0; i < input.vertices.size(); i += 3) {
    const auto& [r, g, b, a] = input.colors[i + 2];
    bare_position(window, dc_word::restart, input.vertices[i]);
    bare_position(window, dc_word::replace_oldest, input.vertices[i + 1]);
    bare_store(window, reg::const_color, byte(r) | byte(g) << 8 | byte(b) << 16 | byte(a) << 24);
    bare_position(window, dc_word::replace_oldest, input.vertices[i + 2]);
  }
}

}  // namespace

HXR_BENCH(dc_smooth_strip) {
  plain_memory_rig rig;
  const dc_renderer strip = table_for(rig, GL_SMOOTH).triangle_strip;
  const dc_input input(20);
  compare(
      state, [&] { input.draw_with(strip, rig.gl); }, [&] { bare_smooth_strip(rig.gl->dev_base, input); });
}

HXR_BENCH(dc_flat_triangles) {
  plain_memory_rig rig;
  const dc_renderer triangles = table_for(rig, GL_FLAT).triangles;
  const dc_input input(18);
  compare(
      state, [&] { input.draw_with(triangles, rig.gl); }, [&] { bare_flat_triangles(rig.gl->dev_base, input); });
}

}  // namespace hxr::bench
