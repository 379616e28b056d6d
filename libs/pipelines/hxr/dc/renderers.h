// Every device-coordinate renderer, and the tables in which the host gets them.
#pragma once

#include <type_traits>

#include "dc/family.h"
#include "hxr/dc_output.h"

namespace hxr {

using dc_function = std::remove_pointer_t<dc_renderer>;

// A family's four tables differ in their lines, line strips and line loops only.
#define HXR_DC_DECLARE_LINES(form)                                                       \
  dc_function tka_jvr_lines_##form, tka_jvr_line_strip_##form, tka_jvr_line_loop_##form; \
  extern const dc_output_table tka_jvr_outtable_##form;

// And these are the others.
#define HXR_DC_DECLARE_SHARED(f)                                                                               \
  dc_function tka_jvr_points_##f, tka_jvr_triangles_##f, tka_jvr_triangle_strip_##f, tka_jvr_triangle_fan_##f, \
      tka_jvr_triangle_list_##f, tka_jvr_quads_##f, tka_jvr_quad_strip_##f, tka_jvr_polygon_##f,               \
      tka_jvr_triangle_strip_zoffset_##f, tka_jvr_triangle_fan_zoffset_##f, tka_jvr_triangle_list_zoffset_##f, \
      tka_jvr_quad_strip_zoffset_##f;

#define HXR_DC_DECLARE_FAMILY(f, sov) \
  HXR_DC_DECLARE_SHARED(f##sov)       \
  HXR_DC_DECLARE_LINES(f##sov)        \
  HXR_DC_DECLARE_LINES(f##_ls##sov)   \
  HXR_DC_DECLARE_LINES(wide_##f##sov) \
  HXR_DC_DECLARE_LINES(wide_##f##_ls##sov)

HXR_DC_FAMILIES(HXR_DC_DECLARE_FAMILY)

// These call the same slot of `dc_saved_table` once for each clip pass.
HXR_DC_DECLARE_SHARED(mp)
HXR_DC_DECLARE_LINES(mp)

#undef HXR_DC_DECLARE_FAMILY
#undef HXR_DC_DECLARE_SHARED
#undef HXR_DC_DECLARE_LINES

// Print one batch, for whoever debugs a host. `colors` may be null.
HXR_EXPORT void tka_jvr_pargs(s32 n, const dc_vertex* vertices, const f32* colors, s32 cstride, u32 flag);
HXR_EXPORT void tka_jvr_pargsxy(s32 n, const dc_vertex* vertices, u32 flag);

}  // namespace hxr
