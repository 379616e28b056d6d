// The OpenGL calls that the host stand-in serves, and the enumerants that never reach the pipeline.
#pragma once

#include "hxr/gl_enums.h"
#include "standin/host/gl_attribute_calls.h"

namespace hxr {
// Being inline, the namespace lets code in hxr use these names without a qualifier.
inline namespace enumerants {

// clang-format off
inline constexpr u32
    GL_FALSE = 0, GL_TRUE = 1, GL_STACK_OVERFLOW = 0x503, GL_STACK_UNDERFLOW = 0x504,
    GL_COMPILE = 0x1300, GL_COMPILE_AND_EXECUTE = 0x1301, GL_VERSION = 0x1f02, GL_RENDERER = 0x1f01,

    // Capabilities
    GL_POINT_SMOOTH = 0xb10, GL_LINE_SMOOTH = 0xb20, GL_LINE_STIPPLE = 0xb24, GL_POLYGON_SMOOTH = 0xb41,
    GL_POLYGON_STIPPLE = 0xb42, GL_CULL_FACE = 0xb44, GL_LIGHTING = 0xb50, GL_COLOR_MATERIAL = 0xb57, GL_FOG = 0xb60,
    GL_DEPTH_TEST = 0xb71, GL_STENCIL_TEST = 0xb90, GL_NORMALIZE = 0xba1, GL_ALPHA_TEST = 0xbc0, GL_DITHER = 0xbd0,
    GL_INDEX_LOGIC_OP = 0xbf1, GL_COLOR_LOGIC_OP = 0xbf2, GL_SCISSOR_TEST = 0xc11, GL_TEXTURE_GEN_S = 0xc60,
    GL_TEXTURE_GEN_T = 0xc61, GL_MAP1_VERTEX_4 = 0xd98, GL_MAP2_VERTEX_4 = 0xdb8, GL_TEXTURE_1D = 0xde0,
    GL_TEXTURE_2D = 0xde1, GL_POLYGON_OFFSET_POINT = 0x2a01, GL_POLYGON_OFFSET_LINE = 0x2a02,
    GL_CLIP_PLANE0 = 0x3000, GL_LIGHT0 = 0x4000, GL_POLYGON_OFFSET_FILL = 0x8037, GL_TEXTURE_3D = 0x806f,
    GL_TEXTURE_COLOR_TABLE = 0x80bc, GL_OCCLUSION_TEST = 0x8165, GL_GLOBAL_ALPHA_ZEQ = 0x81d9,
    GL_TEXTURE_CUBE_MAP = 0x8513,

    // Arrays
    GL_VERTEX_ARRAY = 0x8074, GL_NORMAL_ARRAY = 0x8075, GL_COLOR_ARRAY = 0x8076, GL_INDEX_ARRAY = 0x8077,
    GL_TEXTURE_COORD_ARRAY = 0x8078, GL_EDGE_FLAG_ARRAY = 0x8079, GL_REPLACEMENT_CODE_ARRAY_ZEQ = 0x85c0,
    GL_T2F_V3F = 0x2a27, GL_T4F_V4F = 0x2a28, GL_T2F_C4UB_V3F = 0x2a29, GL_T2F_C3F_V3F = 0x2a2a,
    GL_T2F_N3F_V3F = 0x2a2b, GL_T2F_C4F_N3F_V3F = 0x2a2c, GL_T4F_C4F_N3F_V4F = 0x2a2d,

    // Names of parameters
    GL_POINT_DISTANCE_ATTENUATION = 0x8129, GL_TEXTURE_ENV = 0x2300, GL_TEXTURE_GEN_MODE = 0x2500,
    GL_OBJECT_PLANE = 0x2501, GL_UNPACK_ALIGNMENT = 0xcf5, GL_PACK_ALIGNMENT = 0xd05,
    GL_RED_SCALE = 0xd14, GL_RED_BIAS = 0xd15, GL_GREEN_SCALE = 0xd18, GL_GREEN_BIAS = 0xd19, GL_BLUE_SCALE = 0xd1a,
    GL_BLUE_BIAS = 0xd1b, GL_ALPHA_BIAS = 0xd1d, GL_DEPTH_SCALE = 0xd1e, GL_DEPTH_BIAS = 0xd1f, GL_BITMAP = 0x1a00;
// clang-format on

}  // namespace enumerants

extern "C" {

// The context.
u32 glGetError();
const char* glGetString(u32 name);
// Takes the capabilities listed above; the arrays are switched by glEnableClientState instead.
void glEnable(u32 capability);
void glDisable(u32 capability);
void glFinish();

// Primitives. The calls that give vertices and their attributes are in gl_attribute_calls.h.
void glBegin(u32 mode);
// While a list is compiled, the matching glBegin must be in the same list.
void glEnd();

// Display lists.
void glNewList(u32 list, u32 mode);
// Sets GL_INVALID_OPERATION if no list is being compiled.
void glEndList();
// Unlike glEndList, this may come between glBegin and glEnd.
void glCallList(u32 list);

// Vertex arrays.
void glEnableClientState(u32 array);
void glDisableClientState(u32 array);
// A stride of 0 means that the elements are packed: three floats then lie 12 bytes apart. The same
// holds for the other array pointers. The memory stays the caller's and must last until the draws
// that read it.
void glVertexPointer(s32 size, u32 type, s32 stride, const void* data);
// There is no size, because a normal has three components.
void glNormalPointer(u32 type, s32 stride, const void* data);
void glColorPointer(s32 size, u32 type, s32 stride, const void* data);
void glIndexPointer(u32 type, s32 stride, const void* data);
void glTexCoordPointer(s32 size, u32 type, s32 stride, const void* data);
// There is no type either: each flag is one byte.
void glEdgeFlagPointer(s32 stride, const void* data);
// The codes matter to the pipeline only for the mode triangle_list_mode, as usable_attributes
// shows.
void glReplacementCodePointerZEQ(u32 type, s32 stride, const void* data);
// The format's name spells out the layout. GL_T2F_C4UB_V3F is two floats, four bytes and three
// floats, so with a stride of 0 a vertex takes 8 + 4 + 12 = 24 bytes.
void glInterleavedArrays(u32 format, s32 stride, const void* data);
void glDrawArrays(u32 mode, s32 first, s32 count);
// The count is of indices, not of primitives: two separate triangles need 6.
void glDrawElements(u32 mode, s32 count, u32 type, const void* indices);

// Transformation and clipping.
void glMatrixMode(u32 mode);
void glLoadIdentity();
// Sixteen values, column by column, so a translation stands in elements 12 to 14.
void glLoadMatrixf(const f32* matrix);
void glPushMatrix();
// Popping the last matrix of a stack is an error, GL_STACK_UNDERFLOW, and leaves the matrix as it
// was.
void glPopMatrix();
// Multiplies the current matrix from the right, as do the rotation and the scaling, so the call
// made last acts on a vertex first.
void glTranslatef(f32 x, f32 y, f32 z);
// The angle is in degrees, and the axis need not have unit length.
void glRotatef(f32 degrees, f32 x, f32 y, f32 z);
void glScalef(f32 x, f32 y, f32 z);
void glOrtho(f64 left, f64 right, f64 bottom, f64 top, f64 near, f64 far);
// Both near and far must be positive, whereas glOrtho also takes planes behind the viewer.
void glFrustum(f64 left, f64 right, f64 bottom, f64 top, f64 near, f64 far);
void glViewport(s32 x, s32 y, s32 width, s32 height);
// Near may exceed far, which reverses the depth range.
void glDepthRange(f64 near, f64 far);
// Four coefficients, carried into eye space by the modelview matrix of the moment, so later matrix
// changes do not move the plane.
void glClipPlane(u32 plane, const f64* equation);

// Lighting and fog.
void glShadeModel(u32 model);
void glLightf(u32 light, u32 name, f32 value);
// A light's position is likewise transformed when it is given, so the modelview matrix has to be
// set first.
void glLightfv(u32 light, u32 name, const f32* values);
void glLightModeli(u32 name, s32 value);
void glLightModelfv(u32 name, const f32* values);
void glMaterialf(u32 face, u32 name, f32 value);
void glMaterialfv(u32 face, u32 name, const f32* values);
// Has an effect only while GL_COLOR_MATERIAL is enabled.
void glColorMaterial(u32 face, u32 mode);
void glGlobalAlphaFactorfZEQ(f32 factor);
void glFogi(u32 name, s32 value);
void glFogf(u32 name, f32 value);
void glFogfv(u32 name, const f32* values);

// Points, lines and polygons.
void glPointSize(f32 size);
void glPointParameterfv(u32 name, const f32* values);
void glLineWidth(f32 width);
// The pattern is used from its lowest bit upwards, each bit covering as many pixels as the factor
// says.
void glLineStipple(s32 factor, u16 pattern);
void glCullFace(u32 face);
void glFrontFace(u32 winding);
void glPolygonMode(u32 face, u32 mode);
void glPolygonOffset(f32 factor, f32 units);
// A pattern of 32 by 32 bits: 128 bytes when the rows are packed.
void glPolygonStipple(const u8* rows);

// Fragment operations.
void glScissor(s32 x, s32 y, s32 width, s32 height);
void glAlphaFunc(u32 func, f32 ref);
void glStencilFunc(u32 func, s32 ref, u32 mask);
void glStencilOp(u32 fail, u32 depth_fail, u32 pass);
void glDepthFunc(u32 func);
void glBlendFunc(u32 source, u32 destination);
void glBlendEquation(u32 equation);
void glBlendColor(f32 r, f32 g, f32 b, f32 a);
void glLogicOp(u32 op);

// The frame buffer.
void glDrawBuffer(u32 buffer);
void glReadBuffer(u32 buffer);
void glColorMask(u8 r, u8 g, u8 b, u8 a);
void glIndexMask(u32 mask);
void glDepthMask(u8 on);
void glStencilMask(u32 mask);
void glClearColor(f32 r, f32 g, f32 b, f32 a);
void glClearIndex(f32 index);
void glClearDepth(f64 depth);
void glClearStencil(s32 value);
void glClear(u32 mask);

// Textures.
void glBindTexture(u32 target, u32 name);
// Zero and names without a texture are passed over without an error.
void glDeleteTextures(s32 count, const u32* names);
void glTexImage1D(u32 target, s32 level, s32 internal_format, s32 width, s32 border, u32 format, u32 type,
                  const void* texels);
void glTexImage2D(u32 target, s32 level, s32 internal_format, s32 width, s32 height, s32 border, u32 format, u32 type,
                  const void* texels);
void glTexParameteri(u32 target, u32 name, s32 value);
void glTexParameterf(u32 target, u32 name, f32 value);
void glTexParameterfv(u32 target, u32 name, const f32* values);
void glTexEnvi(u32 target, u32 name, s32 value);
void glTexEnvfv(u32 target, u32 name, const f32* values);
void glTexGeni(u32 coordinate, u32 name, s32 value);
void glTexGenfv(u32 coordinate, u32 name, const f32* values);

// Pixel operations.
void glPixelStorei(u32 name, s32 value);
void glPixelTransferf(u32 name, f32 value);
// A negative factor mirrors the image about the raster position.
void glPixelZoom(f32 x, f32 y);
void glWindowPos2i(s32 x, s32 y);
// The raster position moves by (xmove, ymove) after the bits are drawn, so a row of glyphs needs
// no other positioning.
void glBitmap(s32 width, s32 height, f32 xorig, f32 yorig, f32 xmove, f32 ymove, const u8* rows);
void glDrawPixels(s32 width, s32 height, u32 format, u32 type, const void* pixels);
// Rows are padded to GL_PACK_ALIGNMENT: at an alignment of 4, three RGB pixels of bytes fill 9
// bytes but take 12. The caller's memory must have room for that.
void glReadPixels(s32 x, s32 y, s32 width, s32 height, u32 format, u32 type, void* pixels);
void glCopyPixels(s32 x, s32 y, s32 width, s32 height, u32 type);
void glAccum(u32 op, f32 value);
}

}  // namespace hxr
