// Under perspective the depth crowds toward the far plane, so those fits place their points nearer the eye and raise
// them a little, which lets the chords straddle the curve.
#include "eval/common.h"
#include "eval/fog_fit.h"

namespace hxr {
namespace {

enum class projection { orthographic, perspective };

// The rasterizer viewport that the fits ask for takes depth to 30 bits; the fits measure it from 0 to 1.
constexpr f32 viewport_depth_scale = 0x1p-30F;

// The depth of the view volume, as distances from the eye. Every fit is written for a near plane that lies nearer
// the eye than the far plane. When the depth runs toward the eye (under the identity, say, or an orthographic
// projection with near beyond far), the fits see the planes exchanged and the depth turned over, and the finished
// table is turned back.
class view_depth {
 public:
  view_depth(gl_context* gl, projection kind)
      : perspective_(kind == projection::perspective), p_(copy_of<16>(host_derived(tkaDrdEcToCcXform, gl))) {
    // A singular projection has the planes of the last one that was not.
    const f32* inverse = host_inverse_projection(gl);
    const f32* r = inverse != nullptr ? inverse : context_of(gl).view_info.clip_to_eye.data();
    near = perspective_ ? (r[10] - r[14]) / (r[15] - r[11]) : r[10] - r[14];
    far = perspective_ ? -(r[10] + r[14]) / (r[11] + r[15]) : -r[10] - r[14];
    ortho_extent = -2 * r[10];
    toward_eye = near > far;
    if (toward_eye) {
      std::swap(near, far);
      ortho_extent = -ortho_extent;
    }

    const f32* viewport = host_derived(tkaDrdCcToDc, gl, derived::rasterizer_viewport);
    scale_ = viewport[2] * viewport_depth_scale;
    offset_ = viewport[5] * viewport_depth_scale;
  }

  f32 depth_at(f32 distance) const {
    const f32 z = scale_ * (-p_[10] * distance + p_[14]);
    const f32 depth = (perspective_ ? z / (-p_[11] * distance + p_[15]) : z) + offset_;
    return toward_eye ? 1 - depth : depth;
  }

  f32 near, far, ortho_extent;
  bool toward_eye;

 private:
  bool perspective_;
  matrix4 p_;
  f32 scale_, offset_;
};

// The table as it fills, nearest point first. The points that are left over are full fog at the far end.
class fog_table {
 public:
  fog_table(f32* f, f32* z) : f_(f), z_(z) {
    std::fill_n(f, fog_points, 0.0F);
    std::fill_n(z, fog_points, 1.0F);
  }

  void add(f32 depth, f32 factor) {
    z_[count_] = depth;
    f_[count_] = factor;
    ++count_;
  }

  // For a view whose depth was turned over: the points, turned back, ascend again, and those left over hold the
  // factor of the last one to depth 1.
  void turn_over() {
    if (count_ == 0) return;
    std::reverse(z_, z_ + count_);
    std::reverse(f_, f_ + count_);
    std::transform(z_, z_ + count_, z_, [](f32 depth) { return 1 - depth; });
    std::fill(f_ + count_, f_ + fog_points, f_[count_ - 1]);
  }

 private:
  f32* f_;
  f32* z_;
  usize count_ = 0;
};

// An inner point lies `part` of the way through the fog, and is raised by `lift` times the fall of the factor.
struct inner_point {
  f32 part, lift;
};

struct linear_fog {
  linear_fog(f32 start, f32 end)
      : a(start == end ? 0 : -1 / (end - start)),
        b(start == end ? 1 : 1 - a * start),
        low(std::min(start, end)),
        high(std::max(start, end)) {}

  f32 factor_at(f32 distance) const { return a * distance + b; }

  f32 a, b;
  f32 low, high;  // where the factor changes
};

void fit_linear_perspective(const gl_context* gl, const view_depth& view, fog_table& table) {
  constexpr inner_point inner[] = {{0.07F, 0.02F}, {0.24F, 0.025F}, {0.55F, 0.035F}};
  const linear_fog fog(gl->fog_start, gl->fog_end);
  const f32 first = std::max(fog.low, view.near);
  const f32 last = std::min(fog.high, view.far);
  const f32 fall = fog.factor_at(first) - fog.factor_at(last);

  table.add(view.depth_at(first), fog.factor_at(first));
  for (const inner_point& point : inner) {
    const f32 distance = first + point.part * (last - first);
    table.add(view.depth_at(distance), fog.factor_at(distance) + point.lift * fall);
  }
  table.add(view.depth_at(last), fog.factor_at(last));
}

f32 fog_density(const gl_context* gl) {
  constexpr f32 least = 1e-8F;
  return gl->fog_density > least ? gl->fog_density : least;
}

// The two exponential modes. Each counts as full fog from where its factor has fallen to this.
constexpr f32 faintest = 0.01F;

struct exp_fog {
  f32 factor_at(f32 distance) const { return static_cast<f32>(std::exp(static_cast<f64>(-density * distance))); }
  f32 distance_at(f32 factor) const { return static_cast<f32>(-std::log(static_cast<f64>(factor))) / density; }
  f32 reach() const { return 4.6051702F / density; }

  f32 density;
};

struct exp2_fog {
  f32 factor_at(f32 distance) const {
    const f32 x = density * distance;
    return static_cast<f32>(std::exp(static_cast<f64>(-(x * x))));
  }
  f32 distance_at(f32 factor) const {
    return static_cast<f32>(std::sqrt(-std::log(static_cast<f64>(factor)))) / density;
  }
  f32 reach() const { return 2.145966F / density; }

  f32 density;
};

struct exponential_fit {
  inner_point inner[fog_points - 2];
  f32 far_lift;
};

constexpr exponential_fit exp_ortho{{{0.3F, 0}, {0.63F, 0}, {0.9F, 0}}, 0};
constexpr exponential_fit exp_perspective{{{0.07F, 0.025F}, {0.24F, 0.03F}, {0.55F, 0.03F}}, 0.03F};
constexpr exponential_fit exp2_ortho{{{0.08F, 0}, {0.34F, 0}, {0.86F, 0}}, 0};
// The third lift looks like a slip for 0.03. It stays, because the device may rely on it.
constexpr exponential_fit exp2_perspective{{{0.04F, 0.01F}, {0.16F, 0.025F}, {0.48F, 0.3F}}, 0.03F};

// Here the inner points divide the fall of the factor between the distances `near` and `far`.
template <class Fog>
void fit_exponential(const Fog& fog, const exponential_fit& fit, const view_depth& view, f32 near, f32 far,
                     fog_table& table) {
  const bool ends_in_view = fog.reach() < far;
  const f32 first = fog.factor_at(near);
  const f32 fall = first - (ends_in_view ? faintest : fog.factor_at(far));

  table.add(0, first);
  for (const inner_point& point : fit.inner) {
    const f32 distance = fog.distance_at(first - point.part * fall);
    table.add(view.depth_at(distance), fog.factor_at(distance) + point.lift * fall);
  }
  if (ends_in_view) {
    table.add(view.depth_at(fog.reach()), 0);
  } else {
    table.add(1, fog.factor_at(far) + fit.far_lift * fall);
  }
}

void fit_exp_ortho(const gl_context* gl, const view_depth& view, fog_table& table) {
  const f32 behind_eye = std::min(view.near, 0.0F);
  fit_exponential(exp_fog{fog_density(gl)}, exp_ortho, view, view.near - behind_eye, view.far - behind_eye, table);
}

void fit_exp_perspective(const gl_context* gl, const view_depth& view, fog_table& table) {
  fit_exponential(exp_fog{fog_density(gl)}, exp_perspective, view, view.near, view.far, table);
}

void fit_exp2_ortho(const gl_context* gl, const view_depth& view, fog_table& table) {
  fit_exponential(exp2_fog{fog_density(gl)}, exp2_ortho, view, 0, view.ortho_extent, table);
}

// Depth is linear in the distance here, so this fit is exact.
void fit_linear_ortho(const gl_context* gl, const view_depth& view, fog_table& table) {
  const linear_fog fog(gl->fog_start, gl->fog_end);
  const auto add_ahead = [&](f32 distance) { table.add(view.depth_at(distance), fog.factor_at(distance)); };
  const auto add_behind = [&](f32 distance) { table.add(view.depth_at(-distance), fog.factor_at(distance)); };

  if (fog.low > view.far || fog.high < view.near) {
    const f32 everywhere = fog.factor_at(fog.low > view.far ? fog.low : fog.high);
    table.add(0, everywhere);
    table.add(1, everywhere);
  } else if (view.near < 0 && view.far > 0) {
    // The eye is inside the volume, and the fog the same on both sides of it.
    add_behind(-std::max(view.near, -fog.high));
    add_behind(fog.low);
    if (fog.low != 0) add_ahead(fog.low);
    add_ahead(std::min(view.far, fog.high));
  } else if (view.near < 0) {
    add_behind(-std::max(view.near, -fog.high));
    add_behind(-std::min(view.far, -fog.low));
  } else {
    add_ahead(std::max(view.near, fog.low));
    add_ahead(std::min(view.far, fog.high));
  }
}

void fit_exp2_perspective(const gl_context* gl, const view_depth& view, fog_table& table) {
  fit_exponential(exp2_fog{fog_density(gl)}, exp2_perspective, view, view.near, view.far, table);
}

// Fits the table with `fit` in the orientation that every fit is written for.
void fit_view(gl_context* gl, projection kind, f32* f, f32* z,
              void (*fit)(const gl_context*, const view_depth&, fog_table&)) {
  const view_depth view(gl, kind);
  fog_table table(f, z);
  fit(gl, view, table);
  if (view.toward_eye) table.turn_over();
}

}  // namespace

void tka_hxr_linear_ortho_fog(gl_context* gl, f32 f[fog_points], f32 z[fog_points]) {
  fit_view(gl, projection::orthographic, f, z, fit_linear_ortho);
}

void tka_hxr_exp2_perspective_fog(gl_context* gl, f32 f[fog_points], f32 z[fog_points]) {
  fit_view(gl, projection::perspective, f, z, fit_exp2_perspective);
}

void fit_fog(gl_context* gl, f32 f[fog_points], f32 z[fog_points]) {
  const bool ortho = tkaDrdIsOrtho(gl) != 0;
  const projection kind = ortho ? projection::orthographic : projection::perspective;
  switch (gl->fog_mode) {
    case GL_EXP:
      return fit_view(gl, kind, f, z, ortho ? fit_exp_ortho : fit_exp_perspective);
    case GL_EXP2:
      return fit_view(gl, kind, f, z, ortho ? fit_exp2_ortho : fit_exp2_perspective);
    default:
      return fit_view(gl, kind, f, z, ortho ? fit_linear_ortho : fit_linear_perspective);
  }
}

}  // namespace hxr
