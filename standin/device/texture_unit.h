// The texture unit of one mapping: one tile tree, the colour table, filtering and the texture functions.
#pragma once

#include <span>

#include "device/registers.h"
#include "standin/geometry/scan.h"

namespace hxr::standin {

class texture_unit {
 public:
  // Every store to a plain register, by its low twin. Of a register written by fields, the merged value.
  void register_stored(reg r, u32 value);
  // Every complete packet.
  void packet_received(geparam_id id, std::span<const u32> words);

  // While load_mode is load_mode::texels: each word stored to a port of the engine (ge_data, ge_data_end,
  // ge_data_last or a vertex field, by its low twin), and the bytes of the stream port in memory order.
  void load_word(reg port, u32 word);
  void load_bytes(std::span<const u8> bytes);

  // The colour of a fragment of a primitive in the textured style. Components run from 0 to 1, and s and t are as the
  // vertices gave them.
  vec4 shade(vec4 color, const texture_point& at) const;
};

}  // namespace hxr::standin
