// The stage behind the assembler that draws: it finds texel coordinates, shades flat triangles and has them cut.
#pragma once

#include "tessellate/assembler.h"
#include "tessellate/tessellate.h"

namespace hxr {

class cutting_stage {
 public:
  using vertex = tess_vertex;
  static constexpr bool draws = true;

  cutting_stage(const gl_context& gl, const tex_private& tex, const tess_func_set& funcs, tile_caches& caches)
      : funcs_(funcs),
        caches_(caches),
        origin_(tex.mag_filter == GL_LINEAR ? std::array{tex.half_texel_s, tex.half_texel_t} : std::array<f32, 2>{}),
        extent_{static_cast<f32>(extent_of(tex.tex_width)), static_cast<f32>(extent_of(tex.tex_height))},
        flat_(gl.shade_model == GL_FLAT),
        counter_clockwise_(gl.front_face == GL_CCW),
        strip_runs_(draws_strip_runs(gl)) {}

  [[gnu::always_inline]] void convert(const source_vertex& given, tess_vertex& out) const {
    const f32 fu = (given.st[0] - origin_[0]) * extent_[0];
    const f32 fv = (given.st[1] - origin_[1]) * extent_[1];
    out = {given.attributes, fu, fv, nearest_unit(fu), nearest_unit(fv)};
  }

  std::array<f32, 2> origin() const { return origin_; }
  void begin_primitive() { in_run_ = false; }

  [[gnu::always_inline]] void triangle(const assembled_triangle<tess_vertex>& assembled) {
    auto& slots = assembled.slots;
    // The texture header has told the device that counter-clockwise triangles face the front.
    const bool reversed = assembled.in_order != counter_clockwise_;
    if (strip_runs_) {
      const usize newest = assembled.newest;
      return strip_triangle(slots[(newest + 1) % 3], slots[(newest + 2) % 3], slots[newest], reversed);
    }
    if (flat_) {
      const vertex_attributes provoking = assembled.provoking.attributes;
      for (tess_vertex& slot : slots) slot.attributes = {slot.attributes.position, provoking.color, provoking.normal};
    }
    funcs_.tessellate_tri(slots[0], slots[1], slots[2], reversed, caches_);
  }

  bool satisfied() const { return caches_.failed(); }

 private:
  // Two triangles in a row that each lie within a tile lie within the same one.
  void strip_triangle(tess_vertex& oldest, tess_vertex& middle, tess_vertex& newest, bool reversed) {
    const tile_grid grid = caches_.grid();
    const tile_origin origin{grid.line_before(newest.iu), grid.line_before(newest.iv)};
    const auto within = [&](const tess_vertex& other) {
      return grid.line_before(other.iu) == origin.u && grid.line_before(other.iv) == origin.v;
    };
    const bool continues = in_run_ && !caches_.full();
    in_run_ = on_grid(origin.u) && on_grid(origin.v) && within(oldest) && within(middle);
    if (!in_run_) return funcs_.tessellate_tri(oldest, middle, newest, reversed, caches_);

    using replacement = vertex_header::replacement;
    const std::array<piece_vertex, 3> run{{{&oldest, winding_bit(reversed) | replacement::restart},
                                           {&middle, replacement::oldest},
                                           {&newest, replacement::oldest}}};
    funcs_.output_tristrip(std::span(run).last(continues ? 1 : 3), origin, caches_);
  }

  const tess_func_set& funcs_;
  tile_caches& caches_;
  std::array<f32, 2> origin_;  // bilinear filtering measures from the centres of texels
  std::array<f32, 2> extent_;
  bool flat_, counter_clockwise_, strip_runs_;
  bool in_run_ = false;  // the triangle before went out as part of a strip
};

}  // namespace hxr
