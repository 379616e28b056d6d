// The stand-in has no evaluator maps. So that what the pipeline does with a result can be seen, a coordinate evaluates
// to the vertex (u, v, 0); a mesh, with no map enabled, draws nothing.
#include <cstring>

#include "hxr/host_calls.h"
#include "standin/call_log.h"

namespace hxr {

using standin::log_call;

namespace {

void keep_vertex(eval_record* result, f32 u, f32 v) {
  const f32 position[3] = {u, v, 0};
  std::memcpy(result->bytes, position, sizeof position);
}

}  // namespace

void tkaDoEvalCoord1(gl_context*, f32 u, eval_record* result) {
  log_call(__func__, u);
  keep_vertex(result, u, 0);
}

void tkaDoEvalCoord2(gl_context*, f32 u, f32 v, eval_record* result) {
  log_call(__func__, u, v);
  keep_vertex(result, u, v);
}

void tkaEvalSendData(gl_context* gl, const ptab* table, const eval_record* vertex) {
  log_call(__func__);
  f32 position[3];
  std::memcpy(position, vertex->bytes, sizeof position);
  table->vertex3fv(gl, position);
}

void tkaEvalMesh1(gl_context*, u32 mode, s32 i1, s32 i2) { log_call(__func__, mode, i1, i2); }
void tkaEvalMesh2(gl_context*, u32 mode, s32 i1, s32 i2, s32 j1, s32 j2) { log_call(__func__, mode, i1, i2, j1, j2); }

}  // namespace hxr
