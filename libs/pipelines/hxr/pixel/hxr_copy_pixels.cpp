/*
 * Copies a rectangle of colour pixels to the raster position, cut to the source window and the
 * screen. tka_jvr_copy_pixels works out matching source and destination rectangles, and
 * copy_rectangle picks the route. A copy that stays in one eye, and whose pieces cannot spoil each
 * other's source, goes piece by piece. Other copies read the whole source into a bounce buffer
 * before anything is written. With pixel transfer on, the pixels also pass through
 * tkaApplyPixelTransfer in memory. The routes share copy_source, which is addressed by destination
 * coordinates wherever its pixels lie.
 */
#include <algorithm>

#include "pixel/images.h"
#include "pixel/operations.h"
#include "pixel/raster_state.h"

namespace hxr {
namespace {

// The pixels that are to land on `area` of the screen, top row first, in the frame buffer or in memory.
struct copy_source {
  clip_rect area;
  const u8* top_left;
  s32 row_stride;
  s32 pixel_bytes;

  // The piece is given in destination coordinates and must lie inside `area`. With an area
  // starting at x0 = 100, y0 = 50, a piece at 110, 52 begins two rows and ten pixels past
  // top_left.
  const u8* of(const clip_rect& piece) const {
    return top_left + isize{piece.y0 - area.y0} * row_stride + isize{piece.x0 - area.x0} * pixel_bytes;
  }
  s32 row_bytes(const clip_rect& piece) const { return width_of(piece) * pixel_bytes; }
  usize bytes(const clip_rect& piece) const { return image_bytes(row_bytes(piece), height_of(piece)); }
};

// Visits each piece of `area` that the window shows, in each buffer being drawn.
template <class Visit>
void for_each_destination(const gl_context* gl, const clip_rect& area, Visit visit) {
  const draw_surfaces buffers(gl);
  for_each_piece(*gl->clip_list_ptr, area, [&](const clip_rect& piece) {
    for (const surface& to : buffers) visit(to, piece);
  });
}

void write_from_memory(const surface& to, const clip_rect& piece, const copy_source& from) {
  qm_gcopy_m2f(to.top_left(piece), to.pitch(), from.row_bytes(piece), height_of(piece), from.of(piece),
               from.row_stride);
}

void write_pieces(const gl_context* gl, const copy_source& from) {
  for_each_destination(gl, from.area,
                       [&](const surface& to, const clip_rect& piece) { write_from_memory(to, piece, from); });
}

// Reads the whole source into `memory`, which has room for it.
copy_source snapshot(const copy_source& from, u8* memory) {
  const s32 row_bytes = from.row_bytes(from.area);
  qm_gcopy_f2m(memory, row_bytes, row_bytes, height_of(from.area), from.top_left, from.row_stride);
  return {from.area, memory, row_bytes, from.pixel_bytes};
}

// One piece of the source through the host's pixel transfer, into memory that has room for it. A transfer can leave
// less than it was given, which then lies in the piece's bottom left corner.
class transferred_piece {
 public:
  transferred_piece(gl_context* gl, const copy_source& from, const clip_rect& piece, u8* memory) {
    const pixel_layout layout = gl->rgba_mode != 0 ? abgr_bytes : index_bytes;
    const s32 columns = width_of(piece);
    const s32 rows = height_of(piece);
    const owned_image input = wrap_image(columns, rows, layout, from.of(piece), from.row_stride / from.pixel_bytes);
    output_ = wrap_image(columns, rows, layout, memory);
    if (!input || !output_ || tkaApplyPixelTransfer(gl, input.get(), layout.format, output_.get()) == 0) {
      output_.reset();
      return;
    }
    const host_image child = child_of(gl, *output_);
    // Rectangles include their last row and column. For a piece with rows 10 to 19 and a child 4
    // rows high, the area becomes rows 16 to 19. A child with no rows or columns gives an empty
    // area, which the caller has to test for.
    const clip_rect area{piece.x0, piece.x0 + std::clamp(child.width, 0, columns) - 1,
                         piece.y1 - std::clamp(child.height, 0, rows) + 1, piece.y1};
    pixels_ = {area, child.data, child.row_stride, from.pixel_bytes};
  }

  bool succeeded() const { return output_ != nullptr; }
  const copy_source& pixels() const { return pixels_; }

 private:
  owned_image output_;
  copy_source pixels_{};
};

void tka_jvr_copy_pixels_no_pt(const gl_context* gl, const copy_source& from) {
  for_each_destination(gl, from.area, [&](const surface& to, const clip_rect& piece) {
    const u8* source = from.of(piece);
    u8* destination = to.top_left(piece);
    // Address of the bottom right pixel of the source piece. A destination that starts after the
    // source but not beyond this pixel, as in a move one pixel to the right, would have a
    // first-to-last copy overwrite pixels still to be read, so the other copier is chosen.
    const u8* last_source = from.of({piece.x1, piece.x1, piece.y1, piece.y1});
    rectangle_copy* copy = source < destination && destination <= last_source ? qm_gcopyrl_f2f : qm_gcopy_f2f;
    copy(destination, to.pitch(), from.row_bytes(piece), height_of(piece), source, from.row_stride);
  });
}

void tka_jvr_copy_pixels_pt(gl_context* gl, const copy_source& from) {
  const scratch_site site = gl->rgba_mode != 0 ? scratch_site::transfer_copy : scratch_site::transfer_copy_index;
  bool failed = false;
  for_each_destination(gl, from.area, [&](const surface& to, const clip_rect& piece) {
    // The walk over the pieces cannot be stopped from here, so `failed` latches: after one failure
    // the pointer stays null and the remaining visits do nothing. Pieces already written stay on
    // the screen.
    u8* scratch = failed ? nullptr : acquire_scratch(context_of(gl), from.bytes(piece), site);
    failed = scratch == nullptr;
    if (failed) return;
    const transferred_piece result(gl, from, piece, scratch);
    failed = !result.succeeded();
    if (!failed && !is_empty(result.pixels().area)) write_from_memory(to, result.pixels().area, result.pixels());
  });
}

// One field of FBC names both the eye that is read and the eye that is drawn, so a copy between them reads all first.
void select_draw_eye(gl_context* gl) {
  fifo queue = fifo_of(gl);
  queue.write(reg::FBC, fbc_stereo_field(context_of(gl).buffer_select.draw_eye));
  queue.pixel_idle_wait();
}

void tka_jvr_copy_pixels_between_halves(gl_context* gl, const copy_source& from, u8* bounce_buffer) {
  // Must come before select_draw_eye, because afterwards the frame buffer addresses in `from`
  // would read the eye being drawn.
  const copy_source pixels = snapshot(from, bounce_buffer);
  select_draw_eye(gl);
  write_pieces(gl, pixels);
}

void tka_jvr_copy_pixels_between_halves_with_pt(gl_context* gl, const copy_source& from, u8* bounce_buffer) {
  // The transfer reads the frame buffer itself, over the whole area at once, so it too has to
  // finish before the eye is switched. On failure the eye is left as it was.
  const transferred_piece result(gl, from, from.area, bounce_buffer);
  if (!result.succeeded()) return;
  select_draw_eye(gl);
  write_pieces(gl, result.pixels());
}

bool changes_eye(const gl_context* gl) {
  const auto& select = context_of(gl).buffer_select;
  return window_of(gl).stereo && select.draw_eye != select.read_eye;
}

// Whether writing one piece could change the source of a later one. A piece takes care of its own.
bool pieces_interfere(const gl_context* gl, const clip_rect& source, const clip_rect& destination) {
  bool source_written = false;
  bool interfere = false;
  for_each_destination(gl, destination, [&](const surface& /*to*/, const clip_rect& piece) {
    // Takes the flag as it stood before this visit, so the final answer is whether any visit but
    // the last touched the source. A single piece in one buffer gives false. With two buffers
    // drawn, the same piece is visited twice, and an overlap counts.
    interfere = source_written;
    source_written = source_written || !is_empty(intersection(piece, source));
  });
  return interfere;
}

void copy_rectangle(gl_context* gl, const clip_rect& source, const clip_rect& destination) {
  const surface read_buffer = select_read_surface(gl, GL_COLOR);
  // The area is the destination while the pointer is the source's corner, which is what lets a
  // destination piece find its pixels. Both rectangles must therefore have the same size.
  const copy_source from{destination, read_buffer.top_left(source), read_buffer.pitch(), read_buffer.pixel_bytes};
  const bool transfer = transfer_is_on(gl);
  if (!changes_eye(gl) && !pieces_interfere(gl, source, destination))
    return transfer ? tka_jvr_copy_pixels_pt(gl, from) : tka_jvr_copy_pixels_no_pt(gl, from);

  buffer<u8> bounce_buffer;
  // Without the memory nothing is drawn, since a direct copy could read pixels it had already
  // changed.
  if (!bounce_buffer.allocate(from.bytes(destination))) return;
  if (changes_eye(gl)) {
    (transfer ? tka_jvr_copy_pixels_between_halves_with_pt : tka_jvr_copy_pixels_between_halves)(gl, from,
                                                                                                 bounce_buffer.data());
  } else if (transfer) {
    // The transfer now takes its input from the snapshot, so pieces written earlier cannot alter
    // it.
    tka_jvr_copy_pixels_pt(gl, snapshot(from, bounce_buffer.data()));
  } else {
    write_pieces(gl, snapshot(from, bounce_buffer.data()));
  }
}

void load_copy_constants(gl_context* gl) {
  const bool into_overlay = gl->rgba_mode == 0 && window_of(gl).overlay;
  reservation out = fifo_of(gl).reserve(2);
  out.store(reg::const_z, raster_depth(gl));
  out.store(reg::PPC, ppc::z_channel_source::constant |
                          (into_overlay ? ppc::x_channel_source::variable : ppc::color_channel_source::variable));
}

// What is on the screen of a rectangle once it has been moved.
clip_rect moved(const clip_rect& r, s64 dx, s64 dy) {
  return on_screen(r.x0 + dx, r.y0 + dy, width_of(r), height_of(r));
}

}  // namespace

void tka_jvr_copy_pixels(gl_context* gl, s32 x, s32 y, s32 width, s32 height, u32 type) {
  if (type != GL_COLOR || !draws_color(context_of(gl))) return;
  const screen_box& source_window = source_window_of(gl).win_rect;
  const placement from = place(source_window, x, y, width, height);
  const clip_rect readable = intersection(from.visible, on_screen(source_window));
  if (is_empty(readable)) return;
  load_copy_constants(gl);

  const placement to = place_at_raster_position(gl, width, height);
  // Kept in 64 bits, as is the sum in moved, so that a far-off raster position is clipped and does
  // not wrap.
  const s64 dx = to.left - from.left;
  const s64 dy = to.bottom - from.bottom;
  const clip_rect destination = moved(readable, dx, dy);
  // Moving the clipped destination back trims the source by the same amount. If the readable
  // columns are 0 to 99 and dx is -30, the destination is cut to 0 to 69 and the source becomes 30
  // to 99.
  if (!is_empty(destination)) copy_rectangle(gl, moved(destination, -dx, -dy), destination);
}

}  // namespace hxr
