// libhxr.so itself, with a sparse file for its device. Stores are forgotten as soon as the next one is made, and the
// FIFO is always empty. A program that links this answers the driver's ioctls itself.
#pragma once

#include <cstdio>
#include <optional>

#include "standin/host/context.h"

namespace hxr::test {

class plain_memory_rig {
 public:
  // A window, and a context that is current on it. Ends the program when that cannot be had.
  explicit plain_memory_rig(const standin::window_options& options = {});
  plain_memory_rig(const plain_memory_rig&) = delete;
  plain_memory_rig& operator=(const plain_memory_rig&) = delete;
  ~plain_memory_rig();

  // The last word stored into a register.
  u32 word(u32 index) const;

  // A store to fifo_status wipes the free count here, and the next reservation would wait for ever.
  void refill_fifo();

  std::optional<standin::host_device> host;
  std::optional<standin::host_window> window;
  std::optional<standin::host_context> context;
  standin::host_context* gl = nullptr;
  u8* base = nullptr;  // of the mapping

 private:
  std::FILE* file_;
};

}  // namespace hxr::test
