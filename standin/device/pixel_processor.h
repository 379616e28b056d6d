// The last stage: every fragment, from whichever unit, is tested and merged into the screen here.
#pragma once

#include "standin/device/board.h"
#include "standin/device/register_bank.h"
#include "standin/geometry/scan.h"

namespace hxr::standin {

// PPC decides which of these values count, and which give way to the constant registers.
struct fragment {
  s32 x = 0, y = 0;
  u32 color = 0;  // with the x channel in the top byte
  u32 depth_stencil = 0;
  u32 planes = ~0U;  // the bits of the colour that it can reach
};

// From components of 0 to 1 and a depth in the units of the depth plane.
fragment to_fragment(const scan_fragment& scanned);

// A colour of 1.0, in steps of a channel's byte.
inline constexpr f64 channel_full_scale = 255.5;

class pixel_processor {
 public:
  pixel_processor(board& device, register_bank& registers) : board_(device), regs_(registers) {}

  // Runs `work`, which may call `write`, with the screen locked; or not at all on a board that does not draw.
  template <class Work>
  void draw(Work work) {
    if (!board_.config.draw) return;
    const auto held = board_.pixels.lock();
    work();
  }

  // The fragment lies on the screen.
  void write(const fragment& incoming);

  // What fills and bitmaps draw with.
  fragment constant_fragment(s32 x, s32 y) const;

  // Shared by the rasterizer and the engine; a store to the pattern register starts it afresh.
  line_stipple& stipple() { return stipple_; }
  void restart_stipple();

 private:
  bool is_visible(s32 x, s32 y) const;
  bool is_in_clip(s32 x, s32 y) const;
  fragment with_sources(fragment incoming) const;
  u32 fogged(u32 color, u32 depth) const;
  bool passes_stencil_and_depth(const fragment& f);
  void write_color(const fragment& f);
  u32 blended(u32 source, u32 destination) const;

  board& board_;
  register_bank& regs_;
  line_stipple stipple_;
};

}  // namespace hxr::standin
