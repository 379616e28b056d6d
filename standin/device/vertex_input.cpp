/*
 * Turns writes to the geometry engine into a current vertex and hands that vertex on when a write
 * completes it. Two routes meet in set_field: store works out bank and field from a port address,
 * while stream takes them from the format lanes in the fco registers and gathers raw bytes until
 * an element is full. A vertex goes to emit_ when z is written through the launch view, or when a
 * lane carries the emit flag. The current vertex is kept afterwards, so fields not written again
 * carry over into the next one. A partly streamed element, and the place in the format, last from
 * one stream call to the next until restart_stream.
 */
#include "standin/device/vertex_input.h"

#include <algorithm>
#include <limits>

#include "device/bytes.h"
#include "standin/faults.h"

namespace hxr::standin {
namespace {

constexpr u32 bank_fields = 16;
constexpr u32 doubles_start = static_cast<u32>(vertex_bank::doubles);
// A double fills two words, so its sixteen fields take 32 words past doubles_start.
constexpr u32 view_words = doubles_start + 2 * bank_fields;

template <class T>
f32 fraction(std::span<const u8> bytes) {
  // The largest value of the type becomes 1: a u8 of 255 gives 1, and an s8 of -128 gives about
  // -1.008, since nothing is clamped here.
  return static_cast<f32>(load_native<T>(bytes.data()) / static_cast<f64>(std::numeric_limits<T>::max()));
}

bool takes_width(vertex_bank bank, usize bytes) {
  switch (bank) {
    case vertex_bank::floats:
      return bytes == sizeof(f32);
    case vertex_bank::doubles:
      return bytes == sizeof(f64);
    case vertex_bank::signed_integers:
    case vertex_bank::unsigned_integers:
      return bytes <= sizeof(u32);
  }
  return false;
}

f32 value_of(vertex_bank bank, std::span<const u8> bytes) {
  if (bank == vertex_bank::floats) return load_native<f32>(bytes.data());
  if (bank == vertex_bank::doubles) return static_cast<f32>(load_native<f64>(bytes.data()));
  const bool is_signed = bank == vertex_bank::signed_integers;
  if (bytes.size() == 1) return is_signed ? fraction<s8>(bytes) : fraction<u8>(bytes);
  if (bytes.size() == 2) return is_signed ? fraction<s16>(bytes) : fraction<u16>(bytes);
  // A colour index travels in the top byte of an unsigned word and must come out whole, so only that byte counts.
  return is_signed ? fraction<s32>(bytes) : static_cast<f32>(load_native<u32>(bytes.data()) >> 24) / 255;
}

vertex_bank bank_of_lane(u32 lane) {
  const u32 type = lane & fco::type_mask;
  if (type == fco::double_float) return vertex_bank::doubles;
  return type == fco::unsigned_word ? vertex_bank::unsigned_integers : vertex_bank::floats;
}

}  // namespace

bool vertex_input::is_port(reg r) {
  return words_past(reg::vertex_block, r) < view_words || words_past(reg::launch_view, r) < view_words;
}

void vertex_input::store(reg port, std::span<const u8> bytes) {
  const bool launches = words_past(reg::launch_view, port) < view_words;
  const u32 word = words_past(launches ? reg::launch_view : reg::vertex_block, port);
  const bool is_double = word >= doubles_start;
  // Both words of a double name the same field: doubles_start + 5 gives field 2, as doubles_start
  // + 4 does.
  const auto bank = static_cast<vertex_bank>(is_double ? doubles_start : word - word % bank_fields);
  const auto field = static_cast<vertex_field>(is_double ? (word - doubles_start) / 2 : word % bank_fields);
  if (!takes_width(bank, bytes.size())) return fault("a store of the wrong width for its vertex bank");

  set_field(field, bank, bytes);
  if (launches && field == vertex_field::z) emit_(current_);
}

void vertex_input::stream(std::span<const u8> bytes) {
  while (!bytes.empty()) {
    // Lanes are read from the top byte of a register down, four to a register: lane 5 is in the
    // second one, shifted right by 16.
    const u32 lane = regs_[reg::fco + lane_ / 4] >> (24 - lane_ % 4 * 8) & 0xff;
    if ((lane & fco::texels) != 0) return fault("vertices streamed under the format of texels");
    const vertex_bank bank = bank_of_lane(lane);
    // An element whole at a time; one begun under another format is taken as it stands.
    const usize width = bank == vertex_bank::doubles ? sizeof(f64) : sizeof(u32);
    // The inner min keeps the unsigned subtraction from wrapping. With six bytes of a double held
    // and a four-byte lane now in force, wanted is 0 and the element is taken at once.
    const usize wanted = std::min(width - std::min(width, element_bytes_), bytes.size());
    std::copy_n(bytes.begin(), wanted, element_.begin() + static_cast<isize>(element_bytes_));
    element_bytes_ += wanted;
    bytes = bytes.subspan(wanted);
    if (element_bytes_ < width) continue;

    const auto field = static_cast<vertex_field>(lane & fco::field_mask);
    set_field(field, bank, std::span(element_).first(element_bytes_));
    streams_index_ |= field == vertex_field::index;
    element_bytes_ = 0;
    const bool last = (lane & fco::emit) != 0;
    lane_ = last ? 0 : (lane_ + 1) % fco::lanes;
    if (last) emit_(current_);
  }
}

void vertex_input::restart_stream() {
  lane_ = 0;
  streams_index_ = false;
  element_bytes_ = 0;
}

void vertex_input::set_field(vertex_field field, vertex_bank bank, std::span<const u8> bytes) {
  const auto set_within = [&](vertex_field first, std::span<f32> group) {
    // A field below `first` wraps to a huge index, so the one size test rejects fields on both
    // sides of the group.
    const u32 index = static_cast<u32>(field) - static_cast<u32>(first);
    if (index < group.size()) group[index] = value_of(bank, bytes);
    return index < group.size();
  };
  if (field == vertex_field::header && bytes.size() == sizeof(u32)) {
    current_.header = load_native<u32>(bytes.data());
  } else if (!set_within(vertex_field::x, current_.position) && !set_within(vertex_field::red, current_.color) &&
             !set_within(vertex_field::nx, current_.normal) && !set_within(vertex_field::s, current_.texture)) {
    fault("a value for a vertex field that does not exist");
  }
}

}  // namespace hxr::standin
