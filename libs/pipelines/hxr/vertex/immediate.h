// The entry points that the host calls between glBegin and glEnd while the geometry engine draws. None validates
// anything, and none can fail.
#pragma once

#include "hxr/gl_context.h"

// A family lists its members as X(call, component type, components). Each has a form that takes the components and a
// `v` form that takes their address.
// clang-format off
#define HXR_COORDINATE_TYPES(X, call, n) X(call##n##f, f32, n) X(call##n##d, f64, n) X(call##n##i, s32, n) X(call##n##s, s16, n)
#define HXR_COLOR_TYPES(X, n) \
  HXR_COORDINATE_TYPES(X, color, n) X(color##n##b, s8, n) X(color##n##ub, u8, n) X(color##n##us, u16, n) X(color##n##ui, u32, n)

#define HXR_VERTEX_FAMILY(X) HXR_COORDINATE_TYPES(X, vertex, 2) HXR_COORDINATE_TYPES(X, vertex, 3)
#define HXR_VERTEX4_FAMILY(X) HXR_COORDINATE_TYPES(X, vertex, 4)
#define HXR_COLOR_FAMILY(X) HXR_COLOR_TYPES(X, 3) HXR_COLOR_TYPES(X, 4)
#define HXR_NORMAL_FAMILY(X) HXR_COORDINATE_TYPES(X, normal, 3)
#define HXR_BYTE_NORMAL_FAMILY(X) X(normal3b, s8, 3)
#define HXR_INDEX_FAMILY(X) X(indexf, f32, 1) X(indexd, f64, 1) X(indexi, s32, 1) X(indexs, s16, 1) X(indexub, u8, 1)
#define HXR_TEXCOORD_FAMILY(X) \
  HXR_COORDINATE_TYPES(X, texcoord, 1) HXR_COORDINATE_TYPES(X, texcoord, 2) \
  HXR_COORDINATE_TYPES(X, texcoord, 3) HXR_COORDINATE_TYPES(X, texcoord, 4)
#define HXR_EVALCOORD_FAMILY(X) X(evalcoord1f, f32, 1) X(evalcoord1d, f64, 1) X(evalcoord2f, f32, 2) X(evalcoord2d, f64, 2)
#define HXR_EDGE_FLAG_FAMILY(X) X(edge_flag, u8, 1)
#define HXR_REPLACEMENT_CODE_FAMILY(X) X(replacementcodeui, u32, 1) X(replacementcodeus, u16, 1) X(replacementcodeub, u8, 1)

// The parameters of n components of type T called name0, name1 and so on, and those names as a list.
#define HXR_COMPONENTS_0(T, name)
#define HXR_COMPONENTS_1(T, name) T name##0
#define HXR_COMPONENTS_2(T, name) HXR_COMPONENTS_1(T, name), T name##1
#define HXR_COMPONENTS_3(T, name) HXR_COMPONENTS_2(T, name), T name##2
#define HXR_COMPONENTS_4(T, name) HXR_COMPONENTS_3(T, name), T name##3
#define HXR_ARGUMENTS(n, name) HXR_COMPONENTS_##n(, name)
// clang-format on

namespace hxr {

#define HXR_DECLARE_FORMS(values_form, pointer_form, T, n)    \
  void values_form(gl_context* gl, HXR_COMPONENTS_##n(T, c)); \
  void pointer_form(gl_context* gl, const T* c);
#define HXR_DECLARE(call, T, n) HXR_DECLARE_FORMS(tka_hxr_output_##call, tka_hxr_output_##call##v, T, n)
#define HXR_DECLARE_LINES(call, T, n) HXR_DECLARE(lines_##call, T, n)
#define HXR_DECLARE_LLOOP(call, T, n) HXR_DECLARE(lloop_##call, T, n)
#define HXR_DECLARE_EXTENSION(call, T, n) \
  HXR_DECLARE_FORMS(tka_hxr_output_##call##ZEQ, tka_hxr_output_##call##vZEQ, T, n)

// clang-format off
HXR_VERTEX_FAMILY(HXR_DECLARE)
HXR_VERTEX4_FAMILY(HXR_DECLARE)  // these hand the primitive to the host
HXR_COLOR_FAMILY(HXR_DECLARE)
HXR_NORMAL_FAMILY(HXR_DECLARE)
HXR_BYTE_NORMAL_FAMILY(HXR_DECLARE)
HXR_INDEX_FAMILY(HXR_DECLARE)
HXR_TEXCOORD_FAMILY(HXR_DECLARE)
HXR_EVALCOORD_FAMILY(HXR_DECLARE)
HXR_EDGE_FLAG_FAMILY(HXR_DECLARE)
HXR_REPLACEMENT_CODE_FAMILY(HXR_DECLARE_EXTENSION)

// GL_LINES starts every other vertex afresh; GL_LINE_LOOP keeps its first vertex, with which its end closes it.
HXR_VERTEX_FAMILY(HXR_DECLARE_LINES)
HXR_VERTEX_FAMILY(HXR_DECLARE_LLOOP)
HXR_COLOR_FAMILY(HXR_DECLARE_LLOOP)
HXR_NORMAL_FAMILY(HXR_DECLARE_LLOOP)
// clang-format on

#undef HXR_DECLARE_EXTENSION
#undef HXR_DECLARE_LLOOP
#undef HXR_DECLARE_LINES
#undef HXR_DECLARE
#undef HXR_DECLARE_FORMS

void tka_hxr_output_evalpoint1(gl_context* gl, s32 i);
void tka_hxr_output_evalpoint2(gl_context* gl, s32 i, s32 j);

// The current colour or index, when it changes outside glBegin and glEnd.
void tka_hxr_output_global_color3f(gl_context* gl, f32 r, f32 g, f32 b);
void tka_hxr_output_global_color4f(gl_context* gl, f32 r, f32 g, f32 b, f32 a);
void tka_hxr_output_global_indexf(gl_context* gl, f32 index);

}  // namespace hxr
