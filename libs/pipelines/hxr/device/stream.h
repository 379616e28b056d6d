// Long runs of bytes into the stream ports, with the widest stores there are. The device puts the bytes together again
// in memory order, and counts one FIFO entry for eight of them.
#pragma once

#include "device/fifo.h"

namespace hxr {

// Copies to the stream port in blocks, making its own reservations. The source may have any alignment.
void hxr_block_copy_prefetch(u8* window, s32* free_count, const void* source, usize bytes);

inline void stream_copy(fifo queue, const void* source, usize bytes) {
  hxr_block_copy_prefetch(queue.window(), &queue.free_count(), source, bytes);
}

// The same without block stores, to the stream port or the compressed-geometry port.
void copy_to_port(fifo queue, reg port, const void* source, usize bytes);
HXR_EXPORT void hxr_block_copy_no_prefetch(u8* window, s32* free_count, const void* source, usize bytes);

// Fixed-shape loops, inside a reservation that the caller has made.

inline constexpr s32 vcopy_block_entries = 8;
inline constexpr s32 vcopy_2_group_entries = 12;
inline constexpr s32 vcopy_lines_group_entries = 8;
inline constexpr s32 vcopy_group_vertices = 4;

// Blocks of 64 bytes, each as eight stores to the one address.
inline void vcopy_loop(reservation& out, reg port, const u8* source, s32 blocks) {
#pragma GCC unroll 8
  for (s32 i = 0; i < blocks * vcopy_block_entries; ++i, source += sizeof(u64))
    out.store_sized(port, load_native<u64>(source));
}

// Groups of four records of three words from each of two arrays, interleaved.
inline void vcopy_loop_2(reservation& out, reg port, const u8* a, const u8* b, s32 groups, usize stride_a,
                         usize stride_b) {
#pragma GCC unroll 4
  for (s32 i = 0; i < groups * vcopy_group_vertices; ++i, a += stride_a, b += stride_b) {
    out.store_sized(port, load_native<u64>(a));
    out.store_pair(port, load_native<u32>(a + 8), load_native<u32>(b));
    out.store_sized(port, load_native<u64>(b + 4));
  }
}

// Groups of four line vertices of three words, each behind the header that starts or draws its segment.
inline void vcopy_loop_lines(reservation& out, reg port, const u8* source, s32 groups) {
#pragma GCC unroll 4
  for (s32 i = 0; i < groups * vcopy_group_vertices; ++i, source += 3 * sizeof(f32)) {
    out.store_pair(port, i % 2 == 0 ? 0 : vertex_header::draw, load_native<u32>(source));
    out.store_sized(port, load_native<u64>(source + 4));
  }
}

}  // namespace hxr
