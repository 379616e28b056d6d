#include <algorithm>

#include "pixel/operations.h"
#include "pixel/raster_state.h"

namespace hxr {
namespace {

constexpr s32 word_bits = 32;
constexpr s32 word_bytes = 4;

constexpr isize row_bytes_of(s32 width) { return (isize{width} + 7) >> 3; }

// Up to four bytes, with the leftmost pixel in bit 31.
u32 data_word(const u8* bytes, isize count) {
  if (count == word_bytes) return load_big_endian<u32>(bytes);
  u32 word = 0;
  for (isize i = 0; i < count; ++i) word |= u32{bytes[i]} << (word_bits - 8 * (i + 1));
  return word;
}

// Each row needs one entry. Those that the estimate covers are reserved together, which spares a test for each and
// leaves the device to be asked at the same rows.
template <isize RowBytes>
[[gnu::always_inline]] inline void send_rows(fifo queue, const u8* row, s32 rows) {
  while (rows > 0) {
    const s32 burst = std::clamp(queue.free_count() - fifo::margin, 1, rows);
    reservation out = queue.reserve(burst);
#pragma GCC unroll 4
    for (s32 i = 0; i < burst; ++i, row += RowBytes) out.store(reg::bitmap_data, data_word(row, RowBytes));
    rows -= burst;
  }
}

// Rows of one word each. The engine steps from row to row by itself.
[[gnu::always_inline]] inline void send_narrow(fifo queue, u32 origin, s32 columns, s32 rows, const u8* bottom_row,
                                               isize row_bytes) {
  reservation out = queue.reserve(3);
  out.store(reg::bitmap_origin, origin);
  out.store(reg::bitmap_count, columns);
  out.store(reg::bitmap_step, bitmap::row_up);
  if (row_bytes == 1) return send_rows<1>(queue, bottom_row, rows);
  if (row_bytes == 2) return send_rows<2>(queue, bottom_row, rows);
  if (row_bytes == 3) return send_rows<3>(queue, bottom_row, rows);
  send_rows<word_bytes>(queue, bottom_row, rows);
}

// `count` pixels from bit `first_bit` of the first byte: the rest of that byte, whole words, and a tail.
void send_wide_row(fifo queue, u32 origin, const u8* bytes, s32 first_bit, s32 count) {
  const s32 end_byte = (first_bit + count) / 8;
  const s32 tail_bits = (first_bit + count) % 8;

  const s32 head_bits = end_byte == 0 ? count : 8 - first_bit;
  reservation head = queue.reserve(4);
  head.store(reg::bitmap_origin, origin);
  head.store(reg::bitmap_count, head_bits);
  head.store(reg::bitmap_step, head_bits);
  head.store(reg::bitmap_data, data_word(bytes, 1) << first_bit);

  s32 next = 1;
  for (; next + word_bytes <= end_byte; next += word_bytes) {
    reservation out = queue.reserve(3);
    out.store(reg::bitmap_count, word_bits);
    out.store(reg::bitmap_step, word_bits);
    out.store(reg::bitmap_data, data_word(bytes + next, word_bytes));
  }
  if (next > end_byte) return;

  // Without tail bits the end byte may lie beyond the row.
  reservation tail = queue.reserve(2);
  tail.store(reg::bitmap_count, 8 * (end_byte - next) + tail_bits);
  tail.store(reg::bitmap_data, data_word(bytes + next, end_byte - next + (tail_bits != 0 ? 1 : 0)));
}

void send_wide(fifo queue, const clip_rect& piece, const u8* bottom_row, isize row_bytes, isize skipped) {
  for (s32 row = 0; row < height_of(piece); ++row) {
    send_wide_row(queue, bitmap::point(piece.x0, piece.y1 - row), bottom_row + row * row_bytes + skipped / 8,
                  static_cast<s32>(skipped % 8), width_of(piece));
  }
}

// One bitmap of a list, with its bottom left corner in window coordinates.
struct listed_bitmap {
  s64 x, y;
  s32 width, height;
  const u8* rows;
};

[[gnu::noinline]] void send_clipped(gl_context* gl, listed_bitmap bits) {
  const placement where = place(window_of(gl).win_rect, bits.x, bits.y, bits.width, bits.height);
  const isize row_bytes = row_bytes_of(bits.width);
  fifo_run queue(fifo_of(gl));
  for_each_piece(*gl->clip_list_ptr, where.visible, [&](const clip_rect& piece) {
    const u8* bottom_row = bits.rows + (where.bottom - piece.y1) * row_bytes;
    const isize skipped = piece.x0 - where.left;
    if (row_bytes <= word_bytes && skipped == 0) {
      send_narrow(queue, bitmap::point(piece.x0, piece.y1), width_of(piece), height_of(piece), bottom_row, row_bytes);
    } else {
      send_wide(queue, piece, bottom_row, row_bytes, skipped);
    }
  });
}

// Text is mostly small bitmaps in a window that nothing covers, and those need no clipping.
class glyph_sender {
 public:
  explicit glyph_sender(gl_context* gl) : origin_(place(window_of(gl).win_rect, 0, 0, 0, 0)) {
    if (gl->clip_list_ptr->count == 1) open_ = intersection(gl->clip_list_ptr->rects[0], whole_screen);
  }

  // False when the bitmap is not one of those.
  bool send(fifo queue, const listed_bitmap& bits) const {
    if (bits.width < 1 || bits.width > word_bits || bits.height < 1) return false;
    const s64 left = origin_.left + bits.x;
    const s64 bottom = origin_.bottom - bits.y;
    if (left < open_.x0 || left + bits.width - 1 > open_.x1 || bottom > open_.y1 || bottom - bits.height + 1 < open_.y0)
      return false;

    send_narrow(queue, bitmap::point(static_cast<s32>(left), static_cast<s32>(bottom)), bits.width, bits.height,
                bits.rows, row_bytes_of(bits.width));
    return true;
  }

 private:
  placement origin_;
  clip_rect open_ = empty_rect;
};

void load_bitmap_constants(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  const u32 x_source = ci.blend_flags.any() || window_of(gl).overlay ? ppc::x_channel_source::constant : 0;
  reservation out = fifo_of(gl).reserve(3);
  out.store(reg::PPC, ppc::color_channel_source::constant | ppc::z_channel_source::constant | x_source);
  out.store(reg::const_z, raster_depth(gl));
  out.store(reg::const_color, raster_color_word(gl));
  ci.fg_color_borrowed = true;
}

}  // namespace

void tka_jvr_bitmaps(gl_context* gl, s32 count, const s32* width, const s32* height, const f32* xorig, const f32* yorig,
                     const f32* xmove, const f32* ymove, const u8* const* data) {
  if (!draws_color(context_of(gl))) return;
  load_bitmap_constants(gl);

  const glyph_sender glyphs(gl);
  fifo_run queue(fifo_of(gl));
  f32 x = gl->raster_pos[0];
  f32 y = gl->raster_pos[1];
  for (s32 i = 0; i < count; x += xmove[i], y += ymove[i], ++i) {
    const listed_bitmap bits{pixel_at(x - raster_offset - xorig[i]), pixel_at(y - raster_offset - yorig[i]), width[i],
                             height[i], data[i]};
    if (!glyphs.send(queue, bits)) queue.step_aside([&] { send_clipped(gl, bits); });
  }
}

}  // namespace hxr
