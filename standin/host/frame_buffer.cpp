// The state of the frame buffer, and the calls that concern all of it.
#include <algorithm>

#include "standin/faults.h"
#include "standin/host/command.h"
#include "standin/host/gl.h"

namespace hxr {

using namespace standin;

void glDrawBuffer(u32 buffer) {
  command([=](host_context& gl) {
    gl.draw_buffer_mode = buffer;
    // The procedure receives only the context, so the mode has to be stored first; the other
    // setters here keep the same order.
    gl.dp_procs.draw_buffer(&gl);
  });
}

void glReadBuffer(u32 buffer) {
  command([=](host_context& gl) {
    gl.read_buffer_mode = buffer;
    gl.dp_procs.read_buffer(&gl);
  });
}

void glColorMask(u8 r, u8 g, u8 b, u8 a) {
  command([=](host_context& gl) {
    // Any nonzero byte switches a component on, so 255 and 1 are kept alike.
    std::ranges::transform(std::array{r, g, b, a}, gl.color_writemask, [](u8 on) { return on != 0; });
    gl.dp_procs.color_mask(&gl);
  });
}

void glIndexMask(u32 mask) {
  command([=](host_context& gl) {
    // Only the low eight bits survive: 0x1ff is kept as 0xff.
    gl.index_writemask = static_cast<u8>(mask);
    gl.dp_procs.index_mask(&gl);
  });
}

void glDepthMask(u8 on) {
  command([=](host_context& gl) {
    gl.depth_writemask = on != 0 ? 1 : 0;
    gl.dp_procs.depth_mask(&gl);
  });
}

void glStencilMask(u32 mask) {
  command([=](host_context& gl) {
    gl.stencil_writemask = mask;
    gl.dp_procs.stencil_mask(&gl);
  });
}

void glClearColor(f32 r, f32 g, f32 b, f32 a) {
  command([=](host_context& gl) {
    // Each component is clamped by itself, so (2, 0.5, -1, 1) is kept as (1, 0.5, 0, 1).
    std::ranges::transform(std::array{r, g, b, a}, gl.clear_color_value,
                           [](f32 c) { return std::clamp(c, 0.0F, 1.0F); });
    gl.dp_procs.clear_color(&gl);
  });
}

void glClearIndex(f32 index) {
  command([=](host_context& gl) {
    // An index is not a fraction, so it is not clamped as the colour is.
    gl.clear_index_value = index;
    gl.dp_procs.clear_index(&gl);
  });
}

void glClearDepth(f64 depth) {
  command([=](host_context& gl) {
    gl.clear_depth_value = std::clamp(depth, 0.0, 1.0);
    gl.dp_procs.clear_depth(&gl);
  });
}

void glClearStencil(s32 value) {
  command([=](host_context& gl) {
    // The value is not cut to the stencil's depth here: -1 is kept with all 32 bits set.
    gl.stencil_clear_value = static_cast<u32>(value);
    gl.dp_procs.clear_stencil(&gl);
  });
}

void glClear(u32 mask) {
  command([=](host_context& gl) {
    // Tested inside the command, so it concerns the drawable that is current when the clear runs.
    if (gl.draw_drawable->not_window != 0) return fault("the host stand-in does not clear pixmaps");
    gl.dp_procs.clear(&gl, mask);
  });
}

void glFinish() {
  // Acts at once instead of going through command, so a glFinish is not kept in a list that is
  // being compiled.
  host_context* gl = context_outside_primitive();
  if (gl != nullptr && gl->draw_drawable->not_window == 0) gl->dp_procs.finish(gl);
}

}  // namespace hxr
