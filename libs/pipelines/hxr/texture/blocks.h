// Which texels of a level make up one square block of a tile tree.
#pragma once

#include <cstring>

#include "texture/formats.h"

namespace hxr {

// One direction of a level's image.
struct texel_axis {
  static constexpr u32 fill = ~0U;  // no texel of the image, but the border colour

  u32 stored, size, border;
  u32 stretch;  // a texture smaller than a tile repeats each texel 2^stretch times
  u32 wrap;

  // The index of element `i` of a block that has `side` of them.
  u32 select(u32 tile, u32 side, u32 i) const {
    const u32 index = border + (size >= side ? tile * (side - 1) + i : i >> stretch);
    if (index < stored) [[likely]]
      return index;
    if (wrap == GL_CLAMP && border == 0) return fill;
    if (wrap == GL_CLAMP_TO_EDGE) return stored - 1;
    return (index + border) % std::max(stored, 1U);
  }
};

struct block_source {
  const u8* image;
  texel_axis across, down;
  u32 fill_texel;
};

// Writes Side x Side texels, row by row, and returns their end.
template <usize TexelBytes, u32 Side>
u8* gather_block(u8* to, const block_source source, u32 tile_x, u32 tile_y) {
  constexpr u32 last = Side - 1;
  const std::array fill = texel_bytes_of<TexelBytes>(source.fill_texel);

  const auto column = [&](u32 c) { return source.across.select(tile_x, Side, c); };
  const auto put = [&](const u8* row, u32 x) {
    std::memcpy(to, x == texel_axis::fill ? fill.data() : row + x * TexelBytes, TexelBytes);
    to += TexelBytes;
  };

  // No column lies more than one to the right of the one before, so the ends of a run tell whether it is unbroken.
  const u32 first_x = column(0);
  const u32 last_x = column(last);
  const bool unbroken = first_x != texel_axis::fill && column(last - 1) == first_x + last - 1;
  const usize pitch = source.across.stored * TexelBytes;

  for (u32 r = 0; r < Side; ++r) {
    const u32 y = source.down.stored == 1 ? 0 : source.down.select(tile_y, Side, r);
    if (y == texel_axis::fill) [[unlikely]] {
      for (u32 c = 0; c < Side; ++c) put(nullptr, texel_axis::fill);
      continue;
    }
    const u8* row = source.image + y * pitch;
    if (unbroken) [[likely]] {
      std::memcpy(to, row + first_x * TexelBytes, last * TexelBytes);
      to += last * TexelBytes;
    } else {
      for (u32 c = 0; c < last; ++c) put(row, column(c));
    }
    put(row, last_x);
  }
  return to;
}

}  // namespace hxr
