// The small services that the pipeline asks of the host: errors, mutexes, and settings that the host only keeps.
#include <atomic>
#include <cmath>
#include <thread>
#include <utility>

#include "hxr/os.h"
#include "standin/call_log.h"
#include "standin/faults.h"
#include "standin/host/command.h"
#include "standin/host/gl.h"

namespace hxr {

using namespace standin;

namespace {

// Walks the class bits from the lowest up and changes the settings of each one in the mask: a mask
// of 3 reaches codes 1 and 2. Bits above render_class::all are ignored.
template <class Change>
void for_each_class(gl_context* gl, u32 classes, Change change) {
  for (u32 code = 1; code <= render_class::all; code <<= 1)
    if ((classes & code) != 0) change(host_context::of(gl).settings(code));
}

}  // namespace

u32 tkaIsMultiThreaded = 0;
// Indexed by primitive mode: 0 stands for points, 1 for the three line modes and 2 for the modes
// from GL_TRIANGLES on. GL_QUADS, which is 7, gives 2.
const u32 tkaPrimModeToType[prim_mode_count] = {0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2};

// The word holds its owner's thread number.
void tka_mutex_lock(host_mutex* mutex) {
  log_call(__func__);
  const u32 self = thr_self();
  // 0 means free, so a thread number must not be 0. A failed exchange writes the holder into
  // owner, which has to be reset to 0 before the next try; otherwise that try could replace the
  // holder's number and take a lock that is still held.
  for (u32 owner = 0; !std::atomic_ref(*mutex).compare_exchange_weak(owner, self); owner = 0) {
    // Without this test the thread would wait for itself for ever.
    if (owner == self) return fault("a thread locks a mutex that it holds");
    std::this_thread::yield();
  }
}

void tka_mutex_unlock(host_mutex* mutex) {
  log_call(__func__);
  // The exchange frees the word and reads its owner in one step, so no other thread can take the
  // mutex between the two.
  if (std::atomic_ref(*mutex).exchange(0) != thr_self()) fault("a thread unlocks a mutex that it does not hold");
}

void tkaSetError(gl_context* gl, u32 error) {
  log_call(__func__, error);
  host_context::of(gl).set_error(error);
}

void tkaSetErrorInvalidOperation(gl_context* gl) {
  log_call(__func__);
  host_context::of(gl).set_error(GL_INVALID_OPERATION);
}

void tkaNoOp(gl_context*) {}
f32 tkaLog2(f32 x) { return std::log2(x); }

void tkaSetRenderLevel(gl_context* gl, u32 class_code, render_level level) {
  log_call(__func__, class_code, level);
  for_each_class(gl, class_code, [&](class_settings& settings) { settings.level = level; });
  // bracketed in pixels.cpp chooses its path by this field. The code is compared whole, so the
  // field changes only when the call names the pixel class alone.
  if (class_code == render_class::pixels) gl->pixel_render_level = level;
}

void tkaSwpEnable(gl_context* gl, u32 classes, u32 stages, u32) {
  log_call(__func__, classes, stages);
  // Stages add up over several calls; those set before stay set until tkaSwpDisable clears them.
  for_each_class(gl, classes, [&](class_settings& settings) { settings.stages |= stages; });
}

void tkaSwpDisable(gl_context* gl, u32 classes, u32 stages) {
  log_call(__func__, classes, stages);
  for_each_class(gl, classes, [&](class_settings& settings) { settings.stages &= ~stages; });
}

void tkaEnableBufferPrim(gl_context* gl, dp_procs*, u32 classes) {
  log_call(__func__, classes);
  for_each_class(gl, classes, [](class_settings& settings) { settings.buffered = true; });
}

void tkaDisableBufferPrim(gl_context* gl, dp_procs*, u32 classes) {
  log_call(__func__, classes);
  for_each_class(gl, classes, [](class_settings& settings) { settings.buffered = false; });
}

void tkaPipelineSwitch(gl_context* gl, host_pipeline*, host_pipeline* to) {
  log_call(__func__);
  // Only the new pipeline matters here; the one being left is not compared with the current one.
  gl->cur_pipeline = to;
}

void tkaDrdDpSetScaleTrans(gl_context* gl, f32 scale_x, f32 scale_y, f32 scale_z, f32 offset_x, f32 offset_y,
                           u32 depth_min, u32 depth_max) {
  log_call(__func__, scale_x, scale_y, scale_z, offset_x, offset_y, depth_min, depth_max);
  // The values go in by position, so their order must match the fields. viewport_of in shapes.cpp
  // divides the offsets by scale_x and scale_y, which must therefore not be 0 when shapes are
  // made.
  host_context::of(gl).dc_transform = {scale_x, scale_y, scale_z, offset_x, offset_y, depth_min, depth_max};
}

void tkaSetColorScale(gl_context* gl, f32 scale) {
  log_call(__func__, scale);
  host_context::of(gl).color_scale = scale;
}

void tkaUpdateDcOutputTable(gl_context* gl, const dc_output_table* table) {
  log_call(__func__);
  // Only the address is kept, so the table must outlive its use by the context.
  host_context::of(gl).dc_table = table;
}

void tkaSetDcBatchSize(gl_context* gl, s32 vertices) {
  log_call(__func__, vertices);
  host_context::of(gl).dc_batch_size = vertices;
}

void tkaStartSWPixmapRender(gl_context*) { log_call(__func__); }

void tkaSrSetSpecialBuffer(gl_context* gl, u8* base, u32 row_bytes) {
  log_call(__func__, row_bytes);
  // The memory stays the caller's, and the row length must be replaced together with the address
  // that it describes.
  host_context::of(gl).special_buffer = base;
  host_context::of(gl).special_row_bytes = row_bytes;
}

void tkaSrSetMultiPassRendering(gl_context* gl, u32 passes, entry_point<u32> before_pass) {
  log_call(__func__, passes);
  host_context::of(gl).software_passes = passes;
  host_context::of(gl).before_software_pass = before_pass;
}

u32 glGetError() {
  host_context* gl = needed_context();
  // Reading the error also clears it, so a second call gives GL_NO_ERROR unless something has
  // failed in between.
  return gl != nullptr ? std::exchange(gl->error, GL_NO_ERROR) : GL_NO_ERROR;
}

const char* glGetString(u32 name) {
  const host_context* gl = needed_context();
  if (gl == nullptr) return nullptr;
  // The string belongs to the context's owner, so the caller must not free it.
  if (name == GL_RENDERER) return gl->owner().description.device_name;
  if (name == GL_VERSION) return gl->owner().description.device_version;
  fault("a string that the host stand-in does not know");
  return nullptr;
}

}  // namespace hxr
