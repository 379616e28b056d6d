/*
 * Turns the simulated device's record of bus accesses into lists that tests compare with literals,
 * and prints them. The take functions move a record out of the mapping, so one call uses it up.
 * reserve(), block(), load() and packet_stores() build the expected side from the same bus_access
 * fields, and a comparison relies on both sides filling them alike. The stream operators stand in
 * the namespaces of the types they print, where argument-dependent lookup finds them.
 */
#include "tests/support/stores.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace hxr::test {
namespace {

using kind = bus_event::kind;
using standin::bus_access;

std::string hex(u64 value) {
  // Room for "0x", 16 digits and the terminator, 19 characters at the most.
  std::array<char, 20> text{};
  std::snprintf(text.data(), text.size(), "0x%llx", static_cast<unsigned long long>(value));
  return text.data();
}

template <class Keep>
stores take(standin::mapping& device, Keep keep) {
  stores kept;
  for (const bus_access& one : std::exchange(device.seen().accesses, {})) {
    if (keep(one.what)) kept.emplace_back(one);
  }
  return kept;
}

}  // namespace

bus_event reserve(s32 entries) { return bus_access{kind::reservation, 0, 0, 0, static_cast<u64>(entries)}; }
bus_event block() { return bus_access{kind::store, word_of(reg::stream_block), 0, 64, 0}; }
bus_event load(u32 word) { return bus_access{kind::load, word, 0, sizeof(u32), 0}; }

stores packet_stores(u32 id, const std::vector<u32>& data) {
  // One entry for the id and one for each data word: id 113 with data {1} gives reserve(2),
  // {0x1000460, 113}, {0x1000472, 1}. Only the last data word goes to 0x1000472; without data,
  // nothing does.
  stores all{reserve(static_cast<s32>(data.size()) + 1), {0x1000460, id}};
  for (usize i = 0; i < data.size(); ++i) all.emplace_back(i + 1 < data.size() ? 0x1000460 : 0x1000472, data[i]);
  return all;
}

stores operator+(stores first, const stores& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

stores take_writes(standin::mapping& device) {
  return take(device, [](kind what) { return what == kind::store; });
}

stores take_stores(standin::mapping& device) {
  return take(device, [](kind what) { return what == kind::store || what == kind::reservation; });
}

stores take_accesses(standin::mapping& device) {
  return take(device, [](kind) { return true; });
}

std::vector<u32> values_at(const stores& all, u32 word) {
  std::vector<u32> values;
  for (const bus_event& one : all) {
    // A 64-bit store counts once, under its first word, and gives the low half of its value.
    if (one.what == kind::store && one.word == word) values.push_back(static_cast<u32>(one.value));
  }
  return values;
}

std::vector<u32> take_stream_words(standin::mapping& device) {
  const std::vector<u8> bytes = take_stream_bytes(device);
  EXPECT_EQ(bytes.size() % sizeof(u32), 0U) << "the stream ends inside a word";
  std::vector<u32> all;
  // A partial word at the end has failed the test above; it is not loaded, which would read past
  // `bytes`.
  for (usize at = 0; at + sizeof(u32) <= bytes.size(); at += sizeof(u32)) all.push_back(load_native<u32>(&bytes[at]));
  return all;
}

std::vector<u32> ids_of(const packets& all) {
  std::vector<u32> ids;
  for (const standin::packet& one : all) ids.push_back(one.id);
  return ids;
}

std::ostream& operator<<(std::ostream& out, const bus_event& one) {
  switch (one.what) {
    case kind::reservation:
      return out << "reserve(" << one.value << ")";
    case kind::load:
      return out << "load(" << hex(one.word) << ")";
    case kind::row_load:
    case kind::row_store:
      // Multiplied as 64 bits, so that the byte address of a high word does not wrap.
      return out << one.width << (one.what == kind::row_load ? " bytes from " : " bytes to ")
                 << hex(u64{one.word} * sizeof(u32) + one.offset);
    case kind::store:
      break;
  }
  // Width tells the stores apart: 4 bytes, 8 bytes, and more than 8 for a block, which leaves 1
  // and 2 bytes for the last line.
  if (one.width == sizeof(u32)) return out << "{" << hex(one.word) << ", " << hex(one.value) << "}";
  if (one.width == sizeof(u64)) {
    // The reverse of pair(): the halves come out in memory order.
    const auto halves = std::bit_cast<std::array<u32, 2>>(one.value);
    return out << "pair(" << hex(one.word) << ", " << hex(halves[0]) << ", " << hex(halves[1]) << ")";
  }
  if (one.width > sizeof(u64)) return out << "block()";
  return out << "sized(" << hex(one.word) << ", u" << 8 * one.width << "{" << hex(one.value) << "}, " << one.offset
             << ")";
}

// GoogleTest compares two values line by line where it finds an escaped newline.
void PrintTo(const stores& all, std::ostream* out) {
  for (const bus_event& one : all) *out << one << " \\n";
  *out << all.size() << " in all";
}

}  // namespace hxr::test

namespace hxr::standin {

using testing::PrintToString;

std::ostream& operator<<(std::ostream& out, const packet& one) {
  out << "packet " << one.id << ":";
  for (const u32 word : one.words) out << " " << test::hex(word);
  return out;
}

std::ostream& operator<<(std::ostream& out, const engine_vertex& one) {
  return out << "header " << test::hex(one.header) << " at " << PrintToString(one.position) << " normal "
             << PrintToString(one.normal) << " colour " << PrintToString(one.color) << " texture "
             << PrintToString(one.texture) << " \\n";
}

std::ostream& operator<<(std::ostream& out, const engine_primitive& one) {
  return out << PrintToString(one.vertices) << " provoking " << one.provoking << " hidden " << one.hidden_edges;
}

std::ostream& operator<<(std::ostream& out, const raster_vertex& one) {
  // x and y have 16 fraction bits, so 98304 prints as 1.5.
  return out << "(" << one.x / 65536.0 << ", " << one.y / 65536.0 << ", " << test::hex(one.z) << ") colour "
             << PrintToString(one.color);
}

std::ostream& operator<<(std::ostream& out, const raster_primitive& one) {
  return out << PrintToString(one.vertices) << " constant " << test::hex(one.constant_color) << " \\n";
}

}  // namespace hxr::standin
