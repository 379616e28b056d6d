// Drawing the same vertices once for each clip pass.
#pragma once

#include "window/view_clip.h"

namespace hxr {

// Every pass starts from the edge flags that the first found.
template <class Draw>
void draw_in_passes(gl_context* gl, Draw draw) {
  ctx_info& ci = context_of(gl);
  const auto edge_flags = ci.edge_flags;
  for_each_clip_pass(gl, [&] {
    ci.edge_flags = edge_flags;
    draw();
  });
}

}  // namespace hxr
