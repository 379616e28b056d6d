// The tables of renderers: four for each family, and one for several clip passes.
#include "dc/output.h"
#include "dc/renderers.h"

namespace hxr {

// Builds the constant tables through which the host reaches the renderers. The line members are
// named after the form, which includes width and stippling, while points and surfaces are named
// after the family alone and so are shared by its four tables. The face output is the same
// function everywhere.
#define HXR_DC_TABLE(form, f)                                       \
  constexpr dc_output_table tka_jvr_outtable_##form{                \
      .points = tka_jvr_points_##f,                                 \
      .lines = tka_jvr_lines_##form,                                \
      .line_strip = tka_jvr_line_strip_##form,                      \
      .line_loop = tka_jvr_line_loop_##form,                        \
      .triangles = tka_jvr_triangles_##f,                           \
      .triangle_strip = tka_jvr_triangle_strip_##f,                 \
      .triangle_fan = tka_jvr_triangle_fan_##f,                     \
      .triangle_list = tka_jvr_triangle_list_##f,                   \
      .quads = tka_jvr_quads_##f,                                   \
      .quad_strip = tka_jvr_quad_strip_##f,                         \
      .polygon = tka_jvr_polygon_##f,                               \
      .triangle_strip_zoffset = tka_jvr_triangle_strip_zoffset_##f, \
      .triangle_fan_zoffset = tka_jvr_triangle_fan_zoffset_##f,     \
      .triangle_list_zoffset = tka_jvr_triangle_list_zoffset_##f,   \
      .quad_strip_zoffset = tka_jvr_quad_strip_zoffset_##f,         \
      .face_output = tka_jvr_face_output,                           \
  };

// For if_zyx and _sov the four forms are if_zyx_sov, if_zyx_ls_sov, wide_if_zyx_sov and
// wide_if_zyx_ls_sov.
#define HXR_DC_TABLES(f, sov)         \
  HXR_DC_TABLE(f##sov, f##sov)        \
  HXR_DC_TABLE(f##_ls##sov, f##sov)   \
  HXR_DC_TABLE(wide_##f##sov, f##sov) \
  HXR_DC_TABLE(wide_##f##_ls##sov, f##sov)

// In the mp table below, both names are mp, so lines and surfaces alike go to the wrappers that
// repeat a call in every clip pass.
HXR_DC_FAMILIES(HXR_DC_TABLES)
HXR_DC_TABLE(mp, mp)

}  // namespace hxr
