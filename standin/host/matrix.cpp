#include "standin/host/matrix.h"

#include <cmath>
#include <utility>

namespace hxr::standin {

gl_vector transformed(const gl_matrix& matrix, const gl_vector& column) {
  gl_vector result{};
  for (usize r = 0; r < 4; ++r) {
    f64 sum = 0;
    for (usize c = 0; c < 4; ++c) sum += f64{matrix[4 * c + r]} * column[c];
    result[r] = static_cast<f32>(sum);
  }
  return result;
}

gl_matrix product(const gl_matrix& left, const gl_matrix& right) {
  gl_matrix result{};
  for (usize c = 0; c < 4; ++c) {
    const gl_vector column = transformed(left, {right[4 * c], right[4 * c + 1], right[4 * c + 2], right[4 * c + 3]});
    for (usize r = 0; r < 4; ++r) result[4 * c + r] = column[r];
  }
  return result;
}

gl_matrix transposed(const gl_matrix& matrix) {
  gl_matrix result{};
  for (usize i = 0; i < result.size(); ++i) result[i] = matrix[i % 4 * 4 + i / 4];
  return result;
}

// Gauss-Jordan elimination on the rows of (matrix | identity).
std::optional<gl_matrix> inverted(const gl_matrix& matrix) {
  std::array<std::array<f64, 8>, 4> rows{};
  for (usize r = 0; r < 4; ++r) {
    for (usize c = 0; c < 4; ++c) rows[r][c] = matrix[4 * c + r];
    rows[r][4 + r] = 1;
  }

  for (usize c = 0; c < 4; ++c) {
    for (usize r = c + 1; r < 4; ++r)
      if (std::abs(rows[r][c]) > std::abs(rows[c][c])) std::swap(rows[r], rows[c]);
    const f64 pivot = rows[c][c];
    if (pivot == 0 || !std::isfinite(pivot)) return std::nullopt;
    for (f64& element : rows[c]) element /= pivot;
    for (usize r = 0; r < 4; ++r) {
      const f64 factor = r == c ? 0 : rows[r][c];
      for (usize k = 0; k < 8; ++k) rows[r][k] -= factor * rows[c][k];
    }
  }

  gl_matrix result{};
  for (usize i = 0; i < result.size(); ++i) result[i] = static_cast<f32>(rows[i % 4][4 + i / 4]);
  return result;
}

}  // namespace hxr::standin
