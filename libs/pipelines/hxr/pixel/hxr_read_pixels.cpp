/*
 * Reads a rectangle of the frame buffer into the caller's memory. begin_read finds the source
 * surface, the visible part, the conversion kernel and the destination, and returns nothing when
 * there is nothing to do. The pixels then go straight over, through a conversion, or, when pixel
 * transfers are on, through scratch memory and the host's imaging code. The frame buffer's rows
 * run from the top and the caller's from the bottom, so every path turns the order round with a
 * negative stride.
 */
#include <algorithm>
#include <limits>
#include <optional>

#include "pixel/images.h"
#include "pixel/operations.h"
#include "pixel/raster_state.h"
#include "pixel/row_kernels.h"

namespace hxr {
namespace {

// Pixels are fetched and converted in bands of at most this size, so that they are still cached when converted.
constexpr s32 band_bytes = 16 * 1024;

u32 source_kind(u32 format) {
  if (format == GL_DEPTH_COMPONENT) return GL_DEPTH;
  if (format == GL_STENCIL_INDEX) return GL_STENCIL;
  // A one-channel format is passed on as its own kind, for which the source has one byte a pixel
  // and no kernel is needed.
  return is_one_channel(format) ? format : GL_COLOR;
}

const row_kernel* by_type(u32 type, const row_kernel& bytes, const row_kernel& words, const row_kernel& floats) {
  if (type == GL_UNSIGNED_BYTE) return &bytes;
  if (type == GL_UNSIGNED_INT) return &words;
  return type == GL_FLOAT ? &floats : nullptr;
}

// From the frame buffer's 32-bit pixels; null when there is none.
const row_kernel* kernel_for(pixel_layout layout) {
  using namespace kernel;
  switch (layout.format) {
    case GL_RGBA:
      // tka_jvr_read_pixels_pt compares with this address to tell RGBA reads from the rest.
      return &reverse;
    case GL_ABGR_EXT:
      return &to_opaque_abgr;
    case GL_RGB:
      return &to_rgb;
    case GL_BGR:
      return &to_bgr;
    case GL_BGRA:
      return &to_bgra;
    case GL_LUMINANCE:
      return &to_luminance;
    case GL_LUMINANCE_ALPHA:
      return &to_luminance_alpha;
    case GL_ALPHA:
      return &to_alpha;
    case GL_STENCIL_INDEX:
      return by_type(layout.type, to_stencil_byte, to_stencil_uint, to_stencil_float);
    case GL_DEPTH_COMPONENT:
      return by_type(layout.type, to_depth_byte, to_depth_uint, to_depth_float);
    default:
      return nullptr;
  }
}

// Covered parts of a window can be read too: everything from the screen's origin to the farthest visible corner.
clip_rect clip_box(const gl_drawable& window) {
  clip_rect box{0, 0, 0, 0};
  // Rectangles reaching to (99, 49) and (59, 79) give a box out to (99, 79), a corner that neither
  // of them covers.
  for (const clip_rect& visible : window.own_clips.view()) {
    box.x1 = std::max(box.x1, visible.x1);
    box.y1 = std::max(box.y1, visible.y1);
  }
  return box;
}

// What can be read of the caller's rectangle, and where it goes.
struct pixel_read {
  surface source;
  clip_rect area;
  const row_kernel* kernel;  // null for an 8-bit source, whose bytes are the result
  rows_of<u8> to;            // bottom row first
  s32 pixel_bytes;           // there

  s32 columns() const { return width_of(area); }
  s32 rows() const { return height_of(area); }
  s32 source_row_bytes() const { return source.row_bytes(area); }

  // The frame buffer is read downward, so into the last row first.
  void fetch(rectangle_copy* copy, rows_of<u8> into) const {
    // With 3 rows and a stride of 400, the topmost screen row goes to row 2 at byte 800, and the
    // step of -400 leads down to row 0.
    copy(into[rows() - 1], -into.stride, source_row_bytes(), rows(), source.top_left(area), source.pitch());
  }
};

std::optional<pixel_read> begin_read(gl_context* gl, s32 x, s32 y, s32 width, s32 height, pixel_layout layout,
                                     void* pixels) {
  const surface source = select_read_surface(gl, source_kind(layout.format));
  const row_kernel* kernel = source.pixel_bytes == 1 ? nullptr : kernel_for(layout);
  if (source.pixel_bytes != 1 && kernel == nullptr) return std::nullopt;
  const s32 pixel_bytes = kernel != nullptr ? kernel->to_bytes : 1;

  const gl_drawable& window = source_window_of(gl);
  const placement image = place(window.win_rect, x, y, width, height);
  const clip_rect area = intersection(image.visible, clip_box(window));
  // The width is tested before the product below is formed: at 4 bytes a pixel, anything above
  // 536870911 would overflow.
  if (is_empty(area) || width > std::numeric_limits<s32>::max() / pixel_bytes) return std::nullopt;

  // Rows are as long as the width asked for, not the clipped one, and follow each other without
  // padding; the places of clipped pixels are skipped.
  const s32 row_bytes = width * pixel_bytes;
  u8* start = static_cast<u8*>(pixels) + image.offset_of(area, row_bytes, pixel_bytes);
  return pixel_read{source, area, kernel, {start, row_bytes}, pixel_bytes};
}

// Loads from the frame buffer are slow unless they are the host's block copies, so a conversion works on a copy.
void read_converted(ctx_info& ci, const pixel_read& read) {
  const s32 row_bytes = read.source_row_bytes();
  const s32 band_rows = std::min(band_bytes / row_bytes, read.rows());
  u8* band = acquire_scratch(ci, image_bytes(row_bytes, band_rows), scratch_site::read);
  if (band == nullptr) return;

  for (s32 top = read.area.y0; top <= read.area.y1; top += band_rows) {
    const s32 rows = std::min(band_rows, read.area.y1 - top + 1);
    qm_gcopy_f2m(band, row_bytes, row_bytes, rows, read.source.at(read.area.x0, top), read.source.pitch());
    // The target runs bottom-up: with `y1` at 19, a band whose top is 13 begins at row 6 and goes
    // on to row 5 and below.
    convert_rows(*read.kernel, {read.to[read.area.y1 - top], -read.to.stride}, {band, row_bytes}, read.columns(), rows);
  }
}

void tka_jvr_read_pixels_no_pt(gl_context* gl, const pixel_read& read, u32 format) {
  if (read.kernel == nullptr) {
    read.fetch(qm_gcopy_f2m, read.to);
  } else if (format == GL_RGBA) {
    // The swapping copy yields RGBA by itself, so the kernel is not run.
    read.fetch(qm_gswap_f2m, read.to);
  } else if (format == GL_ABGR_EXT) {
    read.fetch(qm_gcopy_f2m, read.to);
    // The bytes are in the caller's order already. Where the device's flag is set, a second pass
    // in place turns each first byte, the alpha, into 0xff.
    if (device_of(gl).abgr_readpixels)
      convert_rows(*read.kernel, read.to, {read.to.first, read.to.stride}, read.columns(), read.rows());
  } else {
    read_converted(context_of(gl), read);
  }
}

// Has the host turn pixels of the size being read into what the caller asked for.
void deliver_transferred(gl_context* gl, const pixel_read& read, const u8* data, pixel_layout given,
                         pixel_layout wanted) {
  const s32 size = tkaImageSize(read.columns(), read.rows(), wanted.format, wanted.type);
  buffer<u8> result;
  if (size <= 0 || !result.allocate(static_cast<usize>(size))) return;
  const owned_image input = wrap_image(read.columns(), read.rows(), given, data);
  const owned_image output = wrap_image(read.columns(), read.rows(), wanted, result.data());
  // A failure leaves the caller's memory as it was, since the host is given `result` to write to.
  if (!input || !output || tkaApplyPixelTransfer(gl, input.get(), wanted.format, output.get()) != 1) return;

  const host_image child = child_of(gl, *output);
  // The child may differ in size from the rectangle being read, so the smaller of the two bounds
  // the copy both ways.
  const s32 row_bytes = std::min(child.width * child.pixel_bytes, read.columns() * read.pixel_bytes);
  qm_gcopy_m2m(read.to.first, read.to.stride, row_bytes, std::min(child.height, read.rows()), child.data,
               child.row_stride);
}

void tka_jvr_read_pixels_pt(gl_context* gl, const pixel_read& read, pixel_layout wanted) {
  const s32 row_bytes = read.source_row_bytes();
  const scratch_site site = gl->rgba_mode != 0 ? scratch_site::transfer_read : scratch_site::transfer_read_index;
  // The host takes one whole image, so the area is fetched at once and not in bands.
  u8* raw = acquire_scratch(context_of(gl), image_bytes(row_bytes, read.rows()), site);
  if (raw == nullptr) return;

  const bool swapped = read.kernel == &kernel::reverse;
  read.fetch(swapped ? qm_gswap_f2m : qm_gcopy_f2m, {raw, row_bytes});

  if (read.kernel == nullptr) {
    // One-byte pixels of an RGBA context are a single channel, named by the wanted format itself;
    // otherwise they are colour indexes.
    const u32 format = gl->rgba_mode != 0 ? wanted.format : GL_COLOR_INDEX;
    deliver_transferred(gl, read, raw, {format, GL_UNSIGNED_BYTE}, wanted);
  } else if (wanted.format == GL_STENCIL_INDEX) {
    // Stencil is converted to the wanted type first, so the host is given and asked for the same
    // layout and has only the transfer to apply.
    const s32 value_row_bytes = read.columns() * read.pixel_bytes;
    buffer<u8> values;
    if (!values.allocate(image_bytes(value_row_bytes, read.rows()))) return;
    convert_rows(*read.kernel, {values.data(), value_row_bytes}, {raw, row_bytes}, read.columns(), read.rows());
    deliver_transferred(gl, read, values.data(), wanted, wanted);
  } else {
    deliver_transferred(gl, read, raw, {swapped ? GL_RGBA : GL_ABGR_EXT, GL_UNSIGNED_BYTE}, wanted);
  }
}

}  // namespace

void tka_jvr_read_pixels(gl_context* gl, s32 x, s32 y, s32 width, s32 height, u32 format, u32 type, void* pixels) {
  const std::optional<pixel_read> read = begin_read(gl, x, y, width, height, {format, type}, pixels);
  if (!read) return;
  if (transfer_is_on(gl)) {
    tka_jvr_read_pixels_pt(gl, *read, {format, type});
  } else {
    tka_jvr_read_pixels_no_pt(gl, *read, format);
  }
}

}  // namespace hxr
