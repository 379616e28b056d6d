// A triangle is cut into rows along the level tile lines, and each row into pieces along the upright ones. The outline
// of a row is two chains of points, the lower and the upper, which are walked from left to right together. Points on
// upright lines are made as the walk reaches them, so a triangle of any width needs no memory.

#include <optional>

#include "tessellate/parsers.h"
#include "tessellate/tessellate.h"

namespace hxr {
namespace {

using replacement = vertex_header::replacement;

// Filled in below for each variant. They are constants, so a call through a slot is a direct one.
template <class Variant>
constexpr tess_func_set funcs{};

struct sorted_triangle {
  const tess_vertex* bottom;
  const tess_vertex* mid;
  const tess_vertex* top;
  bool mirrored;  // sorting has changed the winding
};

sorted_triangle sort_by_v(const tess_vertex& p0, const tess_vertex& p1, const tess_vertex& p2) {
  const bool swapped = p1.iv < p2.iv;
  const tess_vertex* high = swapped ? &p2 : &p1;
  const tess_vertex* low = swapped ? &p1 : &p2;
  if (p0.iv >= high->iv) return {low, high, &p0, swapped};
  if (low->iv > p0.iv) return {&p0, low, high, swapped};
  return {low, &p0, high, !swapped};
}

// The way up one side of a row, from corner to corner. It may bend at the triangle's middle vertex.
struct row_side {
  const tess_vertex* from;
  const tess_vertex* bend;  // or null
  const tess_vertex* to;
  edge below, above;  // the bend

  s32 bend_u() const { return (bend != nullptr ? bend : from)->iu; }
};

// Half the outline of a row, in order of u: its corners, and between them the points on upright tile lines.
class tess_chain {
 public:
  // One corner or, with none, the points of `along` from `u` up to before `end`.
  struct stretch {
    const tess_vertex* corner;
    edge along;
    bool inside;  // `along` is a level tile line through the triangle
    s32 u, end;
  };

  explicit tess_chain(tile_grid grid) : grid_(grid) {}

  void add_corner(const tess_vertex* corner) { stretches_[count_++] = {corner, {}, false, corner->iu, corner->iu}; }

  // Nothing unless a tile line lies strictly after `from` and before `to`.
  void add_crossings(s32 from, s32 to, edge along, bool inside = false) {
    const s32 first = grid_.line_after(from);
    if (first < to) stretches_[count_++] = {nullptr, along, inside, first, to};
  }

  void add_line(const tess_vertex* left, const tess_vertex* right) {
    add_corner(left);
    if (right == left) return;
    add_crossings(left->iu, right->iu, {left, right}, true);
    add_corner(right);
  }

  bool empty() const { return next_ == count_; }
  const stretch& next() const { return stretches_[next_]; }
  bool continues_by(s32 u) const { return !empty() && next().u <= u; }

  // Moves past the next point. One that is not a corner is made by `make`, and outlasts the next such.
  template <class Make>
  const tess_vertex* take(Make& make) {
    stretch& current = stretches_[next_];
    if (current.corner != nullptr) {
      ++next_;
      return current.corner;
    }
    tess_vertex& point = made_[made_count_++ % made_.size()];
    make(current, point);
    current.u += grid_.size();
    if (current.u >= current.end) ++next_;
    return &point;
  }

 private:
  static constexpr usize max_stretches = 9;  // three for the line, and three for each side

  tile_grid grid_;
  usize count_ = 0;
  usize next_ = 0;
  usize made_count_ = 0;
  std::array<stretch, max_stretches> stretches_;
  std::array<tess_vertex, 2> made_;
};

// What of the sides leans outward faces down, and so belongs to the lower chain.
void trace_lower(const row_side& left, const row_side& right, tess_chain& chain) {
  chain.add_crossings(left.to->iu, left.bend_u(), left.above);
  if (left.bend != nullptr && left.bend->iu <= left.from->iu) chain.add_corner(left.bend);
  chain.add_crossings(left.bend_u(), left.from->iu, left.below);
  chain.add_line(left.from, right.from);
  chain.add_crossings(right.from->iu, right.bend_u(), right.below);
  if (right.bend != nullptr && right.bend->iu >= right.from->iu) chain.add_corner(right.bend);
  chain.add_crossings(right.bend_u(), right.to->iu, right.above);
}

void trace_upper(const row_side& left, const row_side& right, tess_chain& chain) {
  chain.add_crossings(left.from->iu, left.bend_u(), left.below);
  if (left.bend != nullptr && left.bend->iu > left.from->iu) chain.add_corner(left.bend);
  chain.add_crossings(left.bend_u(), left.to->iu, left.above);
  chain.add_line(left.to, right.to);
  chain.add_crossings(right.to->iu, right.bend_u(), right.above);
  if (right.bend != nullptr && right.bend->iu < right.from->iu) chain.add_corner(right.bend);
  chain.add_crossings(right.bend_u(), right.from->iu, right.below);
}

// The part of a triangle within one tile, as a fan or two.
class piece {
 public:
  void add(const tess_vertex* vertex, u32 header) {
    if (count_ < vertices_.size()) vertices_[count_++] = {vertex, header};
  }

  std::span<const piece_vertex> vertices() const { return {vertices_.data(), count_}; }

 private:
  usize count_ = 0;
  std::array<piece_vertex, 9> vertices_;  // at most a row's five corners, and two points on either tile line
};

// Cuts one triangle that does not fit into a tile.
template <class Variant>
class cutter {
 public:
  cutter(const tess_vertex& p0, const tess_vertex& p1, const tess_vertex& p2, bool reversed, tile_caches& caches)
      : given_{&p0, &p1, &p2},
        sorted_(sort_by_v(p0, p1, p2)),
        bends_right_(eval_side(*sorted_.bottom, *sorted_.mid, *sorted_.top)),
        winding_(winding_bit(reversed ^ sorted_.mirrored ^ bends_right_)),
        caches_(caches),
        grid_(caches.grid()) {}

  void cut() {
    std::array<std::array<tess_vertex, 2>, 2> line_ends;  // of the lines below and above a row, in turn
    const tess_vertex* left = sorted_.bottom;
    const tess_vertex* right = sorted_.bottom;
    for (s32 v = grid_.line_before(sorted_.bottom->iv); left != sorted_.top && !caches_.failed(); v += grid_.size()) {
      const tess_vertex* new_left = sorted_.top;
      const tess_vertex* new_right = sorted_.top;
      if (v + grid_.size() < sorted_.top->iv) {
        auto& ends = line_ends[static_cast<usize>(grid_.tile_of(v) & 1)];
        cross_line(v + grid_.size(), ends[0], ends[1]);
        new_left = &ends[0];
        new_right = &ends[1];
      }
      output_tri_row(side(false, v, left, new_left), side(true, v, right, new_right), v);
      left = new_left;
      right = new_right;
    }
  }

 private:
  // The edge of one side that rises from the line `v`.
  edge edge_at(bool right, s32 v) const {
    const auto& [bottom, mid, top, mirrored] = sorted_;
    if (right != bends_right_) return {bottom, top};
    return v < mid->iv ? edge{bottom, mid} : edge{mid, top};
  }

  void cross_line(s32 v, tess_vertex& left, tess_vertex& right) const {
    const edge left_edge = edge_at(false, v);
    const edge right_edge = edge_at(true, v);
    const s32 left_u = eval_u(v, left_edge);
    funcs<Variant>.eval_point(left_u, v, left_edge, left);
    // Rounding must not make the sides of a sliver change places.
    funcs<Variant>.eval_point(std::max(left_u, eval_u(v, right_edge)), v, right_edge, right);
  }

  // One side of the row above the line `v`.
  row_side side(bool right, s32 v, const tess_vertex* from, const tess_vertex* to) const {
    const auto& [bottom, mid, top, mirrored] = sorted_;
    const bool past_start = from == bottom || mid->iv > v || (right && mid->iv == v);
    const bool before_end = to == top || mid->iv < v + grid_.size();
    if (right == bends_right_ && past_start && before_end) return {from, mid, to, {bottom, mid}, {mid, top}};
    const edge straight = edge_at(right, v);
    return {from, nullptr, to, straight, straight};
  }

  [[gnu::noinline, gnu::flatten]] void make_point(const tess_chain::stretch& at, tess_vertex& point) {
    if (!at.inside) return funcs<Variant>.eval_point_u(at.u, at.along, point);

    if (!has_planes_.has_value())
      has_planes_ = funcs<Variant>.coefficients(*given_[0], *given_[1], *given_[2], planes_);
    if (*has_planes_)
      funcs<Variant>.eval_row_point(at.u, at.along.va->iv, planes_, point);
    else
      funcs<Variant>.eval_point(at.u, at.along.va->iv, at.along, point);
  }

  void output_tri_row(const row_side& left, const row_side& right, s32 v) {
    tess_chain lower(grid_);
    tess_chain upper(grid_);
    trace_lower(left, right, lower);
    trace_upper(left, right, upper);

    auto make = [this](const tess_chain::stretch& at, tess_vertex& point) { make_point(at, point); };
    const u32 forward = winding_;
    const u32 backward = winding_ ^ vertex_header::reverse_winding;
    const tess_vertex* low = lower.take(make);
    const tess_vertex* high = upper.take(make);

    // Each piece starts from the last points of the one before.
    for (s32 u = grid_.line_before(std::min(low->iu, high->iu)); !lower.empty() || !upper.empty(); u += grid_.size()) {
      const s32 end = u + grid_.size();
      piece part;
      if (!lower.empty()) {
        // A fan about the upper point takes in the lower chain, and turns into one about the last lower point.
        part.add(high, forward | replacement::restart);
        part.add(low, forward | replacement::middle);
        while (lower.continues_by(end)) part.add(low = lower.take(make), forward | replacement::middle);
        if (upper.continues_by(end)) part.add(high = upper.take(make), forward | replacement::middle);
        if (upper.continues_by(end)) part.add(high = upper.take(make), backward | replacement::oldest);
      } else {
        part.add(low, backward | replacement::restart);
        part.add(high, backward | replacement::middle);
      }
      while (upper.continues_by(end)) part.add(high = upper.take(make), backward | replacement::middle);
      funcs<Variant>.output_tri(part.vertices(), {u, v}, caches_);
    }
  }

  std::array<const tess_vertex*, 3> given_;
  sorted_triangle sorted_;
  bool bends_right_;  // the middle vertex is on the right side
  u32 winding_;       // of a piece that goes round counter-clockwise in the texture
  tile_caches& caches_;
  tile_grid grid_;
  std::optional<bool> has_planes_;  // few triangles need them
  tess_planes planes_;
};

// The tiles that a triangle covers in one direction. It does not enter one whose line it only touches.
struct tile_span {
  s32 low, high;  // coordinates

  tile_span(s32 a, s32 b, s32 c) : low(std::min({a, b, c})), high(std::max({a, b, c})) {}

  bool is_on_grid() const { return on_grid(low) && on_grid(high); }
  s64 tiles(tile_grid grid) const { return grid.tile_of(std::max(low, high - 1)) - grid.tile_of(low) + 1; }
  // Coordinate 1 of the texture shows its last texels, but 0 its first.
  bool along_far_line(tile_grid grid) const { return low == high && low != 0 && grid.line_before(low) == low; }
};

template <s32 tess_vertex::*Rounded, f32 tess_vertex::*Exact>
void move_off_line(tess_vertex& p0, tess_vertex& p1, tess_vertex& p2, tile_span& span) {
  const f32 exact = sort_by_v(p0, p1, p2).bottom->*Exact - 1;
  span.high = --span.low;
  for (tess_vertex* vertex : {&p0, &p1, &p2}) {
    vertex->*Rounded = span.low;
    vertex->*Exact = exact;
  }
}

template <class Variant>
[[gnu::always_inline]] inline void output_whole(const tess_vertex& p0, const tess_vertex& p1, const tess_vertex& p2,
                                                bool reversed, tile_origin origin, tile_caches& caches) {
  const u32 winding = winding_bit(reversed);
  const std::array<piece_vertex, 3> whole{{{&p0, winding | replacement::restart},
                                           {&p1, winding | replacement::middle},
                                           {&p2, winding | replacement::middle}}};
  cache_vertices<Variant>(whole, origin, caches);
}

template <class Variant>
[[gnu::noinline, gnu::flatten]] void tessellate_across_lines(tess_vertex& p0, tess_vertex& p1, tess_vertex& p2,
                                                             bool reversed, tile_caches& caches) {
  const tile_grid grid = caches.grid();
  tile_span across(p0.iu, p1.iu, p2.iu);
  tile_span down(p0.iv, p1.iv, p2.iv);
  if (!across.is_on_grid() || !down.is_on_grid()) return;
  if (across.along_far_line(grid)) move_off_line<&tess_vertex::iu, &tess_vertex::fu>(p0, p1, p2, across);
  if (down.along_far_line(grid)) move_off_line<&tess_vertex::iv, &tess_vertex::fv>(p0, p1, p2, down);

  const s64 tiles = across.tiles(grid) * down.tiles(grid);
  if (tiles == 1)
    output_whole<Variant>(p0, p1, p2, reversed, {grid.line_before(across.low), grid.line_before(down.low)}, caches);
  else if (tiles <= max_tiles_per_triangle)
    cutter<Variant>(p0, p1, p2, reversed, caches).cut();
}

// Whether three coordinates lie in the same tile of the grid, and not all on its line.
bool inside_one_tile(s32 a, s32 b, s32 c, tile_grid grid) {
  return grid.tile_of((a ^ b) | (a ^ c)) == 0 && grid.line_before(a) != (a | b | c) && on_grid(a);
}

template <class Variant>
void tessellate_tri(tess_vertex& p0, tess_vertex& p1, tess_vertex& p2, bool reversed, tile_caches& caches) {
  const tile_grid grid = caches.grid();
  if (inside_one_tile(p0.iu, p1.iu, p2.iu, grid) && inside_one_tile(p0.iv, p1.iv, p2.iv, grid)) [[likely]]
    output_whole<Variant>(p0, p1, p2, reversed, {grid.line_before(p0.iu), grid.line_before(p0.iv)}, caches);
  else
    tessellate_across_lines<Variant>(p0, p1, p2, reversed, caches);
}

#define HXR_TESS_FUNCS(suffix, color, normal)                                                                \
  bool tka_hxr_coefficients##suffix(const tess_vertex& p0, const tess_vertex& p1, const tess_vertex& p2,     \
                                    tess_planes& planes) {                                                   \
    return fit_planes<variant<color, normal>>(p0, p1, p2, planes);                                           \
  }                                                                                                          \
  void tka_hxr_eval_point##suffix(s32 iu, s32 iv, edge along, tess_vertex& out) {                            \
    edge_point<variant<color, normal>>(iu, iv, along, out);                                                  \
  }                                                                                                          \
  void tka_hxr_eval_point_u##suffix(s32 iu, edge along, tess_vertex& out) {                                  \
    edge_point_at_u<variant<color, normal>>(iu, along, out);                                                 \
  }                                                                                                          \
  void tka_hxr_eval_row_point##suffix(s32 iu, s32 iv, const tess_planes& planes, tess_vertex& out) {         \
    plane_point<variant<color, normal>>(iu, iv, planes, out);                                                \
  }                                                                                                          \
  [[gnu::noinline]] void tka_hxr_output_tri##suffix(std::span<const piece_vertex> piece, tile_origin origin, \
                                                    tile_caches& caches) {                                   \
    if (piece.size() >= 3) cache_vertices<variant<color, normal>>(piece, origin, caches);                    \
  }                                                                                                          \
  void tka_hxr_output_tristrip##suffix(std::span<const piece_vertex> vertices, tile_origin origin,           \
                                       tile_caches& caches) {                                                \
    cache_vertices<variant<color, normal>>(vertices, origin, caches);                                        \
  }                                                                                                          \
  template <>                                                                                                \
  constexpr tess_func_set funcs<variant<color, normal>>{                                                     \
      tka_hxr_coefficients##suffix,           tka_hxr_eval_point##suffix, tka_hxr_eval_point_u##suffix,      \
      tka_hxr_eval_row_point##suffix,         tka_hxr_output_tri##suffix, tka_hxr_output_tristrip##suffix,   \
      tessellate_tri<variant<color, normal>>, output_tri##suffix##_cache};

HXR_TESS_VARIANTS(HXR_TESS_FUNCS)

}  // namespace

const tess_func_set* tess_funcs_for(bool has_color, bool has_normal) {
  if (has_color) return has_normal ? &funcs<variant<true, true>> : &funcs<variant<true, false>>;
  return has_normal ? &funcs<variant<false, true>> : &funcs<variant<false, false>>;
}

}  // namespace hxr
