#include "pixel/operations.h"
#include "pixel/raster_state.h"

namespace hxr {
namespace {

constexpr s32 word_bits = 32;
constexpr s32 word_bytes = 4;

// The rows of a bitmap that one clip rectangle shows.
struct bitmap_piece {
  clip_rect area;
  const u8* bottom_row;
  isize row_bytes;
  isize skipped;  // pixels at the left of each row
};

// Up to four bytes, with the leftmost pixel in bit 31.
u32 data_word(const u8* bytes, isize count) {
  u32 word = 0;
  for (isize i = 0; i < count; ++i) word |= u32{bytes[i]} << (word_bits - 8 * (i + 1));
  return word;
}

template <isize RowBytes>
void send_rows(fifo queue, const u8* row, s32 rows) {
  constexpr s32 burst = 32;  // a whole glyph as a rule
  for (; rows > 0; rows -= burst) {
    const s32 count = std::min(rows, burst);
    reservation out = queue.reserve(count);
    for (const u8* end = row + count * RowBytes; row != end; row += RowBytes)
      out.store(reg::bitmap_data, data_word(row, RowBytes));
  }
}

// Each row is one word, and the engine steps from row to row by itself.
void send_narrow(fifo queue, const bitmap_piece& piece) {
  reservation out = queue.reserve(3);
  out.store(reg::bitmap_origin, bitmap::point(piece.area.x0, piece.area.y1));
  out.store(reg::bitmap_count, width_of(piece.area));
  out.store(reg::bitmap_step, bitmap::row_up);

  const s32 rows = height_of(piece.area);
  switch (piece.row_bytes) {
    case 1:
      return send_rows<1>(queue, piece.bottom_row, rows);
    case 2:
      return send_rows<2>(queue, piece.bottom_row, rows);
    case 3:
      return send_rows<3>(queue, piece.bottom_row, rows);
    default:
      return send_rows<word_bytes>(queue, piece.bottom_row, rows);
  }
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
    out.store(reg::bitmap_data, load_big_endian<u32>(bytes + next));
  }
  if (next > end_byte) return;

  // Without tail bits the end byte may lie beyond the row.
  reservation tail = queue.reserve(2);
  tail.store(reg::bitmap_count, 8 * (end_byte - next) + tail_bits);
  tail.store(reg::bitmap_data, data_word(bytes + next, end_byte - next + (tail_bits != 0 ? 1 : 0)));
}

void send_wide(fifo queue, const bitmap_piece& piece) {
  const clip_rect& area = piece.area;
  for (s32 row = 0; row < height_of(area); ++row) {
    const u8* bytes = piece.bottom_row + row * piece.row_bytes + piece.skipped / 8;
    send_wide_row(queue, bitmap::point(area.x0, area.y1 - row), bytes, static_cast<s32>(piece.skipped % 8),
                  width_of(area));
  }
}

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

  const screen_box window = window_of(gl).win_rect;
  const clip_list clips = *gl->clip_list_ptr;
  fifo_run queue(fifo_of(gl));
  f32 x = gl->raster_pos[0];
  f32 y = gl->raster_pos[1];
  for (s32 i = 0; i < count; x += xmove[i], y += ymove[i], ++i) {
    const placement bitmap = place(window, pixel_at(x - raster_offset - xorig[i]),
                                   pixel_at(y - raster_offset - yorig[i]), width[i], height[i]);
    const isize row_bytes = (isize{width[i]} + 7) / 8;
    for_each_piece(clips, bitmap.visible, [&](const clip_rect& area) {
      const bitmap_piece piece{area, data[i] + (bitmap.bottom - area.y1) * row_bytes, row_bytes, area.x0 - bitmap.left};
      if (row_bytes <= word_bytes && piece.skipped == 0) {
        send_narrow(queue, piece);
      } else {
        send_wide(queue, piece);
      }
    });
  }
}

}  // namespace hxr
