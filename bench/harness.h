// A benchmark times libhxr.so over plain memory against its limit: the least code that makes the same stores from the
// same input, compiled with the same flags.
//
//   HXR_BENCH(name) {
//     plain_memory_rig rig;
//     ...
//     compare(state, [&] { the pipeline's work }, [&] { the limit });
//   }
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

#include "device/registers.h"
#include "standin/host/gl.h"
#include "tests/support/plain_memory.h"

#define HXR_BENCH(name)                                                     \
  static void name(benchmark::State& state);                                \
  BENCHMARK(name)->Iterations(::hxr::bench::sample_count)->UseManualTime(); \
  static void name(benchmark::State& state)

namespace hxr::bench {

using test::plain_memory_rig;

inline constexpr int sample_count = 151;

// Times the two in turn, so that both meet the same machine, and reports the median time of one call of each.
void compare(benchmark::State& state, const std::function<void()>& pipeline, const std::function<void()>& limit);

// A store into a register, for a limit: no reservation and no seam. `offset` is in bytes.
template <class T>
void bare_store(u8* window, reg r, T value, usize offset = 0) {
  *reinterpret_cast<volatile T*>(window + byte_offset(r) + offset) = value;
}

}  // namespace hxr::bench
