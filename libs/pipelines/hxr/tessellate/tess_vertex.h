// A textured vertex while it is cut, the four variants of what it carries, and the tile grid.
#pragma once

#include <array>
#include <cmath>

#include "device/numbers.h"

namespace hxr {

struct vertex_attributes {
  std::array<f32, 3> position;
  std::array<f32, 4> color;
  std::array<f32, 3> normal;
};

// Texel coordinates count sixteenths of a texel of the base level. Aligned, so that no copy of one straddles a page.
struct alignas(16) tess_vertex {
  vertex_attributes attributes;
  f32 fu, fv;
  s32 iu, iv;
};

inline constexpr u32 units_per_texel = 16;
inline constexpr u32 base_tile_shift = 8;  // a tile of the base level is 256 units wide

// The grid ends here, at a tile line of every start level. What lies beyond it, or nowhere, is not drawn.
inline constexpr s32 grid_limit = 0x7ffc0000;

constexpr bool on_grid(s32 coordinate) { return coordinate >= -grid_limit && coordinate < grid_limit; }

// Halves go away from zero. A number that is too large, or none, ends up off the grid.
inline s32 nearest_unit(f32 x) {
  // With a whole half, the sum of the number just below a half would round up to 1.
  constexpr f32 almost_half = 0.5F - 0x1p-25F;
  return std::fabs(x) < 0x1p31F ? static_cast<s32>(x + std::copysign(almost_half, x)) : grid_limit;
}

// The tile lines of one start level. A coordinate on a line belongs to the tile after it.
struct tile_grid {
  u32 shift;

  constexpr s32 size() const { return 1 << shift; }
  constexpr s32 tile_of(s32 coordinate) const { return coordinate >> shift; }
  constexpr s32 line_before(s32 coordinate) const { return coordinate & -size(); }
  constexpr s32 line_after(s32 coordinate) const { return line_before(coordinate) + size(); }
};

// The attributes that vertices carry beyond their position.
template <bool Color, bool Normal>
struct variant {
  static constexpr bool has_color = Color;
  static constexpr bool has_normal = Normal;
  static constexpr u32 words = 3 + (Color ? 4 : 0) + (Normal ? 3 : 0);

  // Calls `use` with the corresponding members of `each`, for every component carried, in the device's order.
  template <class Use, class... Attributes>
  [[gnu::always_inline]] static void for_each(Use use, Attributes&... each) {
    for_components<3>(use, each.position...);
    if constexpr (Color) for_components<4>(use, each.color...);
    if constexpr (Normal) for_components<3>(use, each.normal...);
  }

 private:
  template <usize N, class Use, class... Groups>
  [[gnu::always_inline]] static void for_components(Use& use, Groups&... each) {
#pragma GCC unroll 4
    for (usize i = 0; i < N; ++i) use(each[i]...);
  }
};

// Each variant: the suffix of its functions' names, whether it has a colour, and whether a normal.
#define HXR_TESS_VARIANTS(X) \
  X(, false, false) X(_normal, false, true) X(_color, true, false) X(_normal_color, true, true)

}  // namespace hxr
