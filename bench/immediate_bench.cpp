#include <array>
#include <vector>

#include "bench/harness.h"

namespace hxr::bench {
namespace {

using attribute_call = entry_point<f32, f32, f32>;

constexpr reg attribute(vertex_field field) { return vertex_port(reg::attr_view, vertex_bank::floats, field); }

void bare_normal(gl_context* gl, f32 x, f32 y, f32 z) {
  u8* window = gl->dev_base;
  bare_store(window, attribute(vertex_field::nx), x);
  bare_store(window, attribute(vertex_field::ny), y);
  bare_store(window, attribute(vertex_field::nz), z);
}

void bare_vertex(gl_context* gl, f32 x, f32 y, f32 z) {
  u8* window = gl->dev_base;
  bare_store(window, attribute(vertex_field::x), x);
  bare_store(window, attribute(vertex_field::y), y);
  bare_store(window, vertex_port(reg::launch_view, vertex_bank::floats, vertex_field::z), z);
}

// One loop for both sides, which cannot see what it calls.
[[gnu::noinline]] void send_strip(gl_context* gl, attribute_call normal, attribute_call vertex,
                                  const std::vector<std::array<f32, 6>>& strip) {
  benchmark::DoNotOptimize(normal);
  benchmark::DoNotOptimize(vertex);
  for (const auto& v : strip) {
    normal(gl, v[0], v[1], v[2]);
    vertex(gl, v[3], v[4], v[5]);
  }
}

}  // namespace

HXR_BENCH(immediate_vertex) {
  plain_memory_rig rig;
  gl_context* gl = rig.gl;
  std::vector<std::array<f32, 6>> strip;
  for (int i = 0; i < 1000; ++i) strip.push_back({0, 0, 1, static_cast<f32>(i), static_cast<f32>(i % 2), 0});

  compare(
      state,
      [&] {
        glBegin(GL_TRIANGLE_STRIP);
        send_strip(gl, gl->dispatch->normal3f, gl->dispatch->vertex3f, strip);
        glEnd();
      },
      [&] { send_strip(gl, bare_normal, bare_vertex, strip); });
}

}  // namespace hxr::bench
