// The `cbuf`: a packet that loads one parameter slot of the geometry engine.
#pragma once

#include "device/fifo.h"

namespace hxr {

// Sends the id and `words` 32-bit words, at least one, as they lie in memory. The last word's port ends the packet.
inline void send_packet(fifo queue, geparam_id id, u32 words, const void* data) {
  const auto* word = static_cast<const u8*>(data);
  reservation out = queue.reserve(static_cast<s32>(words) + 1);
  out.store(reg::ge_data, static_cast<u32>(id));
  for (; words > 1; --words, word += sizeof(u32)) out.store(reg::ge_data, load_native<u32>(word));
  out.store(reg::ge_data_last, load_native<u32>(word));
}

}  // namespace hxr
