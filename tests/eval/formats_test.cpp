/*
 * Calls the number converters, power tables, matrix inversion and vector routines directly, with
 * no context or device. The format tests compare whole words, which pins down rounding, clamping
 * and the treatment of infinities and NaN. The others compare floating results, within a tolerance
 * where rounding may differ.
 */
#include <cmath>

#include "eval/exponents.h"
#include "eval/eye_vector.h"
#include "eval/matrix.h"
#include "tests/eval/evaluation.h"

namespace hxr::test {
namespace {

using testing::DoubleNear;
using testing::Each;
using testing::ElementsAre;
using testing::Pointwise;

void expect_words(u32 (*format)(f32), std::initializer_list<std::pair<f32, u32>> cases) {
  for (const auto& [value, word] : cases) EXPECT_EQ(format(value), word) << value;
}

// clang-format off
TEST(formats, color) {
  expect_words(convert_to_fixed_rgb, {{1, 0x3fff0000}, {0.2F, 0x0ccc99a0}, {0.8F, 0x33326680}, {0.5F, 0x1fff8000},
                                      {2, 0x3fff0000}, {-1, 0}, {infinity, 0x3fff0000}, {not_a_number, 0}});
}

// In the high half, 0.5 x 16384 gives 0x2000, while -0.0001 x 16384, about -1.6, is cut to -1. The
// ends stop at plus and minus 0x3fff.
TEST(formats, direction) {
  expect_words(convert_to_fixed_xyz, {{1, 0x3fff0000}, {-1, 0xc0010000}, {0.5F, 0x20000000}, {-0.00001F, 0},
                                      {-0.0001F, 0xffff0000}, {-infinity, 0xc0010000}, {not_a_number, 0}});
}

// The top 13 bits hold a fraction and the next three a power of two: 10 is 0.625 x 2^4, so the
// high half is 0xa000 | 4.
TEST(formats, spec_power) {
  expect_words(convert_to_spec_power, {{0, 0}, {0.25F, 0x40000000}, {0.5F, 0x80000000}, {1, 0x80010000},
                                       {10, 0xa0040000}, {64, 0x80070000}, {127.984375F, 0xffff0000},
                                       {128, 0xffff0000}, {-3, 0}, {not_a_number, 0}});
}

TEST(formats, fog_slope) {
  expect_words(fog_slope_format, {{1, 0x40000000}, {-1, 0xc0000000}, {3, 0x60000001}, {0.5F, 0x20000000},
                                  {100, 0x64000006}, {0.001F, 0}, {0x1p-8F, 0x00400000}, {0x1p19F, 0x40000013},
                                  {0x1p20F, 0x7fc00013}, {-infinity, 0x80400013}, {not_a_number, 0}});
}
// clang-format on

TEST(formats, exponent_tables_hold_the_powers) {
  for (usize r = 0; r < hxr_exp_tab.size(); ++r) {
    for (usize k = 0; k < hxr_exp_tab[r].size(); ++k) {
      EXPECT_FLOAT_EQ(hxr_exp_tab[r][k], static_cast<f32>(std::pow(k / 127.0, f64{hxr_exp_list[r]}))) << r << ", " << k;
    }
  }
}

using matrix = std::array<f64, 16>;

TEST(inversion, inverts_a_matrix_whose_rows_must_be_exchanged) {
  const matrix m{0, 2, -1, 3, 4, 0, 0.5, 1, 1000, -7, 2, 0, 3, 1, 1, 0.001};
  matrix inverse{};
  ASSERT_EQ(tka_hxr_invert_matrixd(m.data(), inverse.data()), 1U);

  matrix product{};
  // One counter stands for three loops: i / 16 is the row, i / 4 % 4 the column and i % 4 the term
  // being summed.
  for (usize i = 0; i < 64; ++i) product[i / 4] += m[i / 16 * 4 + i % 4] * inverse[i % 4 * 4 + i / 4 % 4];
  EXPECT_THAT(product, Pointwise(DoubleNear(1e-12), matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));

  std::array<f32, 16> in_place{0, 2, 0, 0, 4, 0, 0, 0, 0, 0, 1, 0, 8, 0, 0, 1};
  ASSERT_EQ(tka_hxr_invert_matrixf(in_place.data(), in_place.data()), 1U);
  EXPECT_THAT(in_place, ElementsAre(0, 0.25, 0, 0, 0.5, 0, 0, 0, 0, 0, 1, 0, 0, -2, 0, 1));
}

TEST(inversion, pivots_are_weighed_by_their_rows_and_the_later_wins_a_tie) {
  // Divided by the greatest entry of their rows, the first column reads 0.01, 1, 1, 0. Rows 1 and
  // 2 tie, and the 10 of row 0 loses.
  matrix m{10, 1000, 0, 0, 1, 1, 0, 0, 2, 0, 2, 0, 0, 0, 0, 1};
  u32 pivots[4];
  ASSERT_EQ(tka_hxr_lu_decomposition(m.data(), pivots), 1U);
  EXPECT_EQ(pivots[0], 2U);
}

TEST(inversion, refuses_a_singular_or_non_finite_matrix_and_leaves_the_result_alone) {
  for (const matrix& m :
       {matrix{1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 0},
        matrix{1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
        matrix{1, not_a_number, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
        matrix{1, 0, 0, 0, 0, infinity, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}) {
    matrix out;
    // The 7s would expose a partial result. The second matrix needs this most, since only its last
    // column is empty.
    out.fill(7);
    EXPECT_EQ(tka_hxr_invert_matrixd(m.data(), out.data()), 0U);
    EXPECT_THAT(out, Each(7));
  }
}

TEST(vectors, the_exported_routines_divide_and_keep_extremes) {
  f32 v[3] = {2, 6, 4};
  // The divisor is the third component, 4, and not the length.
  normalize_3(v);
  EXPECT_THAT(v, ElementsAre(0.5, 1.5, 1));

  // The vector is (2 * 4 - 6, 1 * 1 + 2, 6), of length 7.
  f32 longest = 5, largest_term = 1, shortest = 9;
  vec_len(2, 1, 4, 1, -6, 2, 6, &longest);
  vec_range(2, 1, 4, 1, -6, 2, 6, &largest_term, &shortest);
  EXPECT_THAT((std::array{longest, largest_term, shortest}), ElementsAre(7, 8, 7));
}

}  // namespace
}  // namespace hxr::test
