// The calls that give a vertex or one of its attributes, in all their forms: glVertex3f, glColor4ubv and so on.
#pragma once

#include "hxr/types.h"

// CALL(OpenGL name, slot of the ptab, attribute, component type, component count)
#define HXR_COORDINATE_CALLS(CALL, Name, slot, attribute, count) \
  CALL(Name##s, slot##s, attribute, s16, count)                  \
  CALL(Name##i, slot##i, attribute, s32, count)                  \
  CALL(Name##f, slot##f, attribute, f32, count)                  \
  CALL(Name##d, slot##d, attribute, f64, count)

// The count is pasted into the names as well as passed on, so it has to be a plain digit. With 3,
// the last line becomes CALL(Color3ui, color3ui, color, u32, 3).
#define HXR_COLOR_CALLS(CALL, count)                                   \
  HXR_COORDINATE_CALLS(CALL, Color##count, color##count, color, count) \
  CALL(Color##count##b, color##count##b, color, s8, count)             \
  CALL(Color##count##ub, color##count##ub, color, u8, count)           \
  CALL(Color##count##us, color##count##us, color, u16, count)          \
  CALL(Color##count##ui, color##count##ui, color, u32, count)

// CALL has to be a macro that takes five arguments. A line added here reaches every expansion of
// the list, and each entry that HXR_DECLARE turns into prototypes needs both its scalar and its
// pointer function defined.
#define HXR_ATTRIBUTE_CALLS(CALL)                               \
  HXR_COORDINATE_CALLS(CALL, Vertex2, vertex2, position, 2)     \
  HXR_COORDINATE_CALLS(CALL, Vertex3, vertex3, position, 3)     \
  HXR_COORDINATE_CALLS(CALL, Vertex4, vertex4, position, 4)     \
  HXR_COORDINATE_CALLS(CALL, TexCoord1, texcoord1, texcoord, 1) \
  HXR_COORDINATE_CALLS(CALL, TexCoord2, texcoord2, texcoord, 2) \
  HXR_COORDINATE_CALLS(CALL, TexCoord3, texcoord3, texcoord, 3) \
  HXR_COORDINATE_CALLS(CALL, TexCoord4, texcoord4, texcoord, 4) \
  HXR_COORDINATE_CALLS(CALL, Normal3, normal3, normal, 3)       \
  CALL(Normal3b, normal3b, normal, s8, 3)                       \
  HXR_COLOR_CALLS(CALL, 3)                                      \
  HXR_COLOR_CALLS(CALL, 4)                                      \
  HXR_COORDINATE_CALLS(CALL, Index, index, index, 1)            \
  CALL(Indexub, indexub, index, u8, 1)                          \
  CALL(EdgeFlag, edge_flag, edge_flag, u8, 1)

// These are chosen by pasting the component count onto the name, so a count has to be a literal
// from 1 to 4.
#define HXR_PARAMETERS_1(type) type a
#define HXR_PARAMETERS_2(type) type a, type b
#define HXR_PARAMETERS_3(type) type a, type b, type c
#define HXR_PARAMETERS_4(type) type a, type b, type c, type d

namespace hxr {
extern "C" {

// Vertex3 with the f32 form gives glVertex3f(f32 a, f32 b, f32 c) and glVertex3fv(const f32*
// from). The slot and attribute go unused here, but the list passes them to whatever CALL it is
// given.
#define HXR_DECLARE(Name, slot, attribute, type, count) \
  void gl##Name(HXR_PARAMETERS_##count(type));          \
  void gl##Name##v(const type* from);
HXR_ATTRIBUTE_CALLS(HXR_DECLARE)
#undef HXR_DECLARE

void glReplacementCodeuiZEQ(u32 code);
}
}  // namespace hxr
