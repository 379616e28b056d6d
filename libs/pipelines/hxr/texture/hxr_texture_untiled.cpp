#include <cstring>

#include "state/threads.h"
#include "texture/formats.h"
#include "texture/loads.h"
#include "texture/tiles.h"
#include "texture/untiled.h"

namespace hxr {
namespace {

enum class tile_position {
  middle,  // a column of the image follows the tile: its neighbour's first, or the image's when that repeats
  right,   // the border colour follows it
  border,  // the image has a border, so that every block lies within it
};

// Where the texels of a block lie. Distances are in bytes.
struct untiled_block {
  tile_position position;
  const u8* src;
  isize col17;  // from a row's first texel to its last
  isize pitch;
  isize row17;  // from the tile's last row to the block's; 0 when that is all border colour
  u32 fill;
};

untiled_block locate_block(const tex_private& tex, u32 tile, isize texel_bytes) {
  const tex_level& base = tex.level_images[0];
  const u8* image = tex.tex_object->images[0].texels;
  const u32 x = tile % tex.tiles_across * tile_size;
  const u32 y = tile / tex.tiles_across * tile_size;
  const isize pitch = base.stored_width * texel_bytes;
  // A colour goes as the host has it, however the tiles would have narrowed it.
  const u32 fill = texel_bytes == sizeof(u32) ? tex.border_color : tex.fill_texel;
  untiled_block block{
      tile_position::middle, image + y * pitch + x * texel_bytes, tile_size * texel_bytes, pitch, pitch, fill};

  if (base.stored_width == base.width + 2 && base.stored_height == base.height + 2) {
    block.position = tile_position::border;
    block.src += pitch + texel_bytes;
    return block;
  }
  if (x + tile_size == base.width) {
    block.col17 = -(x * texel_bytes);
    if (tex.wrap_s != GL_REPEAT) block.position = tile_position::right;
  }
  if (y + tile_size == base.height) block.row17 = tex.wrap_t == GL_REPEAT ? -((base.height - 1) * pitch) : 0;
  return block;
}

template <usize TexelBytes, tile_position Position>
u8* write_block(u8* to, const untiled_block block) {
  const std::array fill = texel_bytes_of<TexelBytes>(block.fill);
  const auto put = [&](const u8* texels, usize count) {
    std::memcpy(to, texels, count * TexelBytes);
    to += count * TexelBytes;
  };
  const auto put_row = [&](const u8* row) {
    if constexpr (Position == tile_position::border) {
      put(row, tile_block_side);
    } else {
      put(row, tile_size);
      put(Position == tile_position::right ? fill.data() : row + block.col17, 1);
    }
  };

  for (u32 r = 0; r < tile_size; ++r) put_row(block.src + r * block.pitch);
  if (block.row17 != 0) {
    put_row(block.src + (tile_size - 1) * block.pitch + block.row17);
  } else {
    for (u32 c = 0; c < tile_block_side; ++c) put(fill.data(), 1);
  }
  return to;
}

// Writes a block's texels, row by row, and returns their end.
using block_writer = u8*(u8* to, const untiled_block& block);

template <usize TexelBytes>
void load_block(gl_context* gl, const tex_private& tex, u32 tile, const std::array<block_writer*, 3>& by_position) {
  alignas(bus::block_bytes) std::array<u8, divide_up(mipmap_level[0] * TexelBytes, burst_bytes) * burst_bytes> bursts;
  u8* end = bursts.data();
  {
    // Another thread may have replaced the image since the batch began. Its remaining tiles are then blank.
    const host_lock lock(&tex.tex_object->mutex);
    if (knows_base_image(tex)) {
      const untiled_block block = locate_block(tex, tile, TexelBytes);
      end = by_position[static_cast<usize>(block.position)](end, block);
    }
  }
  std::fill(end, bursts.data() + bursts.size(), u8{0});
  send_tile_texels(fifo_of(gl), bursts.data(), bursts.size());
}

#define HXR_UNTILED_WRITER(size, texel_bytes, position)                                              \
  [[gnu::noinline]] u8* write_texture_tree_##size##_##position(u8* to, const untiled_block& block) { \
    return write_block<texel_bytes, tile_position::position>(to, block);                             \
  }

#define HXR_UNTILED_SIZE(size, texel_bytes)                                                                           \
  HXR_UNTILED_WRITER(size, texel_bytes, middle)                                                                       \
  HXR_UNTILED_WRITER(size, texel_bytes, right)                                                                        \
  HXR_UNTILED_WRITER(size, texel_bytes, border)                                                                       \
  [[gnu::noinline]] void write_texture_tree_notiles_##size(gl_context* gl, const tex_private& tex, u32 tile) {        \
    load_block<texel_bytes>(                                                                                          \
        gl, tex, tile,                                                                                                \
        {write_texture_tree_##size##_middle, write_texture_tree_##size##_right, write_texture_tree_##size##_border}); \
  }

HXR_UNTILED_SIZE(8to8, 1)
HXR_UNTILED_SIZE(16to16, 2)
HXR_UNTILED_SIZE(32to32, 4)

}  // namespace

void write_texture_tree_notiles(gl_context* gl, const tex_private& tex, u32 tile) {
  if (tex.notile_burst_texels == burst_bytes) write_texture_tree_notiles_8to8(gl, tex, tile);
  if (tex.notile_burst_texels == burst_bytes / 2) write_texture_tree_notiles_16to16(gl, tex, tile);
  if (tex.notile_burst_texels == burst_bytes / 4) write_texture_tree_notiles_32to32(gl, tex, tile);
}

}  // namespace hxr
