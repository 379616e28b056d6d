/*
 * Fits a linear function of the window position that gives the vector toward the eye as (kx * x +
 * bx, ky * y + by, s). `hxr_calc_dc_to_eye_vec` takes the slopes of the lines from three far-plane
 * corners to the eye, turns them into gradients and offsets over the window, and scales the result
 * down for the device's direction format. A fit whose vector is too short at a corner of the
 * window is refused.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "device/formats.h"
#include "eval/eye_vector.h"

namespace hxr {
namespace {

constexpr f64 fit_units_per_pixel = 0x1p-10;

struct eye_fit {
  f32 length_at(f32 x, f32 y) const {
    const f32 vx = kx * x + bx;
    const f32 vy = ky * y + by;
    return std::sqrt(vx * vx + vy * vy + s * s);
  }

  eye_fit times(f32 factor) const { return {kx * factor, ky * factor, bx * factor, by * factor, s * factor}; }

  f32 kx, ky, bx, by, s;
};

// The window along one axis, in fit units.
struct fit_span {
  // A span from 0 to 1024 has size 1, centre 0.5 and ends -0.025 and 1.025. The sums are made in
  // f64, where s32 ends cannot overflow.
  fit_span(f64 from, f64 to)
      : size(static_cast<f32>((to - from) * fit_units_per_pixel)),
        centre(static_cast<f32>((from + to) * 0.5 * fit_units_per_pixel)) {
    const f64 margin = 0.025 * static_cast<f64>(size);
    ends = {static_cast<f32>(from * fit_units_per_pixel - margin), static_cast<f32>(to * fit_units_per_pixel + margin)};
  }

  f32 size, centre;
  std::array<f32, 2> ends{};  // a little outside
};

struct slopes {
  f32 x, y;
};

// Of the line from a corner of the far plane to the eye.
slopes slopes_from_corner(const f32 clip_to_eye[16], f32 x, f32 y, const f32 eye[4]) {
  const f32 in_clip_space[4] = {x, y, 1, 1};
  f32 corner[4];
  vec_x_mat(in_clip_space, clip_to_eye, corner);
  normalize_4(corner);
  // Dividing by the depth brings the vector's z to 1, the `s` that the fit starts with. An eye at
  // the origin and a corner at (-1, -1, -2) give a depth of 2 and two slopes of 0.5.
  const f32 depth = eye[2] - corner[2];
  return {(eye[0] - corner[0]) / depth, (eye[1] - corner[1]) / depth};
}

std::array<f32, 4> corner_lengths(const eye_fit& fit, const fit_span& x, const fit_span& y) {
  return {fit.length_at(x.ends[0], y.ends[0]), fit.length_at(x.ends[0], y.ends[1]), fit.length_at(x.ends[1], y.ends[0]),
          fit.length_at(x.ends[1], y.ends[1])};
}

}  // namespace

u32 hxr_calc_dc_to_eye_vec(const f32 clip_to_eye[16], s32 x0, s32 y0, s32 x1, s32 y1, f32 eye[4], u32 out[5],
                           s32 negate) {
  normalize_4(eye);
  const slopes bottom_left = slopes_from_corner(clip_to_eye, -1, -1, eye);
  const slopes top_left = slopes_from_corner(clip_to_eye, -1, 1, eye);
  const slopes bottom_right = slopes_from_corner(clip_to_eye, 1, -1, eye);
  const fit_span x(x0, x1);
  const fit_span y(y0, y1);

  // Slopes of 0.5 at the left and -0.5 at the right, over a size of 1, give a kx of -1.
  const f32 kx = (bottom_right.x - bottom_left.x) / x.size;
  const f32 ky = (bottom_left.y - top_left.y) / y.size;
  const slopes middle{(bottom_left.x + bottom_right.x) * 0.5F, (bottom_left.y + top_left.y) * 0.5F};
  eye_fit fit{kx, ky, -(x.centre + middle.x / kx) * kx, (middle.y / ky - y.centre) * ky, 1};

  // The direction format ends at 1.
  f32 largest = std::max({0.0F, fit.kx, fit.ky, fit.bx, fit.by});
  for (const f32 length : corner_lengths(fit, x, y)) largest = std::max(largest, length);
  if (largest > 1) fit = fit.times(1 / largest);

  // Not-a-number, from an empty window or a degenerate projection, fails this too.
  for (const f32 length : corner_lengths(fit, x, y)) {
    // A longest corner of 4 and a shortest of 1.5 have been scaled to 1 and 0.375, so that fit is
    // refused, with `out` untouched.
    if (!(length >= 0.5F)) return 0;
  }

  if (negate != 0) fit = fit.times(-1);
  for (const f32 value : {fit.kx, fit.ky, fit.bx, fit.by, fit.s}) *out++ = direction_format(value);
  return 1;
}

// `out` must not overlap `v`, which is read again after each write.
void vec_x_mat(const f32 v[4], const f32 m[16], f32 out[4]) {
  for (usize j = 0; j < 4; ++j) out[j] = v[0] * m[j] + v[1] * m[4 + j] + v[2] * m[8 + j] + v[3] * m[12 + j];
}

// Divides by w, not by the length, so w must not be 0.
void normalize_4(f32 v[4]) {
  for (usize i = 0; i < 3; ++i) v[i] /= v[3];
  v[3] = 1;
}

void normalize_3(f32 v[3]) {
  for (usize i = 0; i < 2; ++i) v[i] /= v[2];
  v[2] = 1;
}

// `max` carries over from call to call; the caller sets it before the first.
void vec_len(f32 kx, f32 ky, f32 x, f32 y, f32 bx, f32 by, f32 s, f32* max) {
  *max = std::max(*max, eye_fit{kx, ky, bx, by, s}.length_at(x, y));
}

void vec_range(f32 kx, f32 ky, f32 x, f32 y, f32 bx, f32 by, f32 s, f32* max_abs, f32* min_length) {
  *max_abs = std::max({*max_abs, std::abs(kx * x), std::abs(kx * x + bx), std::abs(ky * y), std::abs(ky * y + by)});
  *min_length = std::min(*min_length, eye_fit{kx, ky, bx, by, s}.length_at(x, y));
}

}  // namespace hxr
