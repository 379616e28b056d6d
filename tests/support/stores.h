// Comparing what the device received with literal words:
//
//   EXPECT_EQ(take_stores(device), (stores{reserve(2), {0x100054c, 0x15756}, {0x1000401, 1.5F}}));
//   EXPECT_EQ(take_packets(device), (packets{{113, {1}}, {109, words(2.0F)}}));
#pragma once

#include <bit>
#include <concepts>
#include <iosfwd>
#include <utility>
#include <vector>

#include "device/bytes.h"
#include "standin/device/mapping.h"

namespace hxr::test {

// A number as it lies in a register: a float gives its bits.
template <class T>
constexpr u32 word_of(T value) {
  static_assert(!std::same_as<T, f64>, "a register holds a single-precision number");
  if constexpr (std::same_as<T, f32>) {
    return std::bit_cast<u32>(value);
  } else {
    return static_cast<u32>(value);
  }
}

template <class... T>
std::vector<u32> words(T... values) {
  return {word_of(values)...};
}

// In braces, a 32-bit store: {register word, value}. The functions below make the other kinds.
struct bus_event : standin::bus_access {
  bus_event(const bus_access& seen) : bus_access(seen) {}
  template <class Register, class T>
  bus_event(Register r, T stored) : bus_access{kind::store, word_of(r), 0, sizeof(u32), word_of(stored)} {}
};

using stores = std::vector<bus_event>;
using packets = std::vector<standin::packet>;

bus_event reserve(s32 entries);
// Two words in memory order, as one 64-bit store.
template <class A, class B>
bus_event pair(u32 word, A first, B second) {
  const u64 value = std::bit_cast<u64>(std::array{word_of(first), word_of(second)});
  return standin::bus_access{bus_event::kind::store, word, 0, sizeof value, value};
}
// A store as wide as its value: sized(0x1000414, s16{-3}), sized(0x1000442, 0.5).
template <class T>
bus_event sized(u32 word, T value, u32 offset = 0) {
  using bits =
      std::conditional_t<sizeof(T) == 1, u8,
                         std::conditional_t<sizeof(T) == 2, u16, std::conditional_t<sizeof(T) == 4, u32, u64>>>;
  return standin::bus_access{bus_event::kind::store, word, offset, sizeof(T), std::bit_cast<bits>(value)};
}
// 64 bytes to the block view of the stream port; take_stream_bytes has their contents.
bus_event block();
// A 32-bit load of a register or of the read-back area.
bus_event load(u32 word);
// A packet in its own reservation, as it goes over the bus.
stores packet_stores(u32 id, const std::vector<u32>& data);

stores operator+(stores first, const stores& second);

// Each of these three gives what came since the last, and forgets all accesses.
stores take_writes(standin::mapping& device);    // register stores
stores take_stores(standin::mapping& device);    // and reservations
stores take_accesses(standin::mapping& device);  // and loads, and frame-buffer rows

// The values stored to one address, in order.
std::vector<u32> values_at(const stores& all, u32 word);

inline packets take_packets(standin::mapping& device) { return std::exchange(device.seen().packets, {}); }
inline std::vector<u8> take_stream_bytes(standin::mapping& device) {
  return std::exchange(device.seen().stream_bytes, {});
}
// The same bytes as native words.
std::vector<u32> take_stream_words(standin::mapping& device);
inline std::vector<u8> take_cg_bytes(standin::mapping& device) { return std::exchange(device.seen().cg_bytes, {}); }
inline auto take_vertices(standin::mapping& device) { return std::exchange(device.seen().vertices, {}); }
inline auto take_primitives(standin::mapping& device) { return std::exchange(device.seen().primitives, {}); }
inline auto take_raster_primitives(standin::mapping& device) {
  return std::exchange(device.seen().raster_primitives, {});
}

std::vector<u32> ids_of(const packets& all);

inline void forget(standin::mapping& device) { device.seen() = {}; }

std::ostream& operator<<(std::ostream& out, const bus_event& one);
// One access a line, so that a failure shows the lines that differ.
void PrintTo(const stores& all, std::ostream* out);

}  // namespace hxr::test

namespace hxr::standin {

std::ostream& operator<<(std::ostream& out, const packet& one);
std::ostream& operator<<(std::ostream& out, const engine_vertex& one);
std::ostream& operator<<(std::ostream& out, const engine_primitive& one);
std::ostream& operator<<(std::ostream& out, const raster_vertex& one);
std::ostream& operator<<(std::ostream& out, const raster_primitive& one);

}  // namespace hxr::standin
