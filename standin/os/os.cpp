#include "hxr/os.h"

#include <atomic>
#include <cfenv>

namespace hxr {

// Threads are numbered from 1 in the order in which they first ask.
u32 thr_self() {
  static std::atomic<u32> threads;
  thread_local const u32 self = ++threads;
  return self;
}

u32 fpsetmask(u32 mask) {
  const int before = fegetexcept();
  const int wanted = static_cast<int>(mask) & FE_ALL_EXCEPT;
  if (wanted != before) {
    // A flag raised while its trap was off must not go off now.
    std::feclearexcept(wanted);
    fedisableexcept(FE_ALL_EXCEPT & ~wanted);
    feenableexcept(wanted);
  }
  return static_cast<u32>(before);
}

}  // namespace hxr
