// The rasterizer's own vertex registers, which take vertices in device coordinates.
#pragma once

#include "standin/device/pixel_processor.h"
#include "standin/device/trace.h"

namespace hxr::standin {

class rasterizer {
 public:
  rasterizer(board& device, const register_bank& registers, pixel_processor& pixels, trace& seen)
      : board_(device), regs_(registers), pixels_(pixels), seen_(seen) {}

  void register_stored(reg r);

 private:
  void take_vertex(u32 pair);
  void draw(std::span<const raster_vertex> vertices);

  board& board_;
  const register_bank& regs_;
  pixel_processor& pixels_;
  trace& seen_;
  std::vector<raster_vertex> held_;  // the oldest first
};

}  // namespace hxr::standin
