// Rectangles and bitmaps in the constant colour and depth.
#pragma once

#include "standin/device/pixel_processor.h"

namespace hxr::standin {

class fill_unit {
 public:
  fill_unit(const register_bank& registers, pixel_processor& pixels) : regs_(registers), pixels_(pixels) {}

  void register_stored(reg r);

 private:
  struct tile {
    u32 rows = 1, columns = 1;
  };

  void end_fast_group(u32 width);
  void fill(u32 x, u32 y, u32 width, u32 height);
  void draw_bitmap_word();

  const register_bank& regs_;
  pixel_processor& pixels_;
  tile block_, page_;  // as last set up
  s16 bitmap_x_ = 0, bitmap_y_ = 0;
};

}  // namespace hxr::standin
