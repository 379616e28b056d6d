#include "device/packet.h"
#include "state/cbuf.h"
#include "state/threads.h"

namespace hxr {

void tka_hxr_output_cbuf(gl_context* gl, dp_info* dp, geparam_id id, u32 words, const void* data) {
  if (gl != nullptr) return send_packet(fifo_of(gl), id, words, data);
  thr_info& entry = thread_entry(*dp);
  send_packet(fifo(entry.window_base, entry.fifo_count), id, words, data);
}

}  // namespace hxr
