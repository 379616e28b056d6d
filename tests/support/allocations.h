// Watches the pipeline's one source of memory, and makes it fail.
#pragma once

#include "hxr/types.h"

namespace hxr::test {

// Since the program began.
s64 allocations_tried();
s64 blocks_in_use();

// While it lives, `granted` more allocations succeed and the `refused` after them fail.
class failing_memory {
 public:
  static constexpr s64 all = s64{1} << 40;

  explicit failing_memory(s64 granted = 0, s64 refused = all);
  failing_memory(const failing_memory&) = delete;
  failing_memory& operator=(const failing_memory&) = delete;
  ~failing_memory();

  bool has_failed() const;

 private:
  s64 first_refused_;
};

}  // namespace hxr::test
