// Reading and writing memory of any alignment, natively or in the big-endian order of the byte-defined formats.
#pragma once

#include <bit>
#include <concepts>
#include <cstring>

#include "hxr/types.h"

namespace hxr {

template <class T>
T load_native(const void* from) {
  T value;
  std::memcpy(&value, from, sizeof value);
  return value;
}

template <class T>
void store_native(void* to, const T& value) {
  std::memcpy(to, &value, sizeof value);
}

constexpr u8 reverse_bytes(u8 value) { return value; }
constexpr u16 reverse_bytes(u16 value) { return __builtin_bswap16(value); }
constexpr u32 reverse_bytes(u32 value) { return __builtin_bswap32(value); }
constexpr u64 reverse_bytes(u64 value) { return __builtin_bswap64(value); }

// Between a number and the native value whose bytes spell it most significant first; the same both ways.
template <std::unsigned_integral T>
constexpr T big_endian(T value) {
  return std::endian::native == std::endian::big ? value : reverse_bytes(value);
}

template <std::unsigned_integral T>
T load_big_endian(const void* from) {
  return big_endian(load_native<T>(from));
}

template <std::unsigned_integral T>
void store_big_endian(void* to, T value) {
  store_native(to, big_endian(value));
}

inline bool is_aligned(const void* address, usize bytes) { return std::bit_cast<std::uintptr_t>(address) % bytes == 0; }

}  // namespace hxr
