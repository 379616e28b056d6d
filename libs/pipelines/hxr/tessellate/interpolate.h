// The new vertices that cutting needs: on the edges of a triangle, and inside it. Each rounding here is deliberate.
#pragma once

#include "tessellate/tess_vertex.h"

namespace hxr {

// Points are measured from `vb` toward `va`. Two triangles name a shared edge alike, and so agree on its points.
struct edge {
  const tess_vertex* va;
  const tess_vertex* vb;
};

// Each attribute is a * u + b * v + c.
struct tess_planes {
  vertex_attributes a, b, c;
};

// Exact, which a difference of 32-bit integers is not.
constexpr f64 difference(s32 x, s32 y) { return static_cast<f64>(x) - static_cast<f64>(y); }

// Where an edge that is not level crosses the line `v`.
inline s32 eval_u(s32 v, edge along) {
  const auto& [va, vb] = along;
  const f64 t = difference(v, vb->iv) / difference(va->iv, vb->iv);
  return nearest_unit(static_cast<f32>(difference(va->iu, vb->iu) * t + vb->iu));
}

// Whether `b` lies to the right of the line from `a` up to `c`.
inline bool eval_side(const tess_vertex& a, const tess_vertex& b, const tess_vertex& c) {
  if (c.iv == a.iv) return c.iu < b.iu;
  return b.iu > difference(b.iv, a.iv) * difference(c.iu, a.iu) / difference(c.iv, a.iv) + a.iu;
}

inline void place_at(s32 iu, s32 iv, tess_vertex& out) {
  out.fu = static_cast<f32>(iu);
  out.fv = static_cast<f32>(iv);
  out.iu = to_s32(out.fu);
  out.iv = to_s32(out.fv);
}

template <class Variant>
void interpolate(edge along, f64 t, tess_vertex& out) {
  Variant::for_each([t](f32& between, f32 a,
                        f32 b) { between = static_cast<f32>(static_cast<f64>(a - b) * t + static_cast<f64>(b)); },
                    out.attributes, along.va->attributes, along.vb->attributes);
}

// The point of an edge whose coordinates are known.
template <class Variant>
void edge_point(s32 iu, s32 iv, edge along, tess_vertex& out) {
  const auto& [va, vb] = along;
  const f64 t = va->iv != vb->iv ? difference(iv, vb->iv) / difference(va->iv, vb->iv)
                                 : difference(iu, vb->iu) / difference(va->iu, vb->iu);
  place_at(iu, iv, out);
  interpolate<Variant>(along, t, out);
}

// The point at which an edge that is not upright crosses the line `iu`.
template <class Variant>
void edge_point_at_u(s32 iu, edge along, tess_vertex& out) {
  const auto& [va, vb] = along;
  const f64 t = difference(iu, vb->iu) / difference(va->iu, vb->iu);
  out.fu = static_cast<f32>(iu);
  out.fv = static_cast<f32>(difference(va->iv, vb->iv) * t + vb->iv);
  out.iu = to_s32(out.fu);
  out.iv = nearest_unit(out.fv);
  interpolate<Variant>(along, t, out);
}

// False for a triangle that has no planes: as far as single precision can tell, its coordinates lie on one line.
template <class Variant>
bool fit_planes(const tess_vertex& p0, const tess_vertex& p1, const tess_vertex& p2, tess_planes& planes) {
  const auto du1 = static_cast<f32>(difference(p0.iu, p1.iu));
  const auto dv1 = static_cast<f32>(difference(p0.iv, p1.iv));
  const auto du2 = static_cast<f32>(difference(p0.iu, p2.iu));
  const auto dv2 = static_cast<f32>(difference(p0.iv, p2.iv));
  const f32 determinant = du1 * dv2 - dv1 * du2;
  if (determinant == 0) return false;

  const f64 reciprocal = 1.0 / static_cast<f64>(determinant);
  const auto fit = [&](f32& a, f32& b, f32& c, f32 at0, f32 at1, f32 at2) {
    const f32 e1 = at0 - at1;
    const f32 e2 = at0 - at2;
    a = static_cast<f32>(static_cast<f64>(dv2 * e1 - dv1 * e2) * reciprocal);
    b = static_cast<f32>(static_cast<f64>(du1 * e2 - du2 * e1) * reciprocal);
    c = (at0 - a * static_cast<f32>(p0.iu)) - b * static_cast<f32>(p0.iv);
  };
  Variant::for_each(fit, planes.a, planes.b, planes.c, p0.attributes, p1.attributes, p2.attributes);
  return true;
}

template <class Variant>
void plane_point(s32 iu, s32 iv, const tess_planes& planes, tess_vertex& out) {
  place_at(iu, iv, out);
  Variant::for_each([u = out.fu, v = out.fv](f32& value, f32 a, f32 b, f32 c) { value = (a * u + b * v) + c; },
                    out.attributes, planes.a, planes.b, planes.c);
}

}  // namespace hxr
