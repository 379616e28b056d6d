// Vectors and matrices as the host keeps them and hands them out: floats, with row r of column c at 4c + r.
#pragma once

#include <array>
#include <optional>

#include "standin/geometry/vectors.h"

namespace hxr::standin {

using gl_vector = std::array<f32, 4>;
using gl_matrix = std::array<f32, 16>;

inline constexpr gl_matrix identity_matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The first `count` components; the others are 0.
gl_vector first_of(const f32* values, usize count);

gl_matrix product(const gl_matrix& left, const gl_matrix& right);
gl_vector transformed(const gl_matrix& matrix, const gl_vector& column);
gl_matrix transposed(const gl_matrix& matrix);
std::optional<gl_matrix> inverted(const gl_matrix& matrix);

}  // namespace hxr::standin
