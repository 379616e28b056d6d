// What the host library provides for drawing primitives. Its pixel services are in host_imaging.h.
#pragma once

#include "hxr/dc_output.h"
#include "hxr/gl_context.h"

namespace hxr {

// Stages of the host's software pipeline, for tkaSwpEnable and tkaSwpDisable.
namespace swp_stage {
inline constexpr u32 dc_color = 2;  // what a device-coordinate vertex carries
inline constexpr u32 dc_depth = 4;
inline constexpr u32 dc_texture = 8;
inline constexpr u32 dc_alpha = 16;
inline constexpr u32 fog = 0x1c0;
inline constexpr u32 blend = 0x10000000;
inline constexpr u32 fragment_ops = 0x4ffc0e00;  // all that the device does but blending
}  // namespace swp_stage

HXR_EXPORT u32 tkaIsMultiThreaded;  // the mutexes are used only while it is set
HXR_EXPORT const u64 tkaVATexCoordBits;
HXR_EXPORT const u32 tkaPrimModeToType[prim_mode_count];

HXR_EXPORT void tka_mutex_lock(host_mutex* mutex);
HXR_EXPORT void tka_mutex_unlock(host_mutex* mutex);
HXR_EXPORT void tkaSetError(gl_context* gl, u32 error);
HXR_EXPORT f32 tkaLog2(f32 x);

// Functions that the pipeline puts into slots. The first two stand in slots of any type.
HXR_EXPORT void tkaNoOp(gl_context* gl);
HXR_EXPORT void tkaSetErrorInvalidOperation(gl_context* gl);
HXR_EXPORT void tkaCallList(gl_context* gl, u32 list);
HXR_EXPORT void tkaCallLists(gl_context* gl, s32 count, u32 type, const void* lists);
HXR_EXPORT void tkaArrayElement(gl_context* gl, s32 index);

// The split of the work between host and device.
HXR_EXPORT void tkaSetRenderLevel(gl_context* gl, u32 class_code, render_level level);
HXR_EXPORT void tkaSwpEnable(gl_context* gl, u32 classes, u32 stages, u32 = 0);
HXR_EXPORT void tkaSwpDisable(gl_context* gl, u32 classes, u32 stages);
HXR_EXPORT void tkaPipelineSwitch(gl_context* gl, host_pipeline* from, host_pipeline* to);

// Handing an immediate-mode primitive to the host, which later draws it through a begin and an end of its own.
HXR_EXPORT void tkaPuntToSwp(gl_context* gl, u32 mode);
HXR_EXPORT void tkaEnableBufferPrim(gl_context* gl, dp_procs* procs, u32 classes);
HXR_EXPORT void tkaDisableBufferPrim(gl_context* gl, dp_procs* procs, u32 classes);
HXR_EXPORT void tkaBpBegin(gl_context* gl, u32 mode);
// Restarts an open primitive in the host and installs the host's dispatch table. With `afresh` 0 a line loop's first
// vertex comes along: its four coordinates, and the attributes that `attr_mask` names.
HXR_EXPORT void tkaNewBegin(gl_context* gl, u32 mode, u32 afresh, const u32* attr_mask, const u32* material_mask,
                            const f32* position, const host_vertex_state* attributes, u32, u32);

// Derived transforms. Each hands out floats that stay valid until the state changes; matrices are column-major.
namespace derived {
inline constexpr u32 normal_matrix = 1;
inline constexpr u32 engine_viewport = 3;      // depth runs to 0x0ff80000
inline constexpr u32 rasterizer_viewport = 4;  // depth runs to 0x3fe00000
inline constexpr u32 eye = 6;
inline constexpr u32 model_plane = 7;
}  // namespace derived

HXR_EXPORT void tkaDrdMcToCc(gl_context* gl, const f32** matrix, u32* kind);
HXR_EXPORT void tkaDrdEcToCcXform(gl_context* gl, const f32** matrix, u32* kind);
HXR_EXPORT u32 tkaDrdEcToCcInverse(gl_context* gl, const f32** matrix, u32* kind);  // non-zero: singular
HXR_EXPORT u8 tkaDrdIsOrtho(gl_context* gl);
HXR_EXPORT void tkaDrdCcToDc(gl_context* gl, u32 selector, const f32** scale_and_translation, u32* kind);
HXR_EXPORT void tkaDrdNormalXform(gl_context* gl, u32 selector, const f32** matrix, u32* kind);
HXR_EXPORT void tkaDrdEyeDir(gl_context* gl, u32 selector, const f32** direction, u32* kind);
HXR_EXPORT void tkaDrdEyePos(gl_context* gl, u32 selector, const f32** position, u32* kind);
HXR_EXPORT void tkaDrdTextureXform(gl_context* gl, u32 unit, const f32** matrix, u32* kind);
HXR_EXPORT void tkaDrdMcPlane(gl_context* gl, u32 plane, u32 selector, const f32** equation);
HXR_EXPORT void tkaDrdWinReltoDevicePipe(gl_context* gl, f32 scale_and_translation[6]);
HXR_EXPORT void tkaDrdQcToCc(gl_context* gl, const void*, const void*, const f32** matrix, u8* changed);

// Evaluators.
HXR_EXPORT void tkaDoEvalCoord1(gl_context* gl, f32 u, eval_record* result);
HXR_EXPORT void tkaDoEvalCoord2(gl_context* gl, f32 u, f32 v, eval_record* result);
HXR_EXPORT void tkaEvalSendData(gl_context* gl, const ptab* table, const eval_record* vertex);
HXR_EXPORT void tkaEvalMesh1(gl_context* gl, u32 mode, s32 i1, s32 i2);
HXR_EXPORT void tkaEvalMesh2(gl_context* gl, u32 mode, s32 i1, s32 i2, s32 j1, s32 j2);

// Output in device coordinates.
HXR_EXPORT void tkaDrdDpSetScaleTrans(gl_context* gl, f32 scale_x, f32 scale_y, f32 scale_z, f32 offset_x, f32 offset_y,
                                      u32 depth_min, u32 depth_max);
HXR_EXPORT void tkaSetColorScale(gl_context* gl, f32 scale);
HXR_EXPORT void tkaUpdateDcOutputTable(gl_context* gl, const dc_output_table* table);
HXR_EXPORT void tkaSetDcBatchSize(gl_context* gl, s32 vertices);  // 0: a whole primitive in each call

// The software rasterizer and its buffers.
inline constexpr u32 sw_buffer_accumulation = 2;

HXR_EXPORT void tkaStartSWPixmapRender(gl_context* gl);
HXR_EXPORT void tkaSrSetSpecialBuffer(gl_context* gl, u8* base, u32 row_bytes);
HXR_EXPORT void tkaSrSetMultiPassRendering(gl_context* gl, u32 passes, entry_point<u32> before_pass);
HXR_EXPORT void tkaSrCopyPixelSetReadBuffer(gl_context* gl, entry_point<> select_read_buffer);
HXR_EXPORT u8 tkaAllocateSWBuffer(gl_drawable* drawable, u32 kind);  // non-zero on success
HXR_EXPORT void tkaReAllocateSWBuffer(gl_drawable* drawable, buffer_rec* buffer);
HXR_EXPORT void tkaDestroySWBuffer(gl_drawable* drawable, buffer_rec* buffer);
HXR_EXPORT void tkaClear(gl_context* gl, u32 mask);
HXR_EXPORT void tkaAccum(gl_context* gl, u32 op, f32 value);

}  // namespace hxr
