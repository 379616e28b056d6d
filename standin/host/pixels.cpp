// The OpenGL calls that move pixels. The host has no software path for them: what the pipeline declines is a fault.
#include <algorithm>
#include <cstring>

#include "hxr/host_imaging.h"
#include "standin/call_log.h"
#include "standin/faults.h"
#include "standin/host/command.h"
#include "standin/host/gl.h"
#include "standin/imaging/formats.h"

namespace hxr {

using namespace standin;

namespace {

// The level is read after raster_begin, so that one set during that call through tkaSetRenderLevel
// already counts for this operation.
template <class Operation>
void bracketed(host_context& gl, raster_op_code op, u32 format, u32 type, Operation operation) {
  gl.dp_procs.raster_begin(&gl, op, format, type);
  if (gl.pixel_render_level == render_level::engine) {
    operation();
  } else {
    fault("a pixel operation that needs the host's software path");
  }
  gl.dp_procs.raster_end(&gl, op);
}

// The application's rows may be padded, the pipeline's never are.
struct image_rows {
  // Rounds a row up to the alignment: 15 bytes at an alignment of 4 take (15 + 3) / 4 * 4 = 16.
  // Negative sizes become 0, and rows without bytes count as no rows, so the copying loops then do
  // nothing.
  image_rows(s64 bytes, s32 rows, s32 alignment)
      : tight(static_cast<usize>(std::max<s64>(bytes, 0))),
        padded((tight + static_cast<usize>(alignment) - 1) / static_cast<usize>(alignment) *
               static_cast<usize>(alignment)),
        count(tight == 0 ? 0 : static_cast<usize>(std::max(rows, 0))) {}

  // Padding matters only between rows, so a single row can be used where it lies, even if its
  // length is not a multiple of the alignment.
  bool is_tight() const { return tight == padded || count <= 1; }

  // Reads only the tight bytes of each row, so the application's last row need not have its
  // padding in memory.
  std::vector<u8> gather(const void* image) const {
    std::vector<u8> bytes(tight * count);
    for (usize row = 0; row < count; ++row)
      std::memcpy(&bytes[row * tight], static_cast<const u8*>(image) + row * padded, tight);
    return bytes;
  }

  // The padding between the application's rows is not written.
  void scatter(const std::vector<u8>& bytes, void* image) const {
    for (usize row = 0; row < count; ++row)
      std::memcpy(static_cast<u8*>(image) + row * padded, &bytes[row * tight], tight);
  }

  usize tight, padded, count;
};

// A command that takes an image, which is copied only for a display list or to lose its padding.
template <class Draw>
void image_command(const void* image, s64 row_bytes, s32 height, Draw draw) {
  const host_context* current = current_context();
  const image_rows rows(row_bytes, height, current != nullptr ? current->pixels.unpack_alignment : 1);
  // The application's pointer may be used directly only if the command is not recorded, since the
  // application may change or free the image before a list is called.
  if (rows.is_tight() && (current == nullptr || !current->vertices.compiling))
    return command([=](host_context& gl) { draw(gl, static_cast<const u8*>(image)); });
  // The command owns the gathered bytes, so the pointer given to draw is valid whenever the
  // command runs.
  command([draw, bytes = rows.gather(image)](host_context& gl) { draw(gl, bytes.data()); });
}

// Zero is a valid size, and the operation then goes on to the pipeline.
bool is_valid_size(host_context& gl, s32 width, s32 height) {
  if (width < 0 || height < 0) gl.set_error(GL_INVALID_VALUE);
  return width >= 0 && height >= 0;
}

// Points into the context, so the caller can write through the result. An unknown name gives null,
// which the caller must check.
f32* transfer_parameter(host_context& gl, u32 name) {
  const std::pair<u32, f32*> parameters[] = {{GL_RED_SCALE, &gl.pixel_scale[0]},   {GL_RED_BIAS, &gl.pixel_bias[0]},
                                             {GL_GREEN_SCALE, &gl.pixel_scale[1]}, {GL_GREEN_BIAS, &gl.pixel_bias[1]},
                                             {GL_BLUE_SCALE, &gl.pixel_scale[2]},  {GL_BLUE_BIAS, &gl.pixel_bias[2]},
                                             {GL_ALPHA_SCALE, &gl.pixel_scale[3]}, {GL_ALPHA_BIAS, &gl.pixel_bias[3]},
                                             {GL_DEPTH_SCALE, &gl.depth_scale},    {GL_DEPTH_BIAS, &gl.depth_bias}};
  for (const auto& [known, parameter] : parameters) {
    if (known == name) return parameter;
  }
  return nullptr;
}

}  // namespace

void tkaSrCopyPixelSetReadBuffer(gl_context* gl, entry_point<> select_read_buffer) {
  log_call("tkaSrCopyPixelSetReadBuffer", select_read_buffer != nullptr);
  host_context::of(gl).pixels.select_read_buffer = select_read_buffer;
}

void glPixelStorei(u32 name, s32 value) {
  // The setting changes at once and is not recorded in a display list. It therefore holds for the
  // images that are gathered while a list is being compiled.
  host_context* gl = context_outside_primitive();
  if (gl == nullptr) return;
  if (name != GL_PACK_ALIGNMENT && name != GL_UNPACK_ALIGNMENT) return fault("pixel storage other than an alignment");
  if (value != 1 && value != 2 && value != 4 && value != 8) return gl->set_error(GL_INVALID_VALUE);
  (name == GL_PACK_ALIGNMENT ? gl->pixels.pack_alignment : gl->pixels.unpack_alignment) = value;
}

void glPixelTransferf(u32 name, f32 value) {
  command([=](host_context& gl) {
    f32* parameter = transfer_parameter(gl, name);
    if (parameter == nullptr) return fault("a pixel transfer other than scale and bias");
    *parameter = value;

    // The channels may come to differ, which an image of fewer than four could not hold.
    constexpr u32 scale_and_bias = 1 | pixel_transfer::makes_abgr;
    // All four scales must be 1 and all four biases 0. Setting GL_RED_SCALE to 2 leaves only three
    // scales at 1 and raises the flags; setting it back to 1 clears them if nothing else differs.
    const bool identity = std::ranges::count(gl.pixel_scale, 1.0F) == 4 && std::ranges::count(gl.pixel_bias, 0.0F) == 4;
    gl.pixel_transfer_flags = identity ? 0 : scale_and_bias;
  });
}

void glPixelZoom(f32 x, f32 y) {
  command([=](host_context& gl) {
    gl.pixel_zoom[0] = x;
    gl.pixel_zoom[1] = y;
  });
}

void glWindowPos2i(s32 x, s32 y) {
  command([=](host_context& gl) {
    std::ranges::copy(std::array{static_cast<f32>(x), static_cast<f32>(y), gl.depth_near}, gl.raster_pos);
    // The raster position takes the colour of this moment, and a later change of the current
    // colour does not reach it.
    std::ranges::copy(gl.current_color, gl.raster_color);
    if (gl.rgba_mode == 0) gl.raster_color[0] = gl.current_index;
  });
}

void glBitmap(s32 width, s32 height, f32 xorig, f32 yorig, f32 xmove, f32 ymove, const u8* rows) {
  // Rows hold one bit per pixel and are rounded up to whole bytes: a width of 9 gives (9 + 7) / 8
  // = 2. The sum is made in 64 bits so that a large width cannot overflow it.
  image_command(rows, (s64{width} + 7) / 8, height, [=](host_context& gl, const u8* bits) {
    if (!is_valid_size(gl, width, height)) return;
    bracketed(gl, raster_op_code::bitmap, GL_COLOR_INDEX, GL_BITMAP,
              [&] { gl.dp_procs.bitmaps(&gl, 1, &width, &height, &xorig, &yorig, &xmove, &ymove, &bits); });
    // The move comes after the drawing, which needs the old position. It also happens for an empty
    // bitmap, which is a common way to move the raster position.
    gl.raster_pos[0] += xmove;
    gl.raster_pos[1] += ymove;
  });
}

void glDrawPixels(s32 width, s32 height, u32 format, u32 type, const void* pixels) {
  const s64 row_bytes = s64{width} * pixel_bytes_of(format, type);
  image_command(pixels, row_bytes, height, [=](host_context& gl, const u8* image) {
    // Checked inside the command, so that a recorded call raises its error when the list runs.
    // Until then image_rows has treated a negative size as no rows.
    if (!is_valid_size(gl, width, height)) return;
    const bool holds_colors = components_of(format) != "i";
    bracketed(gl, raster_op_code::draw, format, type,
              [&] { gl.dp_procs.draw_pixels(&gl, width, height, format, type, image, holds_colors); });
  });
}

void glReadPixels(s32 x, s32 y, s32 width, s32 height, u32 format, u32 type, void* pixels) {
  // Runs at once instead of through command, because the result goes into the caller's memory and
  // must be there on return.
  host_context* gl = context_outside_primitive();
  if (gl == nullptr || !is_valid_size(*gl, width, height)) return;
  const auto read = [&](void* image) {
    bracketed(*gl, raster_op_code::read, format, type,
              [&] { gl->dp_procs.read_pixels(gl, x, y, width, height, format, type, image); });
  };
  const image_rows rows(s64{width} * pixel_bytes_of(format, type), height, gl->pixels.pack_alignment);
  // Padded rows take a detour through a tight copy: with rows of 15 bytes padded to 16, the
  // pipeline writes row 1 at byte 15 and scatter puts it at byte 16.
  if (rows.is_tight()) return read(pixels);
  std::vector<u8> bytes = rows.gather(pixels);  // what cannot be read stays as it is
  read(bytes.data());
  rows.scatter(bytes, pixels);
}

void glCopyPixels(s32 x, s32 y, s32 width, s32 height, u32 type) {
  command([=](host_context& gl) {
    if (type != GL_COLOR && type != GL_DEPTH && type != GL_STENCIL) return gl.set_error(GL_INVALID_ENUM);
    if (!is_valid_size(gl, width, height)) return;
    // No image of the application is involved, so the format is GL_NONE, and the type names the
    // buffer to copy.
    bracketed(gl, raster_op_code::copy, GL_NONE, type,
              [&] { gl.dp_procs.copy_pixels(&gl, x, y, width, height, type); });
  });
}

}  // namespace hxr
