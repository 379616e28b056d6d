// What libFuzzer calls. Its mutations know that a run is made of records.
#include <cstdio>
#include <cstdlib>
#include <random>

#include "tests/fuzz/hostile_host.h"

namespace {

using namespace hxr;
using fuzz::record_bytes;

// Where a record starts, or the whole records end.
usize any_boundary(usize size, std::mt19937& random) { return random() % (size / record_bytes + 1) * record_bytes; }

// The caller makes sure that there is room for one more record. The ranges overlap, so the copy
// runs from the back: with 48 bytes and `at` 16, bytes 16 to 47 move to 32 to 63.
usize insert_record(u8* data, usize size, usize at, std::mt19937& random) {
  std::copy_backward(data + at, data + size, data + size + record_bytes);
  std::generate_n(data + at, record_bytes, [&] { return static_cast<u8>(random()); });
  return size + record_bytes;
}

usize mutate_once(u8* data, usize size, usize limit, std::mt19937& random) {
  const usize at = any_boundary(size, random);
  const auto choice = random() % 8;
  // At the end there is no record to remove or change, so an insertion is all that is left. The
  // clamp keeps it behind the first record, except in an empty input, where it goes to 0.
  if (choice < 3 || at == size) {
    // A new call leaves the scene alone.
    return size + record_bytes <= limit ? insert_record(data, size, std::min(std::max(at, record_bytes), size), random)
                                        : size;
  }
  // The first record is never removed. A choice of 3 that meets it changes one of its bytes
  // instead.
  if (choice == 3 && at != 0)
    return static_cast<usize>(std::copy(data + at + record_bytes, data + size, data + at) - data);
  data[at + random() % record_bytes] = static_cast<u8>(random());
  return size;
}

}  // namespace

extern "C" usize LLVMFuzzerCustomMutator(u8* data, usize size, usize limit, unsigned seed) {
  std::mt19937 random(seed);
  // Drops an incomplete last record: 37 bytes become 32.
  size = std::min(size, limit) / record_bytes * record_bytes;
  for (auto left = 1 + random() % 4; left > 0; --left) size = mutate_once(data, size, limit, random);
  // libFuzzer does not accept an empty result from a mutator.
  return std::max<usize>(size, 1);
}

// The beginning of one run, and the last calls of another.
extern "C" usize LLVMFuzzerCustomCrossOver(const u8* first, usize first_size, const u8* second, usize second_size,
                                           u8* out, usize limit, unsigned seed) {
  std::mt19937 random(seed);
  const usize head = any_boundary(std::min(first_size, limit), random);
  const usize tail = any_boundary(std::min(second_size, limit - head), random);
  // The inner copy returns where the head ends, and the tail goes there.
  std::copy_n(second + second_size - tail, tail, std::copy_n(first, head, out));
  return head + tail;
}

// The abort is what tells libFuzzer of a failure. It does not flush stdout, hence the flush before
// it.
extern "C" int LLVMFuzzerTestOneInput(const u8* data, usize size) {
  const std::string complaint = fuzz::run({data, size});
  if (complaint.empty()) return 0;
  std::printf("hostile input: %s\n", complaint.c_str());
  std::fflush(stdout);
  std::abort();
}
