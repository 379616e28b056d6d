// Printing a batch of device-coordinate vertices.
#include <cstdio>

#include "dc/renderers.h"
#include "dc/writer.h"

namespace hxr {
namespace {

// Prints the flags, colour stride and vertices of one batch, stepping through it with the same
// batch class that the renderers use. Positions are shown in pixels, and colours only if the
// caller has some.
std::array<f64, 4> widen(f32x4 v) {
  return {static_cast<f64>(v[0]), static_cast<f64>(v[1]), static_cast<f64>(v[2]), static_cast<f64>(v[3])};
}

}  // namespace

void tka_jvr_pargs(s32 n, const dc_vertex* vertices, const f32* colors, s32 cstride, u32 flag) {
  // A negative n gives an empty batch, and a stride of 0 keeps a null colour pointer from being
  // advanced.
  dc::batch batch({vertices, colors}, colors != nullptr ? cstride : 0, std::max(n, 0), flag);
  std::fprintf(stderr, "n        = %d\n", n);
  std::fprintf(stderr, "buf_flag = %s%s", batch.starts() ? "start " : "", batch.resets_stipple() ? "reset_lstip" : "");
  std::printf("\n");
  std::fprintf(stderr, "cstride = %d\n", cstride);

  for (s32 j = 0; j < n; ++j) {
    const dc::vertex_ref vertex = batch.take();
    const std::array pixels = widen(dc::position_of(vertex) / dc::units_per_pixel);
    std::printf("Vertex %d\n", j);
    std::fprintf(stderr, "\tx,y     = %f, %f\n", pixels[dc::x_axis], pixels[dc::y_axis]);
    if (colors == nullptr) continue;
    // Four floats are read for each vertex, so colours of fewer channels must not be passed.
    const auto [r, g, b, a] = widen(load_native<f32x4>(vertex.color));
    std::fprintf(stderr, "\tr,g,b,a = %f, %f, %f, %f\n", r, g, b, a);
  }
}

void tka_jvr_pargsxy(s32 n, const dc_vertex* vertices, u32 flag) { tka_jvr_pargs(n, vertices, nullptr, 0, flag); }

}  // namespace hxr
