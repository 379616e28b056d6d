/*
 * Numbers the allocations as they come and counts the live blocks, and refuses those whose number
 * lies in the range that a `failing_memory` object sets.
 */
#include "tests/support/allocations.h"

#include <atomic>

namespace hxr::test {
namespace {

std::atomic<s64> tried, in_use, refuse_from, refuse_until;

}  // namespace

// The linker's names for a wrapped function and its wrapper.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" void* __real_hxr_allocate(usize bytes);
extern "C" void __real_hxr_release(void* block);

extern "C" void* __wrap_hxr_allocate(usize bytes) {
  const s64 number = tried++;
  if (number >= refuse_from && number < refuse_until) return nullptr;
  void* block = __real_hxr_allocate(bytes);
  if (block != nullptr) ++in_use;
  return block;
}

extern "C" void __wrap_hxr_release(void* block) {
  if (block != nullptr) --in_use;
  __real_hxr_release(block);
}
// NOLINTEND(bugprone-reserved-identifier)

s64 allocations_tried() { return tried; }
s64 blocks_in_use() { return in_use; }

// With 10 tried so far, `granted` 2 and `refused` 1, numbers 10 and 11 succeed, 12 fails and 13
// succeeds again; a refused attempt counts as tried.
failing_memory::failing_memory(s64 granted, s64 refused) : first_refused_(tried + granted) {
  refuse_from = first_refused_;
  refuse_until = first_refused_ + refused;
}

failing_memory::~failing_memory() { refuse_until = 0; }

bool failing_memory::has_failed() const { return tried > first_refused_; }

}  // namespace hxr::test
