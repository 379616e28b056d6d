// Renderers for a window that takes several clip passes. The host hands them whole primitives, so nothing is carried
// from one pass into the next.
#include "dc/renderers.h"
#include "dc/writer.h"
#include "window/view_clip.h"

namespace hxr {
namespace {

template <dc_renderer dc_output_table::*Slot>
void in_every_pass(const dc::call& c) {
  const ctx_info& ci = context_of(c.gl);
  for_each_clip_pass(c.gl, [&] {
    (ci.dc_saved_table->*Slot)(c.gl, c.batches, c.counts, c.vertices, c.colors, c.cstride, c.flags, c.buffer);
  });
}

}  // namespace

#define HXR_DC_WRAPPER(slot) HXR_DC_DEFINE(tka_jvr_##slot##_mp, in_every_pass<&dc_output_table::slot>)

HXR_DC_WRAPPER(points)
HXR_DC_WRAPPER(lines)
HXR_DC_WRAPPER(line_strip)
HXR_DC_WRAPPER(line_loop)
HXR_DC_WRAPPER(triangles)
HXR_DC_WRAPPER(triangle_strip)
HXR_DC_WRAPPER(triangle_fan)
HXR_DC_WRAPPER(triangle_list)
HXR_DC_WRAPPER(quads)
HXR_DC_WRAPPER(quad_strip)
HXR_DC_WRAPPER(polygon)
HXR_DC_WRAPPER(triangle_strip_zoffset)
HXR_DC_WRAPPER(triangle_fan_zoffset)
HXR_DC_WRAPPER(triangle_list_zoffset)
HXR_DC_WRAPPER(quad_strip_zoffset)

}  // namespace hxr
