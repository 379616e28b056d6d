#include "device/stream.h"

namespace hxr {
namespace {

constexpr usize entry_bytes = sizeof(u64);
constexpr s32 block_entries = bus::block_bytes / entry_bytes;

// The bytes that are still to be sent.
struct byte_run {
  const u8* next;
  usize left;

  const u8* take(usize bytes) {
    const u8* taken = next;
    next += bytes;
    left -= bytes;
    return taken;
  }

  template <class T>
  T take() {
    return load_native<T>(take(sizeof(T)));
  }
};

// One narrow store brings a source of whole words to the alignment that wide loads like.
void send_alignment_word(fifo queue, reg port, byte_run& run) {
  if (!is_aligned(run.next, entry_bytes) && run.left >= sizeof(u32)) queue.write(port, run.take<u32>());
}

// Each power of two in the tail's length has its own place in the block view, the largest first.
template <class Unit, usize Bytes>
void send_tail_piece(reservation& out, byte_run& run) {
  if ((run.left & Bytes) == 0) return;
  constexpr usize place = bus::block_bytes - 2 * Bytes;
  for (usize at = 0; at < Bytes; at += sizeof(Unit)) out.store_sized(reg::stream_block, run.take<Unit>(), place + at);
}

void send_tail(fifo queue, byte_run& run) {
  reservation out = queue.reserve(static_cast<s32>((run.left + entry_bytes - 1) / entry_bytes));
  send_tail_piece<u64, 32>(out, run);
  send_tail_piece<u64, 16>(out, run);
  send_tail_piece<u64, 8>(out, run);
  send_tail_piece<u32, 4>(out, run);
  send_tail_piece<u16, 2>(out, run);
  send_tail_piece<u8, 1>(out, run);
}

}  // namespace

void hxr_block_copy_prefetch(u8* window, s32* free_count, const void* source, usize bytes) {
  fifo_run queue(fifo(window, *free_count));
  byte_run run{static_cast<const u8*>(source), bytes};
  send_alignment_word(queue, reg::stream_port, run);

  // The prefetching is left to the processor, which follows a sequential run by itself: hints only slow the loop.
  while (run.left >= 3 * bus::block_bytes) queue.reserve(block_entries).store_block(run.take(bus::block_bytes));

  // The last two blocks go out together, behind everything before them.
  if (run.left >= bus::block_bytes) {
    bus::barrier();
    reservation out = queue.reserve(block_entries * static_cast<s32>(run.left / bus::block_bytes));
    while (run.left >= bus::block_bytes) out.store_block(run.take(bus::block_bytes));
  }

  if (run.left > 0) send_tail(queue, run);
  bus::barrier();
}

void copy_to_port(fifo queue, reg port, const void* source, usize bytes) {
  constexpr s32 burst_blocks = 8;
  constexpr usize burst_bytes = burst_blocks * bus::block_bytes;

  byte_run run{static_cast<const u8*>(source), bytes};
  send_alignment_word(queue, port, run);
  while (run.left >= burst_bytes) {
    reservation out = queue.reserve(burst_blocks * vcopy_block_entries);
    vcopy_loop(out, port, run.take(burst_bytes), burst_blocks);
  }

  reservation out = queue.reserve(static_cast<s32>(run.left / entry_bytes + run.left % entry_bytes));
  while (run.left >= sizeof(u64)) out.store_sized(port, run.take<u64>());
  if (run.left >= sizeof(u32)) out.store(port, run.take<u32>());
  if (run.left == 3) {
    out.store(port, std::bit_cast<u32>(std::array<u8, 4>{run.next[0], run.next[1], run.next[2], 0}));
  } else if (run.left == 2) {
    out.store_sized(port, run.take<u16>());
  } else if (run.left == 1) {
    out.store_sized(port, run.take<u8>());
  }
}

void hxr_block_copy_no_prefetch(u8* window, s32* free_count, const void* source, usize bytes) {
  copy_to_port(fifo(window, *free_count), reg::stream_port, source, bytes);
}

}  // namespace hxr
