// The one seam to the device. A store into the mapped window is a command, so every access to the window and every
// call on the device file goes through here: straight to the hardware, or with HXR_SIMULATED_BUS into a device model.
// Registers are written through a reservation (fifo.h), which alone calls store and store_block.
#pragma once

#include <atomic>

#include "device/bytes.h"
#include "device/layout.h"
#include "hxr/driver.h"

#ifdef HXR_SIMULATED_BUS
#include "device/bus_model.h"
#else
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace hxr::bus {

inline constexpr usize block_bytes = 64;

#ifdef HXR_SIMULATED_BUS

inline int open_device(const char* path) { return hxr_model_open(path); }
inline void close_device(int fd) { hxr_model_close(fd); }
inline u8* map_window(int fd) { return hxr_model_map(fd, device_window_bytes); }
inline void unmap_window(u8* window) { hxr_model_unmap(window, device_window_bytes); }

inline bool control(int fd, device_request request, void* argument) {
  return hxr_model_ioctl(fd, static_cast<u32>(request), argument) != -1;
}

template <class T>
T load(const u8* address) {
  T value;
  hxr_model_load(address, &value, sizeof value);
  return value;
}

// Counts the stores of one reservation against its size.
class budget {
 public:
  budget(const u8* window, s32 entries) : window_(window), left_(entries) { hxr_model_reserved(window, entries); }

  void spend(s32 entries) {
    left_ -= entries;
    if (left_ < 0) hxr_model_fault(window_, "a store beyond its reservation");
  }

 private:
  const u8* window_;
  s32 left_;
};

template <class T>
void store(budget& room, u8* address, T value) {
  room.spend(hxr_model_store(address, &value, sizeof value));
}

inline void store_block(budget& room, u8* address, const u8* from) {
  room.spend(hxr_model_store(address, from, block_bytes));
}

template <class Use>
void read_row(const u8* address, usize bytes, Use use) {
  u8* row = hxr_model_open_row(address, bytes, true);
  use(static_cast<const u8*>(row));
  hxr_model_close_row(address, row, bytes, false);
}

template <class Fill>
void write_row(u8* address, usize bytes, Fill fill) {
  u8* row = hxr_model_open_row(address, bytes, false);
  fill(row);
  hxr_model_close_row(address, row, bytes, true);
}

#else

// -1 on failure.
inline int open_device(const char* path) { return ::open(path, O_RDWR); }
inline void close_device(int fd) { ::close(fd); }

// Null on failure.
inline u8* map_window(int fd) {
  void* window = ::mmap(nullptr, device_window_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
  return window == MAP_FAILED ? nullptr : static_cast<u8*>(window);
}

inline void unmap_window(u8* window) { ::munmap(window, device_window_bytes); }

inline bool control(int fd, device_request request, void* argument) {
  return ::ioctl(fd, static_cast<u32>(request), argument) != -1;
}

template <class T>
T load(const u8* address) {
  return *reinterpret_cast<const volatile T*>(address);
}

struct budget {
  budget(const u8* /*window*/, s32 /*entries*/) {}
};

// With GCC, volatile alone does not keep a store from being made twice. When it moves an ordinary store, such as that
// of the FIFO's estimate, out of a loop, it repeats the loop's other stores behind it to keep their order. So this
// must be compiled with -fno-move-loop-stores; tests/device/real_bus_test.cpp counts what the library really stores.
template <class T>
void store(budget& /*room*/, u8* address, T value) {
  *reinterpret_cast<volatile T*>(address) = value;
}

// The device takes a block as its eight slots in order, which every processor can store.
inline void store_block(budget& room, u8* address, const u8* from) {
#pragma GCC unroll 8
  for (usize at = 0; at < block_bytes; at += sizeof(u64)) store(room, address + at, load_native<u64>(from + at));
}

// Frame-buffer traffic crosses the seam a row at a time, so that a row kernel sees plain memory. The row may also lie
// in ordinary memory. `use` gets the bytes to read; `fill` gets the bytes to write, must write them all and read none.
template <class Use>
void read_row(const u8* address, usize /*bytes*/, Use use) {
  use(address);
}

template <class Fill>
void write_row(u8* address, usize /*bytes*/, Fill fill) {
  fill(address);
}

#endif

// Block stores are weakly ordered: this completes every store before it.
inline void barrier() { std::atomic_thread_fence(std::memory_order_seq_cst); }

}  // namespace hxr::bus
