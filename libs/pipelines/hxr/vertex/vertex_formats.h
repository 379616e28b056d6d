// The entry points of the vertex-format extension, each of which takes a whole vertex.
#pragma once

#include "vertex/immediate.h"

// A list gives each format as X(variant, name, texture coordinates, colour type, colour, normal and position
// components).
// clang-format off
#define HXR_COLORED_FORMATS(X, variant) \
  X(variant, Color4ubVertex2f, 0, u8, 4, 0, 2) \
  X(variant, Color4ubVertex3f, 0, u8, 4, 0, 3) \
  X(variant, Color3fVertex3f, 0, f32, 3, 0, 3) \
  X(variant, Color4fNormal3fVertex3f, 0, f32, 4, 3, 3) \
  X(variant, TexCoord2fColor4ubVertex3f, 2, u8, 4, 0, 3) \
  X(variant, TexCoord2fColor3fVertex3f, 2, f32, 3, 0, 3) \
  X(variant, TexCoord2fColor4fNormal3fVertex3f, 2, f32, 4, 3, 3)
#define HXR_UNCOLORED_FORMATS(X, variant) \
  X(variant, Normal3fVertex3f, 0, f32, 0, 3, 3) \
  X(variant, TexCoord2fVertex3f, 2, f32, 0, 0, 3) \
  X(variant, TexCoord2fNormal3fVertex3f, 2, f32, 0, 3, 3)
// These two hand the primitive to the host, so they are the same in every table.
#define HXR_COLORED_FORMAT_4(X, variant) X(variant, TexCoord4fColor4fNormal3fVertex4f, 4, f32, 4, 3, 4)
#define HXR_UNCOLORED_FORMAT_4(X, variant) X(variant, TexCoord4fVertex4f, 4, f32, 0, 0, 4)

// A variant is the part of a member's name before its format. The index_ variants drop the colour.
#define HXR_ALL_VERTEX_FORMATS(X) \
  HXR_COLORED_FORMATS(X, output) HXR_UNCOLORED_FORMATS(X, output) HXR_COLORED_FORMATS(X, output_index) \
  HXR_COLORED_FORMATS(X, output_lines) HXR_UNCOLORED_FORMATS(X, output_lines) HXR_COLORED_FORMATS(X, output_lines_index) \
  HXR_COLORED_FORMATS(X, output_lloop) HXR_UNCOLORED_FORMATS(X, output_lloop) HXR_COLORED_FORMATS(X, output_lloop_index) \
  HXR_COLORED_FORMAT_4(X, output) HXR_UNCOLORED_FORMAT_4(X, output) HXR_COLORED_FORMAT_4(X, output_index)

// Its arguments, for an attribute that has components.
#define HXR_IF_0(...)
#define HXR_IF_2(...) __VA_ARGS__
#define HXR_IF_3(...) __VA_ARGS__
#define HXR_IF_4(...) __VA_ARGS__

#define HXR_FORMAT_VALUES_FORM(variant, name, t, C, c, n, p) \
  void tka_hxr_##variant##_##name##ZEQ(gl_context* gl, HXR_IF_##t(HXR_COMPONENTS_##t(f32, texcoord),) \
      HXR_IF_##c(HXR_COMPONENTS_##c(C, color),) HXR_IF_##n(HXR_COMPONENTS_##n(f32, normal),) HXR_COMPONENTS_##p(f32, position))
#define HXR_FORMAT_POINTER_FORM(variant, name, t, C, c, n, p) \
  void tka_hxr_##variant##_##name##vZEQ(gl_context* gl, HXR_IF_##t(const f32* texcoord,) \
      HXR_IF_##c(const C* color,) HXR_IF_##n(const f32* normal,) const f32* position)

namespace hxr {

#define HXR_DECLARE(...) HXR_FORMAT_VALUES_FORM(__VA_ARGS__); HXR_FORMAT_POINTER_FORM(__VA_ARGS__);
HXR_ALL_VERTEX_FORMATS(HXR_DECLARE)
#undef HXR_DECLARE

}  // namespace hxr
// clang-format on
