// The state of the fragment operations.
#include <algorithm>

#include "standin/host/command.h"
#include "standin/host/gl.h"

namespace hxr {

using namespace standin;

void glScissor(s32 x, s32 y, s32 width, s32 height) {
  // The arguments are captured by value, so the work does not depend on the call still being
  // active when it runs.
  command([=](host_context& gl) {
    // A negative size leaves the old rectangle in place; a zero size is accepted.
    if (width < 0 || height < 0) return gl.set_error(GL_INVALID_VALUE);
    gl.scissor_rect = {x, y, width, height};
    // Neither this nor the scissor procedure is passed the rectangle, so it must already be in the
    // context.
    gl.update_clip_list();
    gl.dp_procs.scissor(&gl);
  });
}

void glAlphaFunc(u32 func, f32 ref) {
  command([=](host_context& gl) {
    gl.alpha_func = func;
    // A reference of 1.5 is kept as 1 and one of -0.5 as 0.
    gl.alpha_ref = std::clamp(ref, 0.0F, 1.0F);
    gl.changed(&gl_context::dirty_state, dirty_state::alpha);
  });
}

void glStencilFunc(u32 func, s32 ref, u32 mask) {
  command([=](host_context& gl) {
    gl.stencil_func = func;
    // The limit comes from the drawable that is current when the command runs. With 8 stencil bits
    // 300 becomes 255 and -1 becomes 0; with no stencil bits the result is 0.
    gl.stencil_param = static_cast<u32>(std::clamp(ref, 0, (1 << gl.draw_drawable->visual->stencil_bits) - 1));
    gl.stencil_value_mask = mask;
    gl.changed(&gl_context::dirty_state, dirty_state::stencil_func);
  });
}

void glStencilOp(u32 fail, u32 depth_fail, u32 pass) {
  command([=](host_context& gl) {
    gl.stencil_fail_op = fail;
    gl.stencil_zfail_op = depth_fail;
    gl.stencil_zpass_op = pass;
    // One mark covers all three operations, so it follows the last of them.
    gl.changed(&gl_context::dirty_state, dirty_state::stencil_op);
  });
}

void glDepthFunc(u32 func) {
  command([=](host_context& gl) {
    gl.depth_func = func;
    gl.changed(&gl_context::dirty_state, dirty_state::depth_func);
  });
}

void glBlendFunc(u32 source, u32 destination) {
  command([=](host_context& gl) {
    gl.blend_sfactor = source;
    gl.blend_dfactor = destination;
    // The equation and the constant alpha raise this same mark.
    gl.changed(&gl_context::dirty_state, dirty_state::blend);
  });
}

void glBlendEquation(u32 equation) {
  command([=](host_context& gl) {
    gl.blend_equation = equation;
    gl.changed(&gl_context::dirty_state, dirty_state::blend);
  });
}

// The device blends with the constant's alpha only.
void glBlendColor(f32, f32, f32, f32 a) {
  command([=](host_context& gl) {
    gl.alt_alpha = std::clamp(a, 0.0F, 1.0F);
    gl.changed(&gl_context::dirty_state, dirty_state::blend);
  });
}

void glLogicOp(u32 op) {
  command([=](host_context& gl) {
    gl.logic_op_mode = op;
    gl.changed(&gl_context::dirty_state, dirty_state::logic_op);
  });
}

}  // namespace hxr
