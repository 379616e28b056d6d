// The texture unit of one mapping: one tile tree, the colour table, filtering and the texture functions.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "device/registers.h"
#include "standin/geometry/scan.h"

namespace hxr::standin {

class texture_unit {
 public:
  texture_unit();

  // Every store to a plain register, by its low twin. Of a register written by fields, the merged value.
  void register_stored(reg r, u32 value);

  // While load_mode is load_mode::texels: each word stored to a port of the engine (ge_data, ge_data_end,
  // ge_data_last or a vertex field), and the bytes of the stream port in memory order.
  void load_word(u32 word);
  void load_bytes(std::span<const u8> bytes);

  // The colour of a fragment of a primitive in the textured style. Components run from 0 to 1, and s and t are as the
  // vertices gave them.
  vec4 shade(vec4 color, const texture_point& at) const;

  // A texel of one block of the tree, before the colour table. Beyond a block's edges lie those edges again.
  vec4 texel(u32 level, s32 x, s32 y) const;
  const std::array<u32, 256>& color_table() const { return table_; }

 private:
  bool loads_table() const;
  void begin_load();
  void end_load();
  u32 last_level() const;
  vec4 sample(u32 level, f64 x, f64 y, bool bilinear) const;
  vec4 filter(const texture_point& at) const;
  vec4 look_up(vec4 color) const;

  bool on_ = false;
  bool loading_ = false;
  u32 control_ = 0;
  u32 env_color_ = 0;
  u32 load_format_ = 0;
  u32 levels_below_ = 0;
  usize load_address_ = 0;

  u32 tree_format_ = 0;
  std::vector<u8> tree_;
  std::array<u32, 256> table_;
};

}  // namespace hxr::standin
