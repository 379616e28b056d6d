/*
 * Inverts 4 by 4 matrices in f64 by LU decomposition with row exchanges.
 * `tka_hxr_lu_decomposition` packs both factors into the place of its input, the lower one without
 * its diagonal of ones, and lists the exchanges in `pivots`. `tka_hxr_lu_backsubstitution` needs
 * both from a decomposition that returned 1, and solves for the columns of the identity one at a
 * time. `invert` runs the two on a copy, so its input and output may be the same array.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "device/formats.h"
#include "eval/matrix.h"

namespace hxr {
namespace {

constexpr usize order = 4;
using matrix = std::array<f64, order * order>;
using column = std::array<f64, order>;

constexpr matrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

constexpr usize at(usize row, usize col) { return order * row + col; }

// The weights that make the rows comparable as pivots. False for a row of zeros, or one that is not finite.
bool weigh_rows(const f64* a, column& scale) {
  for (usize i = 0; i < order; ++i) {
    f64 largest = 0;
    for (usize j = 0; j < order; ++j) {
      if (!std::isfinite(a[at(i, j)])) return false;
      largest = std::max(largest, std::abs(a[at(i, j)]));
    }
    if (largest == 0) return false;
    scale[i] = 1 / largest;
  }
  return true;
}

void reduce_column(f64* a, usize j) {
  // The rows go downward because each entry uses the finished ones above it in column `j`.
  for (usize i = 0; i < order; ++i) {
    for (usize k = 0; k < std::min(i, j); ++k) a[at(i, j)] -= a[at(i, k)] * a[at(k, j)];
  }
}

// The later row wins a tie.
usize choose_pivot(const f64* a, const column& scale, usize j) {
  // A 3 in a row whose largest entry is 30 has merit 0.1, and loses to a 1 in a row whose largest
  // is 2, with merit 0.5.
  const auto merit = [&](usize i) { return scale[i] * std::abs(a[at(i, j)]); };
  usize pivot = j;
  for (usize i = j + 1; i < order; ++i) {
    if (merit(i) >= merit(pivot)) pivot = i;
  }
  return pivot;
}

// Solves for column `c` of `b` where it lies.
void solve_column(const f64* lu, const u32* pivots, f64* b, usize c) {
  usize first_non_zero = order;
  for (usize i = 0; i < order; ++i) {
    // Replays the exchanges in the order they were made. `pivots[i]` is never less than `i`, so
    // the rows already solved stay put.
    std::swap(b[at(i, c)], b[at(pivots[i], c)]);
    for (usize k = first_non_zero; k < i; ++k) b[at(i, c)] -= lu[at(i, k)] * b[at(k, c)];
    if (b[at(i, c)] != 0) first_non_zero = std::min(first_non_zero, i);
  }
  for (usize i = order; i-- > 0;) {
    for (usize k = i + 1; k < order; ++k) b[at(i, c)] -= lu[at(i, k)] * b[at(k, c)];
    b[at(i, c)] /= lu[at(i, i)];
  }
}

template <class F>
u32 invert(const F* in, F* out) {
  matrix lu;
  std::transform(in, in + lu.size(), lu.begin(), [](F value) { return static_cast<f64>(value); });
  u32 pivots[order];
  if (tka_hxr_lu_decomposition(lu.data(), pivots) == 0) return 0;

  matrix inverse;
  tka_hxr_lu_backsubstitution(lu.data(), pivots, inverse.data());
  std::transform(inverse.begin(), inverse.end(), out, [](f64 value) { return static_cast<F>(value); });
  return 1;
}

}  // namespace

u32 tka_hxr_lu_decomposition(f64 a[16], u32 pivots[4]) {
  // `weigh_rows` looks for rows of zeros, not columns. Both tests come before `a` is changed.
  const bool last_column_zero = a[at(0, 3)] == 0 && a[at(1, 3)] == 0 && a[at(2, 3)] == 0 && a[at(3, 3)] == 0;
  column scale;
  if (last_column_zero || !weigh_rows(a, scale)) return 0;

  for (usize j = 0; j < order; ++j) {
    reduce_column(a, j);
    const usize pivot = choose_pivot(a, scale, j);
    if (pivot != j) {
      // Whole rows move, with the multipliers of the earlier columns, or the lower factor would no
      // longer agree with `pivots`.
      std::swap_ranges(a + at(j, 0), a + at(j + 1, 0), a + at(pivot, 0));
      // Row `j` is not compared again, so only the weight of the row that moved down is kept.
      scale[pivot] = scale[j];
    }
    pivots[j] = static_cast<u32>(pivot);
    if (a[at(j, j)] == 0) return 0;
    for (usize i = j + 1; i < order; ++i) a[at(i, j)] /= a[at(j, j)];
  }
  return 1;
}

void tka_hxr_lu_backsubstitution(const f64 lu[16], const u32 pivots[4], f64 out[16]) {
  std::copy(identity.begin(), identity.end(), out);
  for (usize c = 0; c < order; ++c) solve_column(lu, pivots, out, c);
}

u32 tka_hxr_invert_matrixf(const f32 in[16], f32 out[16]) { return invert(in, out); }

u32 tka_hxr_invert_matrixd(const f64 in[16], f64 out[16]) { return invert(in, out); }

u32 convert_to_fixed_xyz(f32 x) { return direction_format(x); }

u32 convert_to_fixed_rgb(f32 x) { return color_format(x); }

u32 convert_to_spec_power(f32 x) { return spec_power_format(x); }

}  // namespace hxr
