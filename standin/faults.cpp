#include "standin/faults.h"

#include <atomic>
#include <cstdio>

namespace hxr::standin {
namespace {

constexpr u64 most_reported = 200;  // one broken loop can make millions

std::atomic<u64> faults;

}  // namespace

void fault(std::string_view what) {
  if (++faults <= most_reported)
    std::fprintf(stderr, "stand-in fault: %.*s\n", static_cast<int>(what.size()), what.data());
}

u64 fault_count() { return faults; }

}  // namespace hxr::standin
