/*
 * Turns a list of rectangles into its bounding box less a few holes. The box starts as a single
 * uncovered piece, the listed rectangles are cut out of it one after another, and the pieces that
 * survive are the holes. Far edges are exclusive during this work, so that touching pieces share a
 * coordinate, and become inclusive again for the caller.
 */
#include <limits>

#include "state/memory.h"
#include "window/rects.h"

namespace hxr {
namespace {

constexpr usize most_pieces = 4;  // of one subtraction

constexpr clip_rect half_open(const clip_rect& r) {
  // The edge stays at the largest s32, where adding one would overflow.
  const auto beyond = [](s32 last) { return last < std::numeric_limits<s32>::max() ? last + 1 : last; };
  return {r.x0, beyond(r.x1), r.y0, beyond(r.y1)};
}

constexpr clip_rect inclusive(const clip_rect& r) { return {r.x0, r.x1 - 1, r.y0, r.y1 - 1}; }

clip_rect bounding_box(std::span<const clip_rect> rects) {
  // Seeding with empty_rect would drag the box to the origin: a lone rectangle starting at x = 50
  // would give min(0, 50) = 0.
  clip_rect box = rects.empty() ? empty_rect : rects.front();
  for (const clip_rect& r : rects)
    box = {std::min(box.x0, r.x0), std::max(box.x1, r.x1), std::min(box.y0, r.y0), std::max(box.y1, r.y1)};
  return box;
}

// What no rectangle has covered yet, as half-open pieces in order.
class uncovered_region {
 public:
  bool start(const clip_rect& bound) {
    if (!pieces_.ensure(1)) return false;
    pieces_[0] = half_open(bound);
    count_ = 1;
    return true;
  }

  bool cover(const clip_rect& rect) {
    if (!spare_.ensure(most_pieces * count_)) return false;
    const clip_rect cut = half_open(rect);
    usize kept = 0;
    for (const clip_rect& piece : pieces()) {
      u32 parts = 1;
      // Without an overlap parts stays 1 and the piece is copied; a piece wholly covered yields 0
      // parts and disappears.
      if (!subtract_rect(&piece, &cut, &spare_[kept], &parts)) spare_[kept] = piece;
      kept += parts;
    }
    std::swap(pieces_, spare_);
    count_ = kept;
    return true;
  }

  // Joins each piece with the later ones that continue it downward.
  void merge_columns() {
    for (usize i = 0; i < count_; ++i) {
      clip_rect& upper = pieces_[i];
      usize kept = i + 1;
      // Compacts in place: kept does not pass the piece being read, so nothing unread is
      // overwritten.
      for (const clip_rect& lower : pieces().subspan(i + 1)) {
        if (lower.x0 == upper.x0 && lower.x1 == upper.x1 && lower.y0 == upper.y1) {
          upper.y1 = lower.y1;
        } else {
          pieces_[kept++] = lower;
        }
      }
      count_ = kept;
    }
  }

  std::span<const clip_rect> pieces() const { return pieces_.first(count_); }

 private:
  buffer<clip_rect> pieces_;
  buffer<clip_rect> spare_;
  usize count_ = 0;
};

}  // namespace

bool subtract_rect(const clip_rect* r, const clip_rect* cut, clip_rect pieces[4], u32* count) {
  const clip_rect shared{std::max(r->x0, cut->x0), std::min(r->x1, cut->x1), std::max(r->y0, cut->y0),
                         std::min(r->y1, cut->y1)};
  if (shared.x0 >= shared.x1 || shared.y0 >= shared.y1) return false;

  u32 n = 0;
  // The pieces above and below take the full width and the side ones just the shared rows, so none
  // overlap: {0, 10, 0, 10} less {2, 5, 3, 6} gives {0, 10, 0, 3}, {0, 2, 3, 6}, {5, 10, 3, 6} and
  // {0, 10, 6, 10}.
  if (shared.y0 != r->y0) pieces[n++] = {r->x0, r->x1, r->y0, shared.y0};
  if (shared.x0 != r->x0) pieces[n++] = {r->x0, shared.x0, shared.y0, shared.y1};
  if (shared.x1 != r->x1) pieces[n++] = {shared.x1, r->x1, shared.y0, shared.y1};
  if (shared.y1 != r->y1) pieces[n++] = {r->x0, r->x1, shared.y1, r->y1};
  *count = n;
  return true;
}

bool tka_hxr_compute_exclusion_list(const clip_list* list, u32 max_holes, clip_rect* bound, clip_list* holes) {
  *bound = empty_rect;
  holes->count = 0;

  const clip_rect box = bounding_box(list->view());
  uncovered_region region;
  if (!region.start(box)) return false;
  for (const clip_rect& rect : list->view())
    if (!region.cover(rect)) return false;
  region.merge_columns();
  // Merging may have lowered the count. The test precedes the writes because holes has room for
  // max_holes and no more.
  if (region.pieces().size() > max_holes) return false;

  *bound = box;
  for (const clip_rect& hole : region.pieces()) holes->rects[holes->count++] = inclusive(hole);
  return true;
}

}  // namespace hxr
