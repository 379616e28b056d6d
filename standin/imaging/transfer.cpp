// The pixel transfer, of which there is only scale and bias, and the pixel transform, of which there is only a scale
// in x and y: the zoom that the pipeline lends, and the one that a test gives the application.
#include <algorithm>
#include <cmath>

#include "device/bytes.h"
#include "device/numbers.h"
#include "hxr/host_imaging.h"
#include "standin/call_log.h"
#include "standin/faults.h"
#include "standin/host/context.h"
#include "standin/imaging/formats.h"
#include "standin/imaging/rows.h"

namespace hxr {
namespace {

using standin::components_of;
using standin::host_context;
using rgba = std::array<f32, 4>;

// A letter's position is its place in an `rgba` array: 'b' is found at 2.
constexpr std::string_view channels = "rgba";
// The stored numbers that stand for 1.0 in each type.
constexpr f32 byte_one = 255, short_one = 32767;

bool is_index(const host_image& image) { return components_of(image.format) == "i"; }
bool has_luminance(const host_image& image) { return components_of(image.format).starts_with('l'); }
// `unpack` and `pack` know only these two types, and have no place for an index.
bool is_served_color(const host_image& image) {
  return !is_index(image) && (image.type == GL_UNSIGNED_BYTE || image.type == GL_SHORT);
}

// Without the padding that `row_stride` may add.
usize row_bytes(const host_image& image) {
  return static_cast<usize>(image.width) * static_cast<usize>(image.pixel_bytes);
}

// Components that the format lacks stay 0, and alpha 1. Luminance spreads over red, green and
// blue: the GL_LUMINANCE_ALPHA bytes 51 and 255 become 0.2, 0.2, 0.2, 1.
rgba unpack(const host_image& image, const u8* pixel) {
  rgba color{0, 0, 0, 1};
  for (usize i = 0; const char component : components_of(image.format)) {
    // A short may be negative and is not clamped here, so that scale and bias still see its sign.
    const f32 value = image.type == GL_SHORT ? load_native<s16>(pixel + 2 * i) / short_one : pixel[i] / byte_one;
    if (component == 'l') {
      std::fill_n(color.begin(), 3, value);
    } else {
      color[channels.find(component)] = value;
    }
    ++i;
  }
  return color;
}

// The caller works out the luminance, because only it knows how the colour came about. Clamping
// first keeps the rounded number within its type: 0.5 becomes 128 as a byte and 16384 as a short,
// and 1.2 becomes 255 or 32767.
void pack(const host_image& image, u8* pixel, const rgba& color, f32 luminance) {
  for (usize i = 0; const char component : components_of(image.format)) {
    const f32 value = clamp_unit(component == 'l' ? luminance : color[channels.find(component)]);
    if (image.type == GL_SHORT) {
      store_native(pixel + 2 * i, static_cast<s16>(std::lround(value * short_one)));
    } else {
      pixel[i] = static_cast<u8>(std::lround(value * byte_one));
    }
    ++i;
  }
}

void scale_and_bias(const gl_context& gl, const host_image& input, const u8* in, const host_image& output, u8* out) {
  for (isize x = 0; x < input.width; ++x) {
    rgba color = unpack(input, in + x * input.pixel_bytes);
    // With a scale of 2 and a bias of -0.5, 0.6 becomes 0.7 and 0.9 is cut from 1.3 to 1.
    for (usize i = 0; i < color.size(); ++i) color[i] = clamp_unit(color[i] * gl.pixel_scale[i] + gl.pixel_bias[i]);
    // Luminance that came in was spread over three channels, so red alone carries it and a sum
    // would count it three times. From a real colour it is the sum, which `pack` clamps.
    pack(output, out + x * output.pixel_bytes, color, has_luminance(input) ? color[0] : color[0] + color[1] + color[2]);
  }
}

// The two zooms multiply: 2 lent by the pipeline over the application's 1.5 gives 3.
f64 scale_of(const host_context& gl, usize axis) {
  return gl.pixels.transform_zoom[axis] * gl.pixels.own_transform[axis];
}

// Which of an image's `count` columns or rows covers the centre of a window pixel.
std::optional<isize> covering(s64 pixel, f32 origin, f64 zoom, s32 count) {
  // With origin 10 and zoom 2, pixel 12 gives 2.5 / 2 = 1.25, so column 1. A negative zoom runs to
  // the other side of the origin: at zoom -1, pixel 9 gives column 0. A zoom of 0 yields an
  // infinity or NaN, which fails the test.
  const f64 at = std::floor((static_cast<f64>(pixel) + 0.5 - origin) / zoom);
  return at >= 0 && at < count ? std::optional(static_cast<isize>(at)) : std::nullopt;
}

// Columns `first` to `last` of one row of the window.
void zoom_row(const host_context& gl, const host_image& input, const u8* in, const host_image& output, u8* out,
              s64 first, s64 last) {
  // Covered pixels lie side by side, so trimming both ends leaves a range in which `column` has a
  // value throughout. The loop below may then dereference it unchecked.
  const auto column = [&](s64 x) { return covering(x, gl.raster_pos[0], scale_of(gl, 0), input.width); };
  while (first <= last && !column(first)) ++first;
  while (first <= last && !column(last)) --last;
  if (first > last) return;

  // Opened without loading, so it must span just the pixels that the loop writes in full.
  const standin::row_writer row(out + first * output.pixel_bytes,
                                static_cast<usize>((last - first + 1) * output.pixel_bytes));
  for (s64 x = first; x <= last; ++x)
    pack(output, row.data() + (x - first) * output.pixel_bytes, unpack(input, in + *column(x) * input.pixel_bytes), 0);
}

}  // namespace

// Returns 1 once all rows are written, and 0, with the output untouched, when it refuses.
u8 tkaApplyPixelTransfer(gl_context* gl, const host_image* input, u32 output_format, host_image* output) {
  standin::log_call("tkaApplyPixelTransfer", input->width, input->height, input->format, input->type, output_format,
                    output->type);
  std::optional<s32>& granted = host_context::of(gl).pixels.transfers_granted;
  // Without a count, calls go through. A count of 2 lets two calls pass and refuses the third.
  if (granted && (*granted)-- <= 0) return 0;

  // Indices cannot be scaled as colours, so they pass only as a plain copy between equal formats
  // and types.
  const bool unchanged = is_index(*input) && input->format == output->format && input->type == output->type;
  const bool served = unchanged || (is_served_color(*input) && is_served_color(*output));
  if (!served || output->format != output_format || output->width != input->width || output->height != input->height) {
    standin::fault("a pixel transfer that the host stand-in does not serve");
    return 0;
  }
  for (isize y = 0; y < input->height; ++y) {
    // The input may lie in the frame buffer and is read through an opened row; the output is
    // written directly as plain memory.
    const standin::row_reader in(input->data + y * input->row_stride, row_bytes(*input));
    u8* out = output->data + y * output->row_stride;
    if (unchanged) {
      std::memcpy(out, in.data(), row_bytes(*input));
    } else {
      scale_and_bias(*gl, *input, in.data(), *output, out);
    }
  }
  return 1;
}

// The child shares the parent's pixels and stride; only its extent shrinks. A loss of 1 turns 64
// by 32 into 63 by 31, and a larger loss stops at 0.
void tkaShrinkOutputImageToChildIfNeeded(gl_context* gl, const host_image* image, host_image* child_image) {
  const s32 loss = host_context::of(gl).pixels.transfer_loss;
  *child_image = *image;
  child_image->width = std::max(image->width - loss, 0);
  child_image->height = std::max(image->height - loss, 0);
}

// Only the application's own transform counts: a zoom that the pipeline lends is taken back after the one image.
u8 tkaPixelTransformIsIdentity(gl_context* gl) {
  const std::array<f64, 2>& own = host_context::of(gl).pixels.own_transform;
  return own[0] == 1 && own[1] == 1 ? 1 : 0;
}

void tkaStuffZoomIntoPixelTransformMatrix(gl_context* gl, f64 zoom_x, f64 zoom_y) {
  standin::log_call("tkaStuffZoomIntoPixelTransformMatrix", zoom_x, zoom_y);
  // Replaces the last zoom instead of multiplying into it, so lending 1 and 1 takes it back.
  host_context::of(gl).pixels.transform_zoom = {zoom_x, zoom_y};
}

// The output is the whole window, top row first.
void tkaPixelTransform(gl_context* gl, const host_image* input, host_image* output, const clip_list* clips, u32) {
  standin::log_call("tkaPixelTransform", output->width, output->height, output->row_stride, clips->count);
  if (!is_served_color(*input) || !is_served_color(*output))
    return standin::fault("a pixel transform that the host stand-in does not serve");

  const host_context& context = host_context::of(gl);
  const screen_box& window = gl->draw_drawable->win_rect;
  for (const clip_rect& clip : clips->view()) {
    // Clips are in screen coordinates and include their last row: in a window at y 57, rows 60 to
    // 70 become 3 to 13. The 64-bit difference holds for extreme clips too, before it is cut to
    // the image.
    const s64 last_row = std::min<s64>(s64{clip.y1} - window.y, output->height - 1);
    for (s64 row = std::max<s64>(s64{clip.y0} - window.y, 0); row <= last_row; ++row) {
      // Output rows count from the top, the raster position from the bottom: of 192 rows, row 0 is
      // y 191.
      const auto y = covering(output->height - 1 - row, gl->raster_pos[1], scale_of(context, 1), input->height);
      if (!y) continue;
      zoom_row(context, *input, input->data + *y * input->row_stride, *output, output->data + row * output->row_stride,
               std::max<s64>(s64{clip.x0} - window.x, 0), std::min<s64>(s64{clip.x1} - window.x, output->width - 1));
    }
  }
}

}  // namespace hxr
