/*
 * Fills a rectangle of the screen by feeding the drawing engine block, fast or page fills.
 * hxr_fast_fill clips the rectangle, picks the geometry that suits the frame buffer's
 * configuration and enters `filler` at the level the mode asks for. From there a fill steps down
 * when it is too small: page_fill falls back to fast_fill, and fast_fill to block_fill. Registers
 * go out in groups whose order matters, with the width stored last.
 */
#include <algorithm>
#include <array>

#include "pixel/fill.h"
#include "pixel/placement.h"

namespace hxr {
namespace {

// How one configuration of the frame buffer is cut into blocks and pages.
struct fill_geometry {
  s32 fast_threshold;  // the least area that is worth the set-up, as is page_threshold
  s32 block_rows, block_pixels;
  s32 page_threshold;
  s32 page_rows, page_pixels;
  s32 column;  // a fast fill starts and ends on multiples of this

  s32 page_word() const { return 4 * page_pixels; }  // the page set-up takes the width in bytes
  s32 x_alignment() const { return block_pixels / 4; }
};

// Each page threshold here and below equals four whole pages; in this one 4 * 16 * 80 = 5120.
constexpr fill_geometry std_geometry{192, 4, 32, 5120, 16, 80, 1};
constexpr fill_geometry stereo_geometry{128, 2, 32, 2560, 8, 80, 1};
constexpr fill_geometry hires_geometry{320, 4, 64, 10240, 16, 160, 8};

// Division truncates towards zero, so a negative value smaller in size than `unit` gives 0.
// page_fill relies on this.
constexpr s32 round_down(s32 value, s32 unit) { return value / unit * unit; }
constexpr s32 round_up(s32 value, s32 unit) { return round_down(value + unit - 1, unit); }
constexpr s32 area_of(const screen_box& box) { return box.width * box.height; }

// The store of a width ends each group, and starts the engine.
class filler {
 public:
  filler(fifo queue, const fill_geometry& geometry) : queue_(queue), geometry_(geometry) {}

  void block_fill(const screen_box& box) {
    reservation out = queue_.reserve(5);
    out.store(reg::draw_op, draw_op::block_fill);
    out.store(reg::fill_block_y, box.y);
    out.store(reg::fill_block_x, box.x);
    out.store(reg::fill_height, box.height);
    out.store(reg::fill_width, box.width);
  }

  void fast_fill(screen_box box) {
    if (area_of(box) < geometry_.fast_threshold) return block_fill(box);
    // Has to precede the reservation, because trimming may queue block fills of its own, which set
    // draw_op to block_fill.
    if (!trim_to_columns(box)) return;
    reservation out = queue_.reserve(11);
    out.store(reg::draw_op, draw_op::fast_fill);
    store_block_set_up(out);
    store_fast_rectangle(out, box, reg::fill_last_width);
  }

  void page_fill(screen_box box) {
    const s32 x = round_up(box.x, geometry_.page_pixels);
    const s32 y = round_up(box.y, geometry_.page_rows);
    // With the standard geometry, a box at 10, 5 of 200 by 100 holds pages at 80, 16 of 80 by 80.
    // That is 6400 pixels, enough for a page fill. A box that ends before the first page boundary
    // falls short by less than a page, so its size rounds to 0 and not below.
    const screen_box pages{x, y, round_down(box.x + box.width - x, geometry_.page_pixels),
                           round_down(box.y + box.height - y, geometry_.page_rows)};
    if (area_of(pages) < geometry_.page_threshold) return fast_fill(box);
    // Trimming cannot cut into `pages`, as the page width of 160 is a multiple of the 8 columns
    // used in high resolution.
    if (!trim_to_columns(box)) return;

    reservation out = queue_.reserve(16);
    out.store(reg::draw_op, draw_op::fast_fill);
    store_block_set_up(out);
    store_group(out, fill_phase::page_set_up, {0, 0, geometry_.page_word(), geometry_.page_rows}, reg::fill_width);
    store_group(out, fill_phase::page_rectangle, pages, reg::fill_last_width);
    fill_edges(box, pages);
  }

 private:
  static void store_group(reservation& out, u32 phase, const screen_box& box, reg width_register) {
    out.store(reg::fill_phase, phase);
    out.store(reg::fill_y, box.y);
    out.store(reg::fill_x, box.x);
    out.store(reg::fill_height, box.height);
    out.store(width_register, box.width);
  }

  void store_block_set_up(reservation& out) const {
    store_group(out, fill_phase::block_set_up, {0, 0, geometry_.block_pixels, geometry_.block_rows}, reg::fill_width);
  }

  // The engine counts the size from the corner of the first block.
  void store_fast_rectangle(reservation& out, screen_box box, reg width_register) const {
    // A box at 10, 5 of 20 by 6 is sent as 22 by 7 in the standard geometry, where x aligns to 8
    // and a block has 4 rows. The position itself is sent unrounded.
    box.width += box.x % geometry_.x_alignment();
    box.height += box.y % geometry_.block_rows;
    store_group(out, fill_phase::fast_rectangle, box, width_register);
  }

  // In high resolution the partial columns at both ends need block fills, and the rest lies in both colour buffers.
  // False when that leaves nothing.
  bool trim_to_columns(screen_box& box) {
    if (geometry_.column == 1) return true;
    // With columns of 8, a box at x = 13 and 30 wide loses a head of 3 and a tail of 3, leaving 24
    // from x = 16. The limit to box.width keeps the head inside a box that ends before the next
    // boundary.
    if (const s32 head = std::min(round_up(box.x, geometry_.column) - box.x, box.width); head != 0) {
      block_fill({box.x, box.y, head, box.height});
      box.x += head;
      box.width -= head;
    }
    if (const s32 tail = box.width % geometry_.column; tail != 0) {
      box.width -= tail;
      block_fill({box.x + box.width, box.y, tail, box.height});
    }
    if (box.width == 0) return false;
    // Comes after the block fills, which must still go through the buffer selection that was in
    // force.
    queue_.write(reg::FBC, fbc::write_buffer_enable::ab);
    return true;
  }

  void fill_edges(const screen_box& box, const screen_box& pages) {
    const s32 right = pages.x + pages.width;
    const s32 below = pages.y + pages.height;
    // The side strips take the full height and the other two only the width of the pages, so no
    // corner is filled twice. For the box at 10, 5 above they are 70 and 50 wide, then 11 and 9
    // high.
    std::array<screen_box, 4> edges{{{box.x, box.y, pages.x - box.x, box.height},
                                     {right, box.y, box.x + box.width - right, box.height},
                                     {pages.x, box.y, pages.width, pages.y - box.y},
                                     {pages.x, below, pages.width, box.y + box.height - below}}};
    // Empty strips are dropped first so that the last one left is known: it alone must store
    // fill_last_width.
    const auto end = std::remove_if(edges.begin(), edges.end(), [](const auto& edge) { return area_of(edge) == 0; });
    if (end == edges.begin()) return;

    reservation set_up = queue_.reserve(5);
    store_block_set_up(set_up);
    for (auto edge = edges.begin(); edge != end; ++edge) {
      reservation out = queue_.reserve(5);
      store_fast_rectangle(out, *edge, edge + 1 == end ? reg::fill_last_width : reg::fill_width);
    }
  }

  fifo queue_;
  const fill_geometry& geometry_;
};

void page_fill_std(fifo queue, const screen_box& box) { filler(queue, std_geometry).page_fill(box); }
void page_fill_stereo(fifo queue, const screen_box& box) { filler(queue, stereo_geometry).page_fill(box); }
void page_fill_hires(fifo queue, const screen_box& box) { filler(queue, hires_geometry).page_fill(box); }

struct configuration {
  const fill_geometry& geometry;
  void (*page_fill)(fifo queue, const screen_box& box);
};

configuration configuration_of(const dp_info& dp) {
  // High resolution is tested first and so wins when stereo is set as well.
  if (dp.fb_hires != 0) return {hires_geometry, page_fill_hires};
  if (dp.fb_stereo) return {stereo_geometry, page_fill_stereo};
  return {std_geometry, page_fill_std};
}

bool has_page_fill(const dp_info& dp) {
  return (dp.attribute(device_attribute::features_word) & device_attribute::no_page_fill) == 0;
}

}  // namespace

void hxr_fast_fill(fill_mode mode, fifo queue, const dp_info& dp, const clip_rect& rectangle) {
  const clip_rect visible = intersection(rectangle, whole_screen);
  if (is_empty(visible)) return;
  const screen_box box{visible.x0, visible.y0, width_of(visible), height_of(visible)};

  const configuration board = configuration_of(dp);
  if (mode == fill_mode::block) {
    filler(queue, board.geometry).block_fill(box);
  } else if (mode == fill_mode::page && has_page_fill(dp)) {
    // A page request on a device without page fills takes the branch below and is done as a fast
    // fill.
    board.page_fill(queue, box);
  } else {
    filler(queue, board.geometry).fast_fill(box);
  }
}

}  // namespace hxr
