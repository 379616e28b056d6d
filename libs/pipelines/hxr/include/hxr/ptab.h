// The dispatch table for the calls allowed between glBegin and glEnd, in the host's slot order.
#pragma once

#include "hxr/types.h"

namespace hxr {

// Maps slot numbers to functions purely by position, so moving, adding or dropping one member
// shifts the slots behind it and the host would call the wrong function. Typed members take the
// current gl_context first and then the arguments of the GL call. Arrays of untyped_slot hold the
// places of the remaining numbers, which keeps the run unbroken from 0 to 273. The assertions
// after the struct pin the start of many runs and the total size, but the order inside a run is
// checked by nothing.
struct ptab {
  // Counts pointers, not bytes. The size assertion at the end compares it with the members, so a
  // typed entry can only be added by taking its slot from one of the arrays.
  static constexpr usize slot_count = 274;

  // Slots 0 to 11. In this run the form with separate arguments has an even slot and its pointer
  // form the odd slot after it: vertex3f is 0, vertex3fv is 1.
  entry_point<f32, f32, f32> vertex3f;
  entry_point<const f32*> vertex3fv;
  entry_point<f64, f64, f64> vertex3d;
  entry_point<const f64*> vertex3dv;
  entry_point<f32, f32, f32> normal3f;
  entry_point<const f32*> normal3fv;
  entry_point<f64, f64, f64> normal3d;
  entry_point<const f64*> normal3dv;
  entry_point<f32, f32, f32> color3f;
  entry_point<const f32*> color3fv;
  entry_point<f64, f64, f64> color3d;
  entry_point<const f64*> color3dv;

  entry_point<f32, f32, f32, f32> vertex4f;
  entry_point<const f32*> vertex4fv;
  entry_point<f64, f64, f64, f64> vertex4d;
  entry_point<const f64*> vertex4dv;
  // Here the f64 forms come first, unlike vertex4 just above: color4d is slot 16 and color4f is
  // 18. Exchanging them would still compile.
  entry_point<f64, f64, f64, f64> color4d;
  entry_point<const f64*> color4dv;
  entry_point<f32, f32, f32, f32> color4f;
  entry_point<const f32*> color4fv;

  // The component counts run 3, 4, 2, starting at slots 20, 24 and 28. The one-component forms
  // come much later, from slot 88.
  entry_point<f32, f32, f32> texcoord3f;
  entry_point<const f32*> texcoord3fv;
  entry_point<f64, f64, f64> texcoord3d;
  entry_point<const f64*> texcoord3dv;
  entry_point<f32, f32, f32, f32> texcoord4f;
  entry_point<const f32*> texcoord4fv;
  entry_point<f64, f64, f64, f64> texcoord4d;
  entry_point<const f64*> texcoord4dv;
  entry_point<f32, f32> texcoord2f;
  entry_point<const f32*> texcoord2fv;
  entry_point<f64, f64> texcoord2d;
  entry_point<const f64*> texcoord2dv;

  entry_point<f32, f32> vertex2f;
  entry_point<const f32*> vertex2fv;
  entry_point<f64, f64> vertex2d;
  entry_point<const f64*> vertex2dv;
  entry_point<s32, s32> vertex2i;
  entry_point<const s32*> vertex2iv;
  entry_point<s16, s16> vertex2s;
  entry_point<const s16*> vertex2sv;

  // Slots 40 to 49, five types with two forms each. The u8 pair at 48 and 49 has no counterpart
  // among the vertex or normal calls.
  entry_point<f32> indexf;
  entry_point<const f32*> indexfv;
  entry_point<f64> indexd;
  entry_point<const f64*> indexdv;
  entry_point<s32> indexi;
  entry_point<const s32*> indexiv;
  entry_point<s16> indexs;
  entry_point<const s16*> indexsv;
  entry_point<u8> indexub;
  entry_point<const u8*> indexubv;

  entry_point<s32, s32, s32> vertex3i;
  entry_point<const s32*> vertex3iv;
  entry_point<s16, s16, s16> vertex3s;
  entry_point<const s16*> vertex3sv;
  entry_point<s32, s32, s32, s32> vertex4i;
  entry_point<const s32*> vertex4iv;
  entry_point<s16, s16, s16, s16> vertex4s;
  entry_point<const s16*> vertex4sv;

  // Slots 58 to 63 finish the normals, whose floating-point forms are at 4 to 7. Only signed
  // integer types occur.
  entry_point<s32, s32, s32> normal3i;
  entry_point<const s32*> normal3iv;
  entry_point<s16, s16, s16> normal3s;
  entry_point<const s16*> normal3sv;
  entry_point<s8, s8, s8> normal3b;
  entry_point<const s8*> normal3bv;

  entry_point<s32, s32, s32> color3i;
  entry_point<const s32*> color3iv;
  entry_point<s16, s16, s16> color3s;
  entry_point<const s16*> color3sv;
  entry_point<s8, s8, s8> color3b;
  entry_point<const s8*> color3bv;
  entry_point<u8, u8, u8> color3ub;
  entry_point<const u8*> color3ubv;
  entry_point<u32, u32, u32> color3ui;
  entry_point<const u32*> color3uiv;
  entry_point<u16, u16, u16> color3us;
  entry_point<const u16*> color3usv;

  entry_point<s8, s8, s8, s8> color4b;
  entry_point<const s8*> color4bv;
  entry_point<s32, s32, s32, s32> color4i;
  entry_point<const s32*> color4iv;
  entry_point<s16, s16, s16, s16> color4s;
  entry_point<const s16*> color4sv;
  entry_point<u8, u8, u8, u8> color4ub;
  entry_point<const u8*> color4ubv;
  entry_point<u32, u32, u32, u32> color4ui;
  entry_point<const u32*> color4uiv;
  entry_point<u16, u16, u16, u16> color4us;
  entry_point<const u16*> color4usv;

  // The integer forms do not follow the component count: 2s is at slot 92, 2i at 94, then 1s at
  // 96, 1i at 98, and 3s at 100.
  entry_point<f32> texcoord1f;
  entry_point<const f32*> texcoord1fv;
  entry_point<f64> texcoord1d;
  entry_point<const f64*> texcoord1dv;
  entry_point<s16, s16> texcoord2s;
  entry_point<const s16*> texcoord2sv;
  entry_point<s32, s32> texcoord2i;
  entry_point<const s32*> texcoord2iv;
  entry_point<s16> texcoord1s;
  entry_point<const s16*> texcoord1sv;
  entry_point<s32> texcoord1i;
  entry_point<const s32*> texcoord1iv;
  entry_point<s16, s16, s16> texcoord3s;
  entry_point<const s16*> texcoord3sv;
  entry_point<s32, s32, s32> texcoord3i;
  entry_point<const s32*> texcoord3iv;
  entry_point<s16, s16, s16, s16> texcoord4s;
  entry_point<const s16*> texcoord4sv;
  entry_point<s32, s32, s32, s32> texcoord4i;
  entry_point<const s32*> texcoord4iv;

  // The vertex-format extension: a whole vertex in one call.
  entry_point<u8, u8, u8, u8, f32, f32> Color4ubVertex2f;
  // The pointer forms of this extension take one pointer for each attribute, in the order of the
  // name: here the colour bytes, then the position.
  entry_point<const u8*, const f32*> Color4ubVertex2fv;
  entry_point<u8, u8, u8, u8, f32, f32, f32> Color4ubVertex3f;
  entry_point<const u8*, const f32*> Color4ubVertex3fv;
  entry_point<f32, f32, f32, f32, f32, f32> Color3fVertex3f;
  entry_point<const f32*, const f32*> Color3fVertex3fv;
  entry_point<f32, f32, f32, f32, f32, f32> Normal3fVertex3f;
  entry_point<const f32*, const f32*> Normal3fVertex3fv;
  // Ten floats in the order of the name: 4 of colour, 3 of normal, 3 of position. The types are
  // alike, so the compiler cannot notice two attributes exchanged in an implementation.
  entry_point<f32, f32, f32, f32, f32, f32, f32, f32, f32, f32> Color4fNormal3fVertex3f;
  entry_point<const f32*, const f32*, const f32*> Color4fNormal3fVertex3fv;
  entry_point<f32, f32, f32, f32, f32> TexCoord2fVertex3f;
  entry_point<const f32*, const f32*> TexCoord2fVertex3fv;
  entry_point<f32, f32, f32, f32, f32, f32, f32, f32> TexCoord4fVertex4f;
  entry_point<const f32*, const f32*> TexCoord4fVertex4fv;
  entry_point<f32, f32, u8, u8, u8, u8, f32, f32, f32> TexCoord2fColor4ubVertex3f;
  entry_point<const f32*, const u8*, const f32*> TexCoord2fColor4ubVertex3fv;
  entry_point<f32, f32, f32, f32, f32, f32, f32, f32> TexCoord2fColor3fVertex3f;
  entry_point<const f32*, const f32*, const f32*> TexCoord2fColor3fVertex3fv;
  entry_point<f32, f32, f32, f32, f32, f32, f32, f32> TexCoord2fNormal3fVertex3f;
  entry_point<const f32*, const f32*, const f32*> TexCoord2fNormal3fVertex3fv;
  entry_point<f32, f32, f32, f32, f32, f32, f32, f32, f32, f32, f32, f32> TexCoord2fColor4fNormal3fVertex3f;
  entry_point<const f32*, const f32*, const f32*, const f32*> TexCoord2fColor4fNormal3fVertex3fv;
  // Fifteen floats, the longest list in the table: 4 of texture coordinates, 4 of colour, 3 of
  // normal, 4 of position.
  entry_point<f32, f32, f32, f32, f32, f32, f32, f32, f32, f32, f32, f32, f32, f32, f32>
      TexCoord4fColor4fNormal3fVertex4f;
  entry_point<const f32*, const f32*, const f32*, const f32*> TexCoord4fColor4fNormal3fVertex4fv;
  // The number in the name is the first slot of the range: 132 + 16 = 148, where replacementcodeui
  // must start.
  untyped_slot refused132[16];

  // The alternation stops here: the three value forms take slots 148 to 150 and the three pointer
  // forms 151 to 153, both in the order u32, u16, u8.
  entry_point<u32> replacementcodeui;
  entry_point<u16> replacementcodeus;
  entry_point<u8> replacementcodeub;
  entry_point<const u32*> replacementcodeuiv;
  entry_point<const u16*> replacementcodeusv;
  entry_point<const u8*> replacementcodeubv;
  // 154 + 12 = 166, the slot of edge_flag.
  untyped_slot refused154[12];

  entry_point<u8> edge_flag;
  entry_point<const u8*> edge_flagv;

  // Face, name, value.
  entry_point<u32, u32, f32> materialf;
  // Slot 169 is the second value form, not the pointer form of materialf, which is at 170.
  entry_point<u32, u32, s32> materiali;
  entry_point<u32, u32, const f32*> materialfv;
  entry_point<u32, u32, const s32*> materialiv;

  // Two-coordinate forms come before one-coordinate forms, and in each group of four both value
  // forms precede both pointer forms: 2f is 172, 2d is 173, 2fv is 174.
  entry_point<f32, f32> evalcoord2f;
  entry_point<f64, f64> evalcoord2d;
  entry_point<const f32*> evalcoord2fv;
  entry_point<const f64*> evalcoord2dv;
  entry_point<f32> evalcoord1f;
  entry_point<f64> evalcoord1d;
  entry_point<const f32*> evalcoord1fv;
  entry_point<const f64*> evalcoord1dv;
  // Grid indices, which have no pointer form, so these two fill slots 180 and 181.
  entry_point<s32> evalpoint1;
  entry_point<s32, s32> evalpoint2;

  entry_point<u32> call_list;
  // Count, GL type of the elements, and the array. The pointer is untyped because its element size
  // depends on the second argument.
  entry_point<s32, u32, const void*> call_lists;
  entry_point<s32> array_element;

  entry_point<> ignored[32];  // calls that are accepted and do nothing here
  // 217 + 57 = 274, which brings the table to slot_count.
  untyped_slot refused217[57];
};

// Each of these catches a member added or lost before the one it names. Two members exchanged
// within a run keep the offsets and pass unnoticed.
HXR_ASSERT_SLOT(ptab, vertex3f, 0);
HXR_ASSERT_SLOT(ptab, vertex4f, 12);
HXR_ASSERT_SLOT(ptab, texcoord3f, 20);
HXR_ASSERT_SLOT(ptab, vertex2f, 32);
HXR_ASSERT_SLOT(ptab, indexf, 40);
HXR_ASSERT_SLOT(ptab, vertex3i, 50);
HXR_ASSERT_SLOT(ptab, normal3i, 58);
HXR_ASSERT_SLOT(ptab, color3i, 64);
HXR_ASSERT_SLOT(ptab, color4b, 76);
HXR_ASSERT_SLOT(ptab, texcoord1f, 88);
HXR_ASSERT_SLOT(ptab, Color4ubVertex2f, 108);
HXR_ASSERT_SLOT(ptab, TexCoord4fVertex4f, 120);
HXR_ASSERT_SLOT(ptab, replacementcodeui, 148);
HXR_ASSERT_SLOT(ptab, edge_flag, 166);
HXR_ASSERT_SLOT(ptab, materialf, 168);
HXR_ASSERT_SLOT(ptab, evalcoord2f, 172);
HXR_ASSERT_SLOT(ptab, evalpoint1, 180);
HXR_ASSERT_SLOT(ptab, call_list, 182);
HXR_ASSERT_SLOT(ptab, ignored, 185);
// The last pinned offset is 185, so this is the check that covers the lengths of the two arrays at
// the end.
static_assert(sizeof(ptab) == ptab::slot_count * sizeof(untyped_slot));

}  // namespace hxr
