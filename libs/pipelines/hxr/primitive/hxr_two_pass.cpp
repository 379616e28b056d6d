/*
 * Draws polygons whose two faces have different modes by running the parser once for each face.
 * The entry points hand draw_each_face a callback, and between the passes it loads the back face's
 * registers, viewport and header, as chosen here from the host's polygon mode.
 */
#include "primitive/arrays.h"
#include "primitive/two_pass.h"
#include "vertex/headers.h"

namespace hxr {
namespace {

struct face_attributes {
  u32 ppc;
  u32 attr_word;
  u8 view_class;
  entry_point<> hdr_func;
};

// Takes the program and the antialias bit from the line or point class, since the polygon's edges
// or corners are drawn as those.
face_attributes hollow_face(const prim_class_info& drawn_as, u32 attr_word, u8 view_class) {
  return {drawn_as.ppc_mc, attr_word | (drawn_as.attr_word & prim_attr::antialias), view_class,
          tka_hxr_output_hollow_tri_strip_hdr};
}

void load_face(gl_context* gl, const face_attributes& face) {
  reservation out = fifo_of(gl).reserve(2);
  out.store(reg::PPC, face.ppc);
  out.store(reg::prim_attr, face.attr_word);
  // The registers and the viewport are loaded before the header writer runs, so the vertices after
  // it get the back face's state.
  load_view_class(gl, face.view_class);
  face.hdr_func(gl);
}

}  // namespace

void tka_hxr_set_back_surf_attrs(gl_context* gl, entry_point<> fallback) {
  using style = prim_attr::style;
  using output = prim_attr::output;
  ctx_info& ci = context_of(gl);
  const auto& offset = gl->poly_offset_enables;

  switch (gl->polygon_mode_back) {
    case GL_FILL:
      return load_face(
          gl, {ci.polygons().ppc_mc, output::triangles | style::fill, offset.fill, tka_hxr_output_tri_strip_hdr});
    case GL_LINE: {
      // A width of exactly 1 takes the thin style, and 1.5 the wide one.
      const u32 outlines = gl->line_width > 1 ? style::wide_outlines : style::outlines;
      return load_face(gl, hollow_face(ci.lines(), output::lines | outlines, offset.line));
    }
    case GL_POINT: {
      const u32 corners = gl->point_size > 1 ? style::big_corners : style::corners;
      return load_face(gl, hollow_face(ci.points(), output::dots | corners, offset.point));
    }
    default:
      return fallback(gl);
  }
}

void tka_hxr_output_surf_2pass(gl_context* gl, s64 nbytes, u64 aux, const void* buffer, list_rec* list) {
  // The parser is looked up inside the callback, so each pass uses the one set at that moment.
  draw_each_face(gl, [&](u32) { context_of(gl).buffer_func(gl, nbytes, aux, buffer, list); });
}

void tka_hxr_output_surf_2pass_arrays(gl_context* gl, const vertex_array_state* arrays, s32 first, s32 count,
                                      list_rec* list) {
  draw_each_face(gl, [&](u32) { context_of(gl).array_func(gl, arrays, first, count, list); });
}

void tka_hxr_output_surf_2pass_elements(gl_context* gl, u32 mode, s32 count, u32 type, const void* indices,
                                        list_rec* list) {
  draw_each_face(gl, [&](u32) { tka_hxr_parse_elements(gl, mode, count, type, indices, list); });
}

}  // namespace hxr
