/*
 * Translates the GL draw and read buffer modes into the context's `buffer_select`, and that choice
 * into fields of FBC. Drawing state is merged into `shadow_regs.fbc` and sent from there.
 * Preparing a read writes FBC directly and leaves the shadow alone, so the shadow must be sent
 * again, as tka_hxr_eval_buffers does, before drawing goes on.
 */
#include "window/buffer_select.h"

namespace hxr {
namespace {

using write_enable = fbc::write_buffer_enable;

struct named_buffers {
  bool front, back;
  stereo_eye eye;
};

constexpr named_buffers buffers_named(u32 mode) {
  // clang-format off
  switch (mode) {
    case GL_FRONT_LEFT: return {true, false, stereo_eye::left};
    case GL_FRONT_RIGHT: return {true, false, stereo_eye::right};
    case GL_BACK_LEFT: return {false, true, stereo_eye::left};
    case GL_BACK_RIGHT: return {false, true, stereo_eye::right};
    case GL_FRONT: return {true, false, stereo_eye::both};
    case GL_BACK: return {false, true, stereo_eye::both};
    case GL_LEFT: return {true, true, stereo_eye::left};
    case GL_RIGHT: return {true, true, stereo_eye::right};
    case GL_FRONT_AND_BACK: return {true, true, stereo_eye::both};
    // GL_NONE and any mode not listed choose no buffer at all.
    default: return {false, false, stereo_eye::both};
  }
  // clang-format on
}

// One word of each of the chosen buffers, together.
u32 combined(const drawable_info& window, bool front, bool back, u32 mpg_info::*word) {
  // With front in buffer A and back in buffer B, the result enables both; with neither chosen it
  // is 0.
  return (front ? window.front().*word : 0) | (back ? window.back().*word : 0);
}

// Looks only at the write enables, which name the same buffers as the read selects: A and B
// together give both selects, and C is ignored.
constexpr u32 read_select_for(u32 fbc_buffer) {
  return ((fbc_buffer & write_enable::a) != 0 ? fbc::read_select::a : 0) |
         ((fbc_buffer & write_enable::b) != 0 ? fbc::read_select::b : 0);
}

void select_for_reading(gl_context* gl, u32 read_select, stereo_eye eye) {
  fifo queue = fifo_of(gl);
  queue.write(reg::FBC, read_select | fbc_stereo_field(eye));
  // The wait must follow the write, since the caller's loads may start as soon as this returns.
  queue.pixel_idle_wait();
}

constexpr const fb_view& view_of(u32 kind) {
  if (kind == GL_RED) return fb_plane_view::red;
  if (kind == GL_GREEN) return fb_plane_view::green;
  // Colour, depth and stencil all use the view of whole pixels.
  return kind == GL_BLUE ? fb_plane_view::blue : fb_pixel_view;
}

}  // namespace

void tka_hxr_eval_buffers(gl_context* gl) {
  // Only these fields are replaced. The others in the shadow, such as the stereo field set by
  // tka_hxr_eval_draw_buffer, must survive.
  constexpr u32 replaced = fbc::rgbx_mask | fbc::read_select::mask | write_enable::mask;
  // Buffer A stays enabled, but with all its channels off no colour is written.
  constexpr u32 no_buffer = write_enable::a | fbc::masked_wid_board | fbc::rgbx_off;

  ctx_info& ci = context_of(gl);
  const drawable_info& window = window_of(gl);
  const bool front = ci.buffer_select.draw_front;
  const bool back = ci.buffer_select.draw_back;
  u32 drawn = front || back ? combined(window, front, back, &mpg_info::fbc_masked) |
                                  combined(window, front, back, &mpg_info::fbc_buffer)
                            : no_buffer;
  // Depth and stencil share buffer C, so either test is enough to enable it.
  if (gl->depth_test_enabled != 0 || gl->stencil_test_enabled != 0) drawn |= write_enable::c;

  ci.shadow_regs.fbc = (ci.shadow_regs.fbc & ~replaced) | drawn;
  fifo_of(gl).write(reg::FBC, ci.shadow_regs.fbc);
}

void tka_hxr_eval_draw_buffer(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  const named_buffers named = buffers_named(gl->draw_buffer_mode);
  ci.buffer_select.draw_front = named.front;
  ci.buffer_select.draw_back = named.back;
  // Without stereo the named eye is ignored: GL_BACK_RIGHT draws the back buffer with both eyes
  // enabled.
  ci.buffer_select.draw_eye = window_of(gl).stereo ? named.eye : stereo_eye::both;

  set_field<fbc::stereo_buffer_enable>(ci.shadow_regs.fbc, fbc_stereo_field(ci.buffer_select.draw_eye));
  fifo_of(gl).write(reg::FBC, ci.shadow_regs.fbc);
  // Reads the draw flags set above, so it has to come after them.
  tka_hxr_eval_buffers(gl);
}

// A name that stands for several buffers reads the front one, and the left.
void tka_hxr_eval_read_buffer(gl_context* gl) {
  auto& select = context_of(gl).buffer_select;
  // GL_FRONT_AND_BACK is treated as GL_NONE and sets neither read flag. GL_LEFT names both buffers
  // too, but ends up with read_front alone.
  const named_buffers named = buffers_named(gl->read_buffer_mode != GL_FRONT_AND_BACK ? gl->read_buffer_mode : GL_NONE);
  select.read_front = named.front;
  select.read_back = named.back && !named.front;
  select.read_eye = named.eye == stereo_eye::right ? stereo_eye::right : stereo_eye::left;
}

void tka_hxr_set_fb_read_base(gl_context* gl, u32 kind, bool use_read_drawable) {
  ctx_info& ci = context_of(gl);
  const drawable_info& window = use_read_drawable ? read_window_of(gl) : window_of(gl);
  // For GL_COLOR with neither read flag set, `read_base` keeps its former value.
  if (kind != GL_COLOR) {
    ci.read_base = gl->dev_base + view_of(kind).offset;
  } else if (ci.buffer_select.read_back) {
    ci.read_base = window.back().base_in(gl->dev_base);
  } else if (ci.buffer_select.read_front) {
    ci.read_base = window.front().base_in(gl->dev_base);
  }

  // GL_RED, GL_GREEN and GL_BLUE count as colour: their view changes the address, but the buffer
  // selected is still the colour one.
  const bool color = kind != GL_DEPTH && kind != GL_STENCIL;
  select_for_reading(gl, color ? tka_hxr_get_read_buffer(&window, &ci) : fbc::read_select::c,
                     ci.buffer_select.read_eye);
}

void tka_hxr_set_read_buffer_for_sr(gl_context* gl) {
  const auto& select = context_of(gl).buffer_select;
  // When the front buffer is not the one being read, the back buffer is taken, even if no read
  // buffer is chosen.
  const mpg_info& read = select.read_front ? window_of(gl).front() : window_of(gl).back();
  select_for_reading(gl, read_select_for(read.fbc_buffer), select.draw_eye);
}

u32 tka_hxr_get_read_buffer(const drawable_info* window, const ctx_info* ci) {
  const auto& select = ci->buffer_select;
  return read_select_for(combined(*window, select.read_front, select.read_back, &mpg_info::fbc_buffer));
}

u32 tka_hxr_get_write_buffer(const drawable_info* window, const ctx_info* ci) {
  const auto& select = ci->buffer_select;
  // Agrees with tka_hxr_eval_buffers, which also leaves A enabled when nothing is drawn.
  if (!select.draw_front && !select.draw_back) return write_enable::a;
  // fbc_buffer carries read selects as well, and the mask removes them.
  return combined(*window, select.draw_front, select.draw_back, &mpg_info::fbc_buffer) & write_enable::ab;
}

}  // namespace hxr
