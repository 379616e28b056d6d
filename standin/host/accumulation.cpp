// The accumulation buffer, the host's one software buffer.
#include <algorithm>
#include <cmath>
#include <span>

#include "device/bytes.h"
#include "device/layout.h"
#include "device/numbers.h"
#include "standin/call_log.h"
#include "standin/faults.h"
#include "standin/host/command.h"
#include "standin/host/gl.h"
#include "standin/imaging/rows.h"

namespace hxr {

using namespace standin;

namespace {

using rgba = gl_vector;

constexpr u8 in_host_memory = 0x80;  // of buf_flags
constexpr usize wide_bytes = fb_wide_view.pixel_bytes;

// Gives the buffer the window's size, with a negative size taken as 0 and screen_size as the limit
// each way. All sums restart at zero.
void fit_to_window(gl_drawable* drawable) {
  window_pixel_state& state = host_window::of(drawable).pixels;
  state.accumulation_width = std::clamp(drawable->win_rect.width, 0, screen_size);
  state.accumulation_height = std::clamp(drawable->win_rect.height, 0, screen_size);
  state.accumulation.assign(static_cast<usize>(state.accumulation_width * state.accumulation_height), {});
}

// Visits each visible run of a row: its sums, and the screen position of the first.
template <class Visit>
void for_each_run(host_context& gl, Visit visit) {
  window_pixel_state& state = gl.window().pixels;
  const screen_box& box = gl.window().win_rect;
  // The buffer's size is stored apart from win_rect and can differ from it, so runs are limited to
  // what the buffer holds; otherwise the index below could leave it.
  const clip_rect held =
      intersection(bounds_of({box.x, box.y, state.accumulation_width, state.accumulation_height}), whole_screen);
  for (const clip_rect& clip : gl.clip_list_ptr->view()) {
    const clip_rect piece = intersection(clip, held);
    if (is_empty(piece)) continue;
    for (s32 y = piece.y0; y <= piece.y1; ++y) {
      // Sums are indexed from the window's top left corner: with the box at (100, 50) and a width
      // of 200, screen pixel (103, 52) is sum 403.
      rgba* first = state.accumulation.data() + (y - box.y) * state.accumulation_width + (piece.x0 - box.x);
      visit(std::span(first, static_cast<usize>(piece.x1 - piece.x0 + 1)), piece.x0, y);
    }
  }
}

// With `keep` false the old sums count as 0, which is what sets GL_LOAD apart from GL_ACCUM.
void accumulate(host_context& gl, bool keep, f32 weight) {
  for_each_run(gl, [&](std::span<rgba> sums, s32 x, s32 y) {
    const row_reader row(gl.wide_pixel(x, y), sums.size() * wide_bytes);
    for (usize i = 0; i < sums.size(); ++i) {
      // The alpha byte is forced to 255, so alpha adds the full weight whatever the pixel holds.
      const u64 color = load_big_endian<u64>(row.data() + i * wide_bytes) | u64{0xff} << alpha_shift;
      // Component c is byte c from the low end: a byte of 51 with weight 0.5 adds 0.1.
      for (usize c = 0; c < 4; ++c)
        sums[i][c] = (keep ? sums[i][c] : 0) + weight * static_cast<f32>(color >> 8 * c & 0xff) / 255;
    }
  });
}

void return_sums(host_context& gl, f32 weight) {
  // Clamping comes before the conversion, since sums may lie outside 0 to 1. A scaled sum of 0.5
  // gives 127.5, which rounds to 128.
  const auto byte = [weight](f32 sum) { return static_cast<u32>(std::lround(clamp_unit(sum * weight) * 255)); };
  for_each_run(gl, [&](std::span<rgba> sums, s32 x, s32 y) {
    const row_writer row(gl.wide_pixel(x, y), sums.size() * wide_bytes);
    for (usize i = 0; const rgba& sum : sums)
      store_big_endian<u64>(row.data() + i++ * wide_bytes,
                            pack_bytes(byte(sum[0]), byte(sum[1]), byte(sum[2]), byte(sum[3])));
  });
}

// One loop serves two operations: GL_MULT passes a term of 0, GL_ADD a factor of 1. The frame
// buffer is not touched.
void scale_and_add(host_context& gl, f32 factor, f32 term) {
  for_each_run(gl, [&](std::span<rgba> sums, s32, s32) {
    for (rgba& sum : sums)
      for (f32& component : sum) component = component * factor + term;
  });
}

}  // namespace

u8 tkaAllocateSWBuffer(gl_drawable* drawable, u32 kind) {
  log_call("tkaAllocateSWBuffer", kind);
  if (kind != sw_buffer_accumulation) fault("a software buffer other than the accumulation buffer");
  // Refusal comes before any change, so the drawable's flags and the sums stay as they were.
  if (host_window::of(drawable).pixels.refuses_buffers) return 0;
  fit_to_window(drawable);
  drawable->sw_buffer.buf_flags |= in_host_memory;
  return 1;
}

void tkaReAllocateSWBuffer(gl_drawable* drawable, buffer_rec* /*buffer*/) {
  log_call("tkaReAllocateSWBuffer");
  // Every make-current asks for this, and must not cost the contents.
  const window_pixel_state& state = host_window::of(drawable).pixels;
  if (state.accumulation_width != drawable->win_rect.width || state.accumulation_height != drawable->win_rect.height)
    fit_to_window(drawable);
}

void tkaDestroySWBuffer(gl_drawable* drawable, buffer_rec* /*buffer*/) {
  log_call("tkaDestroySWBuffer");
  // Replaces the whole pixel state, so refuses_buffers returns to its default together with the
  // sums and their size.
  host_window::of(drawable).pixels = {};
}

void tkaClear(gl_context* gl, u32 mask) {
  log_call("tkaClear", mask);
  if ((mask & ~GL_ACCUM_BUFFER_BIT) != 0) fault("a clear in software of other than the accumulation buffer");
  if ((mask & GL_ACCUM_BUFFER_BIT) == 0) return;
  host_context& context = host_context::of(gl);
  // Goes through the clip list, so sums under covered parts of the window keep their values.
  for_each_run(context, [&](std::span<rgba> sums, s32, s32) { std::ranges::fill(sums, context.pixels.clear_accum); });
}

void tkaAccum(gl_context* gl, u32 op, f32 value) {
  log_call("tkaAccum", op, value);
  host_context& context = host_context::of(gl);
  if (gl->draw_drawable->not_window != 0) return fault("accumulation in a pixmap");
  switch (op) {
    case GL_ACCUM:
      return accumulate(context, true, value);
    case GL_LOAD:
      return accumulate(context, false, value);
    case GL_RETURN:
      return return_sums(context, value);
    case GL_MULT:
      return scale_and_add(context, value, 0);
    case GL_ADD:
      return scale_and_add(context, 1, value);
    default:
      return fault("an accumulation that OpenGL does not know");
  }
}

void glAccum(u32 op, f32 value) {
  command([=](host_context& gl) {
    // The five operations have consecutive values from GL_ACCUM to GL_ADD. This test comes first,
    // so an unknown op reports GL_INVALID_ENUM even in colour-index mode.
    if (op < GL_ACCUM || op > GL_ADD) return gl.set_error(GL_INVALID_ENUM);
    if (gl.rgba_mode == 0) return gl.set_error(GL_INVALID_OPERATION);
    gl.dp_procs.accum(&gl, op, value);
  });
}

}  // namespace hxr
