/*
 * Does the host's matrix arithmetic on column-major float arrays. Products, transforms and
 * transposes are converted to the geometry types, computed there and turned back by floats_of. The
 * inverse is worked out here in f64 and rounded to floats only at the end.
 */
#include "standin/host/matrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hxr::standin {
namespace {

gl_vector floats_of(vec4 v) {
  return {static_cast<f32>(v.x), static_cast<f32>(v.y), static_cast<f32>(v.z), static_cast<f32>(v.w)};
}

gl_matrix floats_of(const mat4& m) {
  gl_matrix floats{};
  for (usize c = 0; c < 4; ++c) std::ranges::copy(floats_of(m.columns[c]), &floats[4 * c]);
  return floats;
}

}  // namespace

gl_vector first_of(const f32* values, usize count) {
  gl_vector kept{};
  std::copy_n(values, count, kept.begin());
  return kept;
}

gl_matrix product(const gl_matrix& left, const gl_matrix& right) {
  return floats_of(mat4_of(left.data()) * mat4_of(right.data()));
}

gl_vector transformed(const gl_matrix& matrix, const gl_vector& column) {
  return floats_of(mat4_of(matrix.data()) * vec4_of(column.data()));
}

gl_matrix transposed(const gl_matrix& matrix) { return floats_of(transposed(mat4_of(matrix.data()))); }

// Gauss-Jordan elimination on the rows of (matrix | identity).
std::optional<gl_matrix> inverted(const gl_matrix& matrix) {
  std::array<std::array<f64, 8>, 4> rows{};
  for (usize r = 0; r < 4; ++r) {
    for (usize c = 0; c < 4; ++c) rows[r][c] = matrix[4 * c + r];
    rows[r][4 + r] = 1;
  }

  for (usize c = 0; c < 4; ++c) {
    // Brings the largest remaining element of the column to the diagonal, which avoids dividing by
    // a small or zero pivot while a better one exists.
    for (usize r = c + 1; r < 4; ++r)
      if (std::abs(rows[r][c]) > std::abs(rows[c][c])) std::swap(rows[r], rows[c]);
    const f64 pivot = rows[c][c];
    // A column without a usable pivot means that the matrix is singular or holds values that are
    // not finite.
    if (pivot == 0 || !std::isfinite(pivot)) return std::nullopt;
    for (f64& element : rows[c]) element /= pivot;
    for (usize r = 0; r < 4; ++r) {
      // The pivot row is left alone, as it would otherwise subtract itself to zero. The factor is
      // saved because the loop overwrites rows[r][c].
      const f64 factor = r == c ? 0 : rows[r][c];
      for (usize k = 0; k < 8; ++k) rows[r][k] -= factor * rows[c][k];
    }
  }

  gl_matrix result{};
  // The right half now holds the inverse. Element 6 is row 2 of column 1, so it comes from
  // rows[2][5].
  for (usize i = 0; i < result.size(); ++i) result[i] = static_cast<f32>(rows[i % 4][4 + i / 4]);
  return result;
}

}  // namespace hxr::standin
