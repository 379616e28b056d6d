/*
 * Copies strided rectangles in whole units of a fixed width, forward or backward, through one
 * template behind every public name.
 */
#include "pixel/plain_copies.h"
#include "pixel/row_kernels.h"

namespace hxr {
namespace {

template <class Unit, bool Backwards>
void copy_rows(rows_of<u8> to, rows_of<const u8> from, s32 row_bytes, s32 rows) {
  if (row_bytes < s32{sizeof(Unit)}) return;
  // A row of 10 bytes with 4-byte units moves 8 and leaves out the last 2.
  const usize units = static_cast<usize>(row_bytes) / sizeof(Unit);
  const usize bytes = units * sizeof(Unit);
  for (s32 done = 0; done < rows; ++done) {
    // Backward copies begin with the last row and the last unit, so a target that overlaps the
    // source at a higher address does not overwrite what is still to be read.
    const s32 row = Backwards ? rows - 1 - done : done;
    move_row(to[row], bytes, from[row], bytes, [&](u8* out, const u8* in) {
#pragma GCC unroll 3
      for (usize i = 0; i < units; ++i) {
        const usize at = (Backwards ? units - 1 - i : i) * sizeof(Unit);
        store_native(out + at, load_native<Unit>(in + at));
      }
    });
  }
}

}  // namespace

#define HXR_DEFINE(name, unit, backwards)                                                                      \
  void name(void* to, s32 to_stride, s32 row_bytes, s32 rows, const void* from, s32 from_stride) {             \
    copy_rows<unit, backwards>({static_cast<u8*>(to), to_stride}, {static_cast<const u8*>(from), from_stride}, \
                               row_bytes, rows);                                                               \
  }
HXR_PLAIN_COPIES(HXR_DEFINE)
#undef HXR_DEFINE

}  // namespace hxr
