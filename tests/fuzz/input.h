// The bytes of one call, read as choices and numbers. They mean the same to every compiler and processor.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "hxr/types.h"

namespace hxr::fuzz {

// A run is a record that sets the scene and then a record for each call. All have one size, so that a change to one
// call leaves the others as they were.
inline constexpr usize record_bytes = 16;
using record = std::span<const u8, record_bytes>;

class input {
 public:
  // The last three bytes say how often a number is wild, and seed what a call needs beyond the others.
  explicit input(record bytes)
      : given_(bytes.first(record_bytes - 3)),
        wild_in_256_(std::array<u8, 8>{0, 0, 0, 0, 2, 8, 32, 128}[bytes[record_bytes - 3] % 8]),
        state_(bytes[record_bytes - 2] << 8 | bytes[record_bytes - 1]) {}

  u8 byte() { return next_ < given_.size() ? given_[next_++] : generated(); }
  u32 below(u32 limit) { return byte() % limit; }
  s32 between(s32 least, s32 most) { return least + static_cast<s32>(below(static_cast<u32>(most - least + 1))); }
  bool flag() { return below(2) != 0; }
  bool one_in(u32 n) { return below(n) == n - 1; }
  bool wild() { return generated() < wild_in_256_; }

  u32 word() {
    u32 bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | byte();
    return bits;
  }

  template <class T>
  T one_of(std::initializer_list<T> choices) {
    return choices.begin()[below(static_cast<u32>(choices.size()))];
  }

  template <class T, usize N>
  const T& one_of(const T (&choices)[N]) {
    return choices[below(N)];
  }

  // A wild one is any word at all.
  u32 enumerant(u32 first, u32 last) { return wild() ? word() : first + below(last - first + 1); }
  u32 enumerant(std::initializer_list<u32> names) { return wild() ? word() : one_of(names); }

  s32 integer(s32 least, s32 most) {
    using limits = std::numeric_limits<s32>;
    if (!wild()) return between(least, most);
    return one_of({limits::min(), limits::min() + 1, -65536, -2049, -1, 0, 255, 256, 2040, 2047, 2048, 4096, 65536,
                   1 << 30, limits::max() - 1, limits::max()});
  }

  // From -2 to 2, or tiny, huge or not finite. Nothing between, where a triangle would be a million tiles of texture.
  f32 coordinate() {
    using limits = std::numeric_limits<f32>;
    if (!wild()) return static_cast<f32>(between(-64, 64)) / 32;
    const f32 size = one_of({0.0F, limits::denorm_min(), limits::min(), 1e-20F, 0x1p-31F, 0x1p24F, 0x1p31F, 0x1p32F,
                             1e20F, limits::max(), limits::infinity(), limits::quiet_NaN()});
    return flag() ? -size : size;
  }

  f32 parameter() {
    return one_in(2) ? one_of({0.0F, 0.5F, 1.0F, 1.0F, 3.0F, 15.0F, 45.0F, 90.0F, 128.0F, 180.0F, 255.0F, 4096.0F})
                     : coordinate();
  }

  template <class T>
  T component() {
    using limits = std::numeric_limits<T>;
    if constexpr (std::is_floating_point_v<T>) {
      return wild() ? one_of({limits::max(), limits::lowest(), limits::denorm_min()}) : coordinate();
    } else {
      return wild() ? one_of({limits::min(), limits::max()}) : static_cast<T>(between(limits::is_signed ? -2 : 0, 3));
    }
  }

  // Exactly `count` of them on the heap, so that the address sanitizer sees a read of one more.
  template <class Make>
  auto several(usize count, Make make) {
    std::vector<decltype(make())> values(count);
    std::generate(values.begin(), values.end(), make);
    return values;
  }

  template <class T = f32>
  std::vector<T> components(usize count) {
    return several(count, [this] { return component<T>(); });
  }

  std::vector<f32> parameters(usize count) {
    return several(count, [this] { return parameter(); });
  }

  // Of vertices: as a rule a few.
  usize count() { return below(one_in(4) ? 80 : 9); }

 private:
  u8 generated() {
    state_ = state_ * 6364136223846793005 + 1442695040888963407;
    return static_cast<u8>((state_ ^ state_ >> 29) * 0xbf58476d1ce4e5b9 >> 56);
  }

  std::span<const u8> given_;
  usize next_ = 0;
  u8 wild_in_256_;
  u64 state_;
};

// Bytes that end where their allocation does, and start `misalignment` bytes into it.
class block {
 public:
  block() = default;
  block(usize size, usize misalignment) : storage_(misalignment + size), start_(misalignment) {}
  block(std::span<const u8> bytes, usize misalignment) : block(bytes.size(), misalignment) {
    std::copy(bytes.begin(), bytes.end(), data());
  }

  u8* data() { return storage_.data() + start_; }

 private:
  std::vector<u8> storage_;
  usize start_ = 0;
};

template <class T>
void append(std::vector<u8>& bytes, T value) {
  const auto native = std::bit_cast<std::array<u8, sizeof(T)>>(value);
  bytes.insert(bytes.end(), native.begin(), native.end());
}

// `in_order{f, a(), b()}` calls f(a(), b()). Only within braces does every compiler work the arguments out in order.
struct in_order {
  template <class Function, class... Arguments>
  in_order(Function function, Arguments... arguments) {
    function(arguments...);
  }
};

}  // namespace hxr::fuzz
