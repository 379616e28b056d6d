// A textured vertex while it is cut, the four variants of what it carries, and the tile grid.
#pragma once

#include <array>
#include <limits>

#include "device/numbers.h"

namespace hxr {

struct vertex_attributes {
  std::array<f32, 3> position;
  std::array<f32, 4> color;
  std::array<f32, 3> normal;
};

// Texel coordinates count sixteenths of a texel of the base level.
struct tess_vertex {
  vertex_attributes attributes;
  f32 fu, fv;
  s32 iu, iv;
};

inline constexpr u32 units_per_texel = 16;
inline constexpr u32 base_tile_shift = 8;  // a tile of the base level is 256 units wide

// Coordinates stay below this, so that the tile lines around them are 32-bit numbers at every start level. A vertex
// that lies further out, or nowhere, has `off_grid` for its iu.
inline constexpr f32 coordinate_limit = 0x1p31F - 0x1p18F;
inline constexpr s32 off_grid = std::numeric_limits<s32>::min();

// Halves go away from zero.
constexpr s32 nearest_unit(f32 x) { return to_s32(static_cast<f64>(x) + (x > 0 ? 0.5 : -0.5)); }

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
    for (usize i = 0; i < 3; ++i) use(each.position[i]...);
    if constexpr (Color)
      for (usize i = 0; i < 4; ++i) use(each.color[i]...);
    if constexpr (Normal)
      for (usize i = 0; i < 3; ++i) use(each.normal[i]...);
  }
};

}  // namespace hxr
