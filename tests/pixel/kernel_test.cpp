/*
 * Compares the row kernels with their plain forms, and the rectangle copies with bytes worked out
 * by hand. Kernels take a count of pixels, while rectangle copies take a destination and its step,
 * a width in bytes, a number of rows, and a source and its step. Buffers are filled with 0xee
 * where a stray write has to show.
 */
#include <numeric>

#include "pixel/plain_copies.h"
#include "pixel/row_kernels.h"
#include "tests/pixel/pixel_rig.h"

namespace hxr::test {
namespace {

// The rows end where their allocations do, so the address sanitizer sees any access beyond them.
TEST(row_kernels, vector_forms_give_the_bytes_of_the_plain_ones_at_any_length_and_alignment) {
  if (!has_vector_unit()) GTEST_SKIP() << "this processor runs the plain forms";
  using namespace kernel;
  for (const row_kernel* k : {&reverse, &from_bgra, &from_rgb, &from_bgr, &from_red, &from_green, &from_blue, &to_rgb,
                              &to_bgr, &to_bgra, &to_opaque_abgr, &to_alpha}) {
    for (usize pixels = 0; pixels < 100; ++pixels) {
      for (const usize skew : {1, 4, 7, 16}) {
        const bytes from = noise(skew + pixels * k->from_bytes);
        // The skew bytes in front keep their 0xee only if nothing is written before the start.
        // Both outputs begin alike, so comparing whole buffers covers those bytes too.
        bytes plain(skew + pixels * k->to_bytes, 0xee);
        bytes vector = plain;
        k->plain(plain.data() + skew, from.data() + skew, pixels);
        k->vector(vector.data() + skew, from.data() + skew, pixels);
        ASSERT_EQ(vector, plain) << k->from_bytes << " to " << k->to_bytes << " bytes, " << pixels << " pixels";
      }
    }
  }
}

TEST(row_kernels, the_swaps_follow_the_rectangle_contract) {
  const bytes from{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  for (rectangle_copy* swap : {qm_gswap_m2f, qm_gswap_f2m}) {
    bytes to(9, 0xee);
    // A negative step stores the rows upwards: the first lands in to[5] to to[8], the second in
    // to[0] to to[3], and to[4] keeps its 0xee. The next two calls have a negative width and a
    // negative row count, which must change nothing.
    swap(&to[5], -5, 4, 2, from.data(), 4);
    swap(to.data(), 0, -4, 1, from.data(), 0);
    swap(to.data(), 0, 4, -1, from.data(), 0);
    EXPECT_EQ(to, (bytes{0x88, 0x77, 0x66, 0x55, 0xee, 0x44, 0x33, 0x22, 0x11}));
  }
  bytes wide(9, 0xee);
  // The width counts destination bytes: 8 of them are two pixels, which take the six source bytes
  // from from[2] to the end. Each pixel comes out as 0xff and then its three bytes reversed.
  qm_gswap_3_4(wide.data(), 0, 8, 1, &from[2], 0);
  EXPECT_EQ(wide, (bytes{0xff, 0x55, 0x44, 0x33, 0xff, 0x88, 0x77, 0x66, 0xee}));
}

TEST(plain_copies, move_whole_units_in_their_own_direction) {
  // Two rows of six bytes, each moved four bytes on within one buffer.
  const bytes words_forward{0, 1, 2, 3, 0, 1, 2, 3, 8, 9, 2, 3, 8, 9, 14, 15};
  // The word copies move only the four whole bytes of a six-byte width, so bytes 8 and 9 stay.
  // Backward, the second row moves first and still finds 6 and 7 at its source; forward, the first
  // row has already overwritten them with 2 and 3.
  const bytes words_backward{0, 1, 2, 3, 0, 1, 2, 3, 8, 9, 6, 7, 8, 9, 14, 15};
  const bytes bytes_forward{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
  const bytes bytes_backward{0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const std::pair<std::vector<rectangle_copy*>, bytes> cases[] = {
      {{hxrhlsim_qm_gcopy_m2m, hxrhlsim_qm_gcopy_m2f, hxrhlsim_qm_gcopy_f2m, hxrhlsim_qm_gcopy_f2f}, words_forward},
      {{hxrhlsim_qm_gcopyrl_m2m, hxrhlsim_qm_gcopyrl_f2f}, words_backward},
      {{hxrhlsim_qm_gcopy_m2m8, hxrhlsim_qm_gcopy_m2f8, hxrhlsim_qm_gcopy_f2m8, hxrhlsim_qm_gcopy_f2f8}, bytes_forward},
      {{hxrhlsim_qm_gcopyrl_m2m8, hxrhlsim_qm_gcopyrl_f2f8}, bytes_backward}};
  for (const auto& [copies, expected] : cases) {
    for (rectangle_copy* copy : copies) {
      bytes memory(16);
      std::iota(memory.begin(), memory.end(), 0);
      copy(&memory[4], 6, 6, 2, memory.data(), 6);
      // A negative width must leave the memory as the first copy left it.
      copy(&memory[1], 0, -4, 1, memory.data(), 0);
      EXPECT_EQ(memory, expected);
    }
  }
}

}  // namespace
}  // namespace hxr::test
