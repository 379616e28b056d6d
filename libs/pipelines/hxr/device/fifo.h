// The device's command FIFO. Every register store goes into it, so every writer first reserves room for its stores.
#pragma once

#include <array>
#include <span>
#include <type_traits>

#include "device/bus.h"
#include "device/fields.h"

namespace hxr {

// Room in the FIFO, and the only way to store into a register. A store of up to 64 bits takes one entry and a block
// takes eight. Room may go unused, but never be exceeded.
class [[nodiscard]] reservation {
 public:
  reservation(const reservation&) = delete;
  reservation& operator=(const reservation&) = delete;
  ~reservation() = default;

  void store(reg r, u32 word) { store_sized(r, word); }
  void store(reg r, s32 word) { store_sized(r, word); }
  void store(reg r, f32 word) { store_sized(r, word); }

  // A store as wide as its value, for the ports that tell widths apart; `offset` is in bytes.
  template <class T>
  requires std::is_arithmetic_v<T>
  void store_sized(reg r, T value, usize offset = 0) { bus::store(room_, window_ + byte_offset(r) + offset, value); }

  // Two words of a stream, in this order, as one 64-bit store.
  void store_pair(reg port, u32 first, u32 second) { store_sized(port, std::bit_cast<u64>(std::array{first, second})); }

  // Consecutive registers.
  void store_each(reg first, std::span<const u32> words) {
    for (usize i = 0; i < words.size(); ++i) store(first + i, words[i]);
  }

  void store_block(const u8* from) { bus::store_block(room_, window_ + byte_offset(reg::stream_block), from); }

 private:
  friend class fifo;
  reservation(u8* window, s32 entries) : window_(window), room_(window, entries) {}

  u8* window_;
  [[no_unique_address]] bus::budget room_;
};

// One mapping of the device, with an estimate of its free entries that is kept elsewhere. The estimate is never too
// high, and spares all but one writer in many from reading the device. No wait here has a time limit.
class fifo {
 public:
  static constexpr s32 capacity = 128;
  static constexpr s32 margin = 8;  // entries that always stay free

  fifo(u8* window, s32& free_count) : window_(window), free_(&free_count) {}

  // The rule known as `fifo_reserve`. `entries` is at most capacity - margin.
  reservation reserve(s32 entries) {
    s32 left = *free_ - entries;
    if (left < margin) [[unlikely]] {
      do left = static_cast<s32>(read(reg::fifo_status) & fifo_status::free_entries) - entries;
      while (left < margin);
    }
    *free_ = left;
    return {window_, entries};
  }

  // One word in a reservation of its own.
  void write(reg r, u32 word) { reserve(1).store(r, word); }

  u32 read(reg r) const { return bus::load<u32>(window_ + byte_offset(r)); }

  void idle_wait() const { wait_while(fifo_status::engine_busy | fifo_status::pixels_busy); }
  void pixel_idle_wait() const { wait_while(fifo_status::pixels_busy); }

  // Waits until the FIFO is empty and the unit that `ready` stands for has finished.
  void drain_wait(u32 ready) const {
    while ((read(reg::drain_status) & (ready | drain_status::count)) != (ready | drain_status::drained)) {
    }
  }

  // The same wait, for a writer that then uses the margin, which leaves the estimate as it is.
  reservation drain_and_use_margin(u32 ready) {
    drain_wait(ready);
    return {window_, margin};
  }

  u8* window() const { return window_; }
  s32& free_count() const { return *free_; }

 private:
  void wait_while(u32 busy) const {
    while ((read(reg::fifo_status) & busy) != 0) {
    }
  }

  u8* window_;
  s32* free_;
};

// A long run of reservations, which keeps the estimate in a local variable and writes it back at its end. Until then
// nothing may reserve through the original. It hands out a fifo instead of holding one: a member that pointed to the
// variable would keep it in memory, and every reservation would store it.
class fifo_run {
 public:
  explicit fifo_run(const fifo& original)
      : window_(original.window()), local_(original.free_count()), home_(original.free_count()) {}
  fifo_run(const fifo_run&) = delete;
  fifo_run& operator=(const fifo_run&) = delete;
  ~fifo_run() { home_ = local_; }

  operator fifo() { return {window_, local_}; }  // NOLINT(google-explicit-constructor)
  reservation reserve(s32 entries) { return fifo(*this).reserve(entries); }

  // Interrupts the run for a call that reserves through the original.
  template <class Call>
  void step_aside(Call call) {
    home_ = local_;
    call();
    local_ = home_;
  }

 private:
  u8* window_;
  s32 local_;
  s32& home_;
};

}  // namespace hxr
