// The tests that a fragment must pass: alpha, stencil and depth, and the occlusion test that watches them.
#include <optional>

#include "device/layout.h"
#include "eval/attributes.h"
#include "eval/common.h"
#include "eval/fragment.h"
#include "window/buffer_select.h"

namespace hxr {
namespace {

// Turns the context's alpha, stencil and depth settings into register fields and writes them to
// the fifo. An enumerant without a code comes back as nothing, and the field that it was for keeps
// its earlier code. The stencil and depth functions share the FBCMP image in shadow_regs, so each
// sets its own field there and then writes the whole word. The enable functions go on to evaluate
// the masks, the z output and the buffers, which rest on the same settings.
std::optional<u32> compare_code(u32 function) {
  switch (function) {
    case GL_NEVER:
      return compare::never;
    case GL_LESS:
      return compare::lt;
    case GL_EQUAL:
      return compare::eq;
    case GL_LEQUAL:
      return compare::le;
    case GL_GREATER:
      return compare::gt;
    case GL_NOTEQUAL:
      return compare::ne;
    case GL_GEQUAL:
      return compare::ge;
    case GL_ALWAYS:
      return compare::always;
    default:
      return std::nullopt;
  }
}

std::optional<u32> stencil_op_code(u32 op) {
  switch (op) {
    case GL_ZERO:
      return stcntl::zero;
    case GL_KEEP:
      return stcntl::keep;
    case GL_INVERT:
      return stcntl::invert;
    case GL_REPLACE:
      return stcntl::replace;
    case GL_INCR:
      return stcntl::increment;
    case GL_DECR:
      return stcntl::decrement;
    default:
      return std::nullopt;
  }
}

// A reference of 0.5 gives 128, but 1.0 would give 256, one more than a byte can hold. So anything
// above 254/255 takes the full mask, and the product of the rest stays below 255.
u32 alpha_reference_byte(f32 reference) {
  return static_cast<f64>(reference) > 254.0 / 255.0 ? alpha_test::reference_mask : to_u32(reference * 256.0F);
}

// An enumerant without a code leaves its field as it was.
void set_stencil_code(u32& image, u32 shift, std::optional<u32> code) {
  if (code) image = (image & ~(stcntl::code_mask << shift)) | *code << shift;
}

// The four codes are laid over the stcntl image one by one, so all of them must be set before the
// word is stored.
void start_stencil_test(gl_context* gl) {
  register_images& images = context_of(gl).shadow_regs;
  set_stencil_code(images.stcntl, stcntl::fail_shift, stencil_op_code(gl->stencil_fail_op));
  set_stencil_code(images.stcntl, stcntl::depth_fail_shift, stencil_op_code(gl->stencil_zfail_op));
  set_stencil_code(images.stcntl, stcntl::pass_shift, stencil_op_code(gl->stencil_zpass_op));
  set_stencil_code(images.stcntl, stcntl::compare_shift, compare_code(gl->stencil_func));
  set_field<fbc::y_channel>(images.fbc, fbc::y_channel::use_mask);
  set_field<fbcmp::match_c>(images.fbcmp, fbcmp::match_c::eq);

  // Cut to the stencil's bits before it is shifted, or high bits of the application's mask would
  // spill into the rest of the register.
  const u32 value_mask = gl->stencil_value_mask & depth_stencil::stencil_max;
  reservation out = fifo_of(gl).reserve(5);
  out.store(reg::FBC, images.fbc);
  out.store(reg::FBCMP, images.fbcmp);
  out.store(reg::stencil_ref, gl->stencil_param & depth_stencil::stencil_max);
  out.store(reg::stcntl, images.stcntl);
  out.store(reg::stencil_compare_mask, stencil_compare_mask::base | value_mask << stencil_compare_mask::shift);
}

// Leaves the reference and the compare mask alone, because start_stencil_test writes both again
// when the test comes back.
void stop_stencil_test(gl_context* gl) {
  register_images& images = context_of(gl).shadow_regs;
  images.stcntl = stcntl::keep_all;
  set_field<fbc::y_channel>(images.fbc, fbc::y_channel::off);
  set_field<fbcmp::match_c>(images.fbcmp, fbcmp::match_c::always);

  reservation out = fifo_of(gl).reserve(3);
  out.store(reg::FBC, images.fbc);
  out.store(reg::FBCMP, images.fbcmp);
  out.store(reg::stcntl, images.stcntl);
}

}  // namespace

void tka_hxr_eval_alpha(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  ci.dc_dirty |= dc_change::alpha;
  // A disabled test, and any test in a colour index context, runs as GL_ALWAYS.
  const std::optional<u32> test = compare_code(gl->alpha_test_enabled != 0 && is_rgba(gl) ? gl->alpha_func : GL_ALWAYS);
  if (!test) return;

  ci.shadow_regs.alpha_test = *test << alpha_test::compare_shift | alpha_reference_byte(gl->alpha_ref);
  fifo_of(gl).write(reg::alpha_test, ci.shadow_regs.alpha_test);
  ci.validate_mask |= validate::x_source;
}

void tka_hxr_eval_stencil_params(gl_context* gl) {
  if (gl->stencil_test_enabled != 0) {
    start_stencil_test(gl);
  } else {
    stop_stencil_test(gl);
  }
  // Neither branch sends the write mask, so it follows both.
  tka_hxr_eval_stencil_mask(gl);
}

void tka_hxr_eval_stencil_func(gl_context* gl) { tka_hxr_eval_stencil_params(gl); }

// The function and the operations share the stcntl word, so a change to either takes the whole
// path.
void tka_hxr_eval_stencil_op(gl_context* gl) { tka_hxr_eval_stencil_params(gl); }

void tka_hxr_eval_stencil_enable(gl_context* gl) {
  if (gl->stencil_test_enabled != 0) context_of(gl).stencil_test_on = true;
  tka_hxr_eval_stencil_params(gl);
  tka_hxr_eval_z_output_needed(gl);
  tka_hxr_eval_buffers(gl);
}

// Goes past the shadow image, so the next evaluation of the stencil replaces what is written here.
void tka_hxr_stcntl_write(gl_context* gl, const void*, u32 value) {
  fifo_of(gl).write(reg::stcntl, value & ~stcntl::never_set);
}

void tka_hxr_eval_depth_func(gl_context* gl) {
  u32& image = context_of(gl).shadow_regs.fbcmp;
  // A disabled test lets each fragment through as GL_ALWAYS. For an unknown function the word is
  // still written, with the last comparison in it.
  if (const std::optional<u32> test = compare_code(gl->depth_test_enabled != 0 ? gl->depth_func : GL_ALWAYS)) {
    set_field<fbcmp::z_compare>(image, fbcmp::z_compare::of(*test));
  }
  fifo_of(gl).write(reg::FBCMP, image);
}

void tka_hxr_eval_depth_test(gl_context* gl) {
  tka_hxr_eval_z_output_needed(gl);
  // The mask and the function both read depth_test_enabled, so switching the test must renew both.
  tka_hxr_eval_depth_mask(gl);
  tka_hxr_eval_depth_func(gl);
  tka_hxr_eval_buffers(gl);
  context_of(gl).depth_test_on = true;
}

void tka_hxr_eval_occlusion_test(gl_context* gl) {
  using test = fifo_status::occlusion_test;
  constexpr reason_bits occlusion{point_reason::occlusion, line_reason::occlusion, polygon_reason::occlusion};

  const bool on = gl->occlusion_test_enabled != 0;
  // Points, lines and polygons each have their own reason, and the same call passes them whether
  // the test goes on or off.
  require(context_of(gl), render_level::rasterizer, occlusion, on);
  fifo_of(gl).write(reg::fifo_status, on ? test::on : test::off);
}

}  // namespace hxr
