// Floating-point traps are off while the pipeline draws: an infinite or undefined intermediate is an ordinary outcome.
#pragma once

#include "hxr/os.h"
#include "state/flags.h"

namespace hxr {

// The brackets that keep traps off. They overlap, and a begin can run several times before its one end.
enum class fp_bracket : u32 { primitive = 1, raster = 2, display_list = 4, all = 7 };

// The first bracket to open saves the application's mask and the last to close restores it.
class fp_traps {
 public:
  void suspend(fp_bracket bracket) {
    if (!open_.any()) fp_mask_ = fpsetmask(0);
    open_ |= bracket;
  }

  void resume(fp_bracket bracket) {
    if (!open_.has(bracket)) return;
    open_.clear(bracket);
    if (!open_.any() && fp_mask_ != 0) fpsetmask(fp_mask_);
  }

 private:
  u32 fp_mask_ = 0;
  flags<fp_bracket> open_;
};

}  // namespace hxr
