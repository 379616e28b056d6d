// How a fragment's colour joins the frame buffer's: blending, the logic operation and dithering.
#include "eval/common.h"
#include "eval/fragment.h"
#include "eval/rasterization.h"

namespace hxr {
namespace {

// The device has one alpha to blend with: the fragment's, or the constant register's.
enum class blend_alpha { none, source, constant };

// The defaults describe a factor that the device lacks. Its code is then only a filler, and
// `supported` must be tested before the word is relied on.
struct blend_factor {
  bool supported = false;
  u32 code = blend_ctl::zero;
  blend_alpha alpha = blend_alpha::none;
};

// The fragment's alpha and the constant one share their device codes: GL_SRC_ALPHA and
// GL_CONSTANT_ALPHA both give blend_ctl::alpha. Which of the two is meant survives only in
// `alpha`, and reaches the device through the source of the x channel.
blend_factor factor_of(u32 factor) {
  switch (factor) {
    case GL_ZERO:
      return {true, blend_ctl::zero, blend_alpha::none};
    case GL_ONE:
      return {true, blend_ctl::one, blend_alpha::none};
    case GL_SRC_ALPHA:
      return {true, blend_ctl::alpha, blend_alpha::source};
    case GL_ONE_MINUS_SRC_ALPHA:
      return {true, blend_ctl::one_minus_alpha, blend_alpha::source};
    case GL_CONSTANT_ALPHA:
      return {true, blend_ctl::alpha, blend_alpha::constant};
    case GL_ONE_MINUS_CONSTANT_ALPHA:
      return {true, blend_ctl::one_minus_alpha, blend_alpha::constant};
    default:
      return {};
  }
}

// An empty `on_device` together with a false `left_to_host` means that there is no blending for
// either side to do.
struct blend_setting {
  u32 control = blend_ctl::base;
  flags<blend_flag> on_device;
  bool left_to_host = false;
};

blend_setting setting_of(const gl_context* gl) {
  blend_setting setting;
  if (gl->blend_equation != GL_FUNC_ADD) {
    // The device only adds. GL_LOGIC_OP belongs to the raster operation and so needs no host,
    // while an equation such as GL_MIN does.
    setting.left_to_host = gl->blend_equation != GL_LOGIC_OP;
    return setting;
  }

  const blend_factor source = factor_of(gl->blend_sfactor);
  const blend_factor destination = factor_of(gl->blend_dfactor);
  const auto uses = [&](blend_alpha alpha) { return source.alpha == alpha || destination.alpha == alpha; };
  setting.control |= source.code << blend_ctl::source_shift | destination.code << blend_ctl::destination_shift;
  // GL_SRC_ALPHA with GL_ONE_MINUS_SRC_ALPHA needs one alpha and stays on the device. GL_SRC_ALPHA
  // with GL_ONE_MINUS_CONSTANT_ALPHA needs two at once and goes to the host.
  setting.left_to_host =
      !source.supported || !destination.supported || (uses(blend_alpha::source) && uses(blend_alpha::constant));
  if (!setting.left_to_host) {
    setting.on_device = blend_flag::on_device;
    setting.on_device.set(blend_flag::constant_alpha, uses(blend_alpha::constant));
  }
  return setting;
}

// GL_COPY stands for no logic operation, since it writes the source unchanged.
u32 logic_op_in_force(const gl_context* gl) {
  const bool on = gl->logic_op_enabled != 0 || (gl->color_logic_op_enabled != 0 && is_rgba(gl)) ||
                  (gl->blend_enabled != 0 && gl->blend_equation == GL_LOGIC_OP);
  return on ? gl->logic_op_mode : GL_COPY;
}

u32 raster_op_image(const gl_context* gl) {
  // OpenGL numbers its sixteen operations consecutively from GL_CLEAR, so GL_COPY gives 3 and
  // GL_XOR gives 6. The code goes into two fields eight bits apart, and the bits outside the
  // colour fields come from the shadow.
  const u32 code = raster_op::op | (logic_op_in_force(gl) - GL_CLEAR);
  return (context_of(gl).shadow_regs.raster_op & ~raster_op::color_ops_mask) |
         ((code | code << 8) & raster_op::color_ops_mask);
}

void load_raster_op(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  ci.shadow_regs.raster_op = raster_op_image(gl);
  if (ci.sov_state.on) {
    const u32 op = logic_op_in_force(gl);
    // These four results depend on the source alone. The others can combine it with what is
    // already stored, and so might produce the transparent index.
    const bool reads_frame_buffer = op != GL_CLEAR && op != GL_COPY && op != GL_COPY_INVERTED && op != GL_SET;
    set_overlay_reason(ci, reason::overlay_logic_op, reads_frame_buffer);
  }
  fifo_of(gl).write(reg::raster_op, ci.shadow_regs.raster_op);
}

// The first component takes the lowest bits. A negative scale gives a negative number, of which
// the mask keeps the low bits in two's complement: 1.0 scaled by -255 is stored as -255 cut to the
// field.
u32 blend_color_word(const vector3& color, f32 scale) {
  u32 word = 0;
  for (u32 i = 0; i < color.size(); ++i) {
    word |= (static_cast<u32>(to_s32(color[i] * scale)) & blend_color::component_mask)
            << i * blend_color::component_bits;
  }
  return word;
}

}  // namespace

void tka_hxr_eval_blend(gl_context* gl) {
  constexpr reason_bits blend{point_reason::blend, line_reason::blend, polygon_reason::blend};
  ctx_info& ci = context_of(gl);
  const bool wanted = is_rgba(gl) && gl->blend_enabled != 0 && gl->color_logic_op_enabled == 0;

  // The equation GL_LOGIC_OP is the raster operation's to carry out, and to stop carrying out.
  if ((wanted && gl->blend_equation == GL_LOGIC_OP) || raster_op_image(gl) != ci.shadow_regs.raster_op) {
    // Comparing with the shadow catches the end of a logic operation: once the equation is
    // GL_FUNC_ADD again, the image returns to GL_COPY while the shadow still holds the old code.
    load_raster_op(gl);
  }

  // The default setting leaves nothing to the host, so the require() below withdraws an earlier
  // reason when blending goes off.
  const blend_setting setting = wanted ? setting_of(gl) : blend_setting{};
  if (wanted) {
    ci.shadow_regs.blend_ctl = setting.control;
    fifo_of(gl).write(reg::blend_ctl, setting.control);
  }
  const u32 field = setting.on_device.any() ? ppc::alpha_blend::enable : ppc::alpha_blend::disable;
  set_field<ppc::alpha_blend>(ci.shadow_regs.ppc, field);
  fifo_of(gl).write(reg::PPC, field);

  // Also true for the equation GL_LOGIC_OP, where `blend_flags` is empty, and false while the host
  // does the blending.
  ci.blend_active = wanted && !setting.left_to_host;
  ci.blend_flags = setting.on_device;
  require(ci, render_level::software, blend, setting.left_to_host);
  // The x channel's source depends on the two values just stored, so it has to be chosen again.
  ci.validate_mask |= validate::x_source;
  ci.dc_dirty |= dc_change::alpha;

  tka_hxr_eval_blend_colors(gl);
  tka_hxr_eval_point_shape(gl);
}

void tka_hxr_eval_blend_colors(gl_context* gl) {
  if (!is_rgba(gl)) return;
  ctx_info& ci = context_of(gl);
  // Without RGBA fog the colour is black, which puts zeros into both registers.
  const vector3 color = ci.fog_rgba ? copy_of<3>(gl->fog_color) : vector3{};
  ci.shadow_regs.blend_color0 = blend_color_word(color, -255.0F);
  ci.shadow_regs.blend_color1 = blend_color_word(color, 255.0F);

  // The count must match the stores that follow.
  reservation out = fifo_of(gl).reserve(2);
  out.store(reg::blend_color0, ci.shadow_regs.blend_color0);
  out.store(reg::blend_color1, ci.shadow_regs.blend_color1);
}

void tka_hxr_eval_logic_op(gl_context* gl) {
  // This brings the shadow up to date, so the blend evaluation below does not load the register a
  // second time.
  load_raster_op(gl);
  // A logic operation on colours switches blending off.
  if (gl->blend_equation != GL_LOGIC_OP) tka_hxr_eval_blend(gl);
}

void tka_hxr_eval_dither(gl_context* gl) {
  u32& image = context_of(gl).shadow_regs.dither_ctl;
  image = gl->dither_enabled != 0 ? dither_ctl::on : dither_ctl::off;
  fifo_of(gl).write(reg::dither_ctl, image);
}

void tka_hxr_eval_global_alpha(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  // With the enable off the factor is the neutral 1.0.
  ci.global_alpha = gl->global_alpha_enabled != 0 ? gl->global_alpha_factor : 1.0F;
  ci.dc_dirty |= dc_change::color_source;
}

}  // namespace hxr
