/*
 * Draws rectangles and one-row bitmaps as registers are stored. Storing a width or a word of
 * bitmap data starts the work from what the register bank then holds, so position, height and
 * phase must be stored first. Fast fills depend on tile sizes that earlier set-up groups left
 * behind, and a bitmap's position carries over from one data word to the next.
 */
#include "standin/device/fill_unit.h"

#include <algorithm>

#include "standin/faults.h"

namespace hxr::standin {

void fill_unit::register_stored(reg r) {
  const u32 word = regs_[r];
  const u32 operation = regs_[reg::draw_op];
  if (r == reg::fill_width && operation == draw_op::block_fill) {
    fill(regs_[reg::fill_block_x], regs_[reg::fill_block_y], word, regs_[reg::fill_height]);
  } else if ((r == reg::fill_width || r == reg::fill_last_width) && operation == draw_op::fast_fill) {
    end_fast_group(word);
  } else if (r == reg::fill_width) {
    fault("a fill under a draw_op that does not fill");
  } else if (r == low_twin(reg::bitmap_origin)) {
    bitmap_x_ = static_cast<s16>(word);
    bitmap_y_ = static_cast<s16>(word >> 16);
  } else if (r == reg::bitmap_data) {
    draw_bitmap_word();
  }
}

void fill_unit::end_fast_group(u32 width) {
  const u32 x = regs_[reg::fill_x];
  const u32 y = regs_[reg::fill_y];
  const u32 height = regs_[reg::fill_height];
  // Both sides are kept at one or more because they serve as divisors below. Width 64 and height 8
  // make a tile of 16 columns and 8 rows.
  const tile set_up{std::max(height, 1U), std::max(width / 4, 1U)};  // its width counts four to a column
  switch (regs_[reg::fill_phase]) {
    case fill_phase::block_set_up:
      block_ = set_up;
      break;
    case fill_phase::page_set_up:
      page_ = set_up;
      break;
    case fill_phase::fast_rectangle:
      // The size counts from the edge of the tile that holds the corner, so the part before the
      // corner comes off: with 16 columns, x 21 and width 37, 37 - 5 = 32 columns are filled.
      fill(x, y, width - x % block_.columns, height - y % block_.rows);
      break;
    case fill_phase::page_rectangle:
      if (x % page_.columns != 0 || width % page_.columns != 0 || y % page_.rows != 0 || height % page_.rows != 0)
        fault("a page fill of less than whole pages");
      fill(x, y, width, height);
      break;
    default:
      fault("a fast fill in an unknown phase");
  }
}

void fill_unit::fill(u32 x, u32 y, u32 width, u32 height) {
  // The sums are made in 64 bits, so a huge width cannot wrap round and pass.
  if (u64{x} + width > screen_size || u64{y} + height > screen_size) return fault("a fill reaches outside the screen");
  pixels_.draw([&] {
    for (u32 row = y; row < y + height; ++row) {
      for (u32 column = x; column < x + width; ++column)
        pixels_.write(pixels_.constant_fragment(static_cast<s32>(column), static_cast<s32>(row)));
    }
  });
}

void fill_unit::draw_bitmap_word() {
  // Clamping to 33 keeps a large register value from turning negative as s32, and still marks it
  // as too many.
  const auto count = static_cast<s32>(std::min(regs_[reg::bitmap_count], 33U));
  if (count > 32) {
    fault("a bitmap word of more than 32 pixels");
  } else if (count > 0 && !(contains(whole_screen, bitmap_x_, bitmap_y_) && bitmap_x_ + count <= screen_size)) {
    fault("a bitmap reaches outside the screen");
  } else {
    pixels_.draw([&] {
      for (s32 i = 0; i < count; ++i) {
        // Bit 31 is the leftmost pixel; a clear bit leaves its pixel alone.
        if ((regs_[reg::bitmap_data] >> (31 - i) & 1) != 0)
          pixels_.write(pixels_.constant_fragment(bitmap_x_ + i, bitmap_y_));
      }
    });
  }
  // The low half moves x and the high half y, both signed, even when the word drew nothing.
  const u32 step = regs_[reg::bitmap_step];
  bitmap_x_ = static_cast<s16>(bitmap_x_ + static_cast<s16>(step));
  bitmap_y_ = static_cast<s16>(bitmap_y_ + static_cast<s16>(step >> 16));
}

}  // namespace hxr::standin
