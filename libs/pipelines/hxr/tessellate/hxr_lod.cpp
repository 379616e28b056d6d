/*
 * Chooses the mipmap level at which a textured batch starts. A source feeds its vertices through
 * the same assembler that drawing uses, but into `lod_estimate`, which projects them to the window
 * and keeps the smallest ratio of texels to pixels over all triangles of the batch. The walk stops
 * early once the answer must be level 0. The entry points differ only in the source they build.
 */
#include <cmath>

#include "tessellate/array_source.h"
#include "tessellate/assembler.h"
#include "tessellate/buffer_source.h"
#include "tessellate/lod.h"
#include "texture/residency.h"

namespace hxr {
namespace {

// Finds the smallest ratio of a batch: base-level texels for each pixel, squared. A triangle without area in the window
// gives a ratio that is infinite or not a number, and so never the smallest.
class lod_estimate {
 public:
  struct vertex {
    f32 x, y, w;  // in the window, and in clip space
    f32 s, t;
  };
  static constexpr bool draws = false;

  // A texture with a single level has a `last_level_` of 0, which satisfies the estimate before
  // any vertex is read.
  lod_estimate(gl_context* gl, const tex_private& tex)
      : to_clip_(context_of(gl).view_info.mc_to_cc),
        viewport_(context_of(gl).view_info.viewport_words),
        width_(static_cast<f32>(tex.tex_width)),
        height_(static_cast<f32>(tex.tex_height)),
        last_level_(start_levels(tex) - 1),
        orthographic_(tkaDrdIsOrtho(gl) != 0) {}

  void convert(const source_vertex& given, vertex& out) const {
    const auto clip = [&m = to_clip_, &p = given.attributes.position](usize row) {
      return ((m[row] * p[0] + m[row + 4] * p[1]) + m[row + 8] * p[2]) + m[row + 12];
    };
    const f32 w = clip(3);
    const f32 reciprocal = 1 / w;
    out = {(clip(0) * viewport_.scale_x) * reciprocal + viewport_.offset_x,
           (clip(1) * viewport_.scale_y) * reciprocal + viewport_.offset_y, w, given.st[0], given.st[1]};
  }

  // Only differences of s and t are used, so the half-texel shift of bilinear filtering would
  // cancel out.
  static std::array<f32, 2> origin() { return {}; }
  void begin_primitive() {}

  void triangle(const assembled_triangle<vertex>& assembled) {
    const auto& [v0, v1, v2] = assembled.slots;
    // Without perspective the ratio is the same at all three corners, so one is enough.
    if (orthographic_) return lower_to(flat_ratio(v0, v1, v2));
    lower_to(ratio_at(v0, v1, v2));
    lower_to(ratio_at(v1, v2, v0));
    lower_to(ratio_at(v2, v0, v1));
  }

  // Once the answer is the base level, nothing can change it.
  bool satisfied() const { return min_ratio_ < ratio_per_level || last_level_ == 0; }

  u32 start_level() const {
    // When nothing lowered the minimum, as in a batch without triangles, the base level is used.
    if (satisfied() || min_ratio_ == unmeasured) return 0;
    // Halving the exponent takes the square root. At 2 texels for each pixel along both axes the
    // ratio is 4 + 4 = 8, whose exponent 3 gives level 1; at 4 texels it is 32, whose exponent 5
    // gives level 2.
    return std::min(static_cast<u32>(std::ilogb(min_ratio_)) / 2, last_level_);
  }

 private:
  static constexpr f32 unmeasured = 999999;
  static constexpr f32 ratio_per_level = 4;

  // The two window edges that meet at a vertex.
  struct corner {
    // The first edge runs from `at` to `next`, the second from `last` to `at`. The determinant is
    // twice the signed area of the triangle, up to sign, and squaring later removes the sign.
    corner(const vertex& at, const vertex& next, const vertex& last)
        : a(next.x - at.x), b(next.y - at.y), c(at.x - last.x), d(at.y - last.y), determinant(a * d - c * b) {}

    f32 a, b, c, d, determinant;
  };

  // The squared length of the four derivatives, in texels. `u` and `v` weigh the two edges.
  f32 gradient(const corner& edges, const vertex& at, const vertex& next, const vertex& last, f32 u, f32 v) const {
    // Solves the two edge equations for one derivative, leaving the division by the determinant to
    // the caller. Passing c and a gives the one along y with its sign turned, and d and b the one
    // along x.
    const auto squared = [&](f32 vertex::*coordinate, f32 along_next, f32 along_last, f32 texels) {
      const f32 slope =
          (next.*coordinate - at.*coordinate) * along_next * u - (at.*coordinate - last.*coordinate) * along_last * v;
      return (slope * texels) * (slope * texels);
    };
    return ((squared(&vertex::s, edges.c, edges.a, width_) + squared(&vertex::s, edges.d, edges.b, width_)) +
            squared(&vertex::t, edges.c, edges.a, height_)) +
           squared(&vertex::t, edges.d, edges.b, height_);
  }

  f32 flat_ratio(const vertex& at, const vertex& next, const vertex& last) const {
    const corner edges(at, next, last);
    // Take corners (0, 0), (10, 0) and (0, 10), with s = 0.2 at the second, 0 elsewhere, t
    // constant and a width of 100. The gradient is 40000 and the determinant -100, so the ratio is
    // 4: two texels for each pixel, squared.
    return gradient(edges, at, next, last, 1, 1) / (edges.determinant * edges.determinant);
  }

  // Under perspective the ratio varies over the triangle.
  f32 ratio_at(const vertex& at, const vertex& next, const vertex& last) const {
    const corner edges(at, next, last);
    // The ratios of w turn the plain differences of s and t into the perspective-correct
    // derivatives at this corner. With equal w both weights are 1 / determinant, as in
    // `flat_ratio`.
    return gradient(edges, at, next, last, at.w / (edges.determinant * next.w), at.w / (edges.determinant * last.w));
  }

  void lower_to(f32 ratio) {
    if (ratio < min_ratio_) min_ratio_ = ratio;
  }

  matrix4 to_clip_;
  viewport_transform viewport_;
  f32 width_, height_;
  u32 last_level_;
  bool orthographic_;
  f32 min_ratio_ = unmeasured;
};

template <class Source>
u32 estimate_level(gl_context* gl, const tex_private& tex, const Source& source) {
  lod_estimate estimate(gl, tex);
  assembler triangles(context_of(gl), estimate);
  source.feed(triangles);
  return estimate.start_level();
}

}  // namespace

u32 calc_lod(gl_context* gl, const tex_private& tex, const void* buffer, u32 nbytes) {
  return calc_multi_lod(gl, tex, buffer, {&nbytes, 1});
}

u32 calc_multi_lod(gl_context* gl, const tex_private& tex, const void* first_buffer, std::span<const u32> lengths) {
  // All the buffers share one estimate, so the batch gets a single level, set by its least
  // minified triangle.
  return estimate_level(gl, tex, buffer_source(gl, first_buffer, lengths));
}

u32 calc_lod_array(gl_context* gl, const tex_private& tex, const vertex_array_state& arrays, s32 first, s32 count) {
  return estimate_level(gl, tex, array_source(gl, arrays, first, count));
}

u32 calc_lod_element(gl_context* gl, const tex_private& tex, const vertex_array_state& arrays, s32 count, u32 type,
                     const void* indices) {
  return estimate_level(gl, tex, array_source(gl, arrays, count, type, indices));
}

}  // namespace hxr
