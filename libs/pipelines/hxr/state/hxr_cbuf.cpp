/*
 * Picks the FIFO for a parameter packet; `dp` is read only when `gl` is null.
 */
#include "device/packet.h"
#include "state/cbuf.h"
#include "state/threads.h"

namespace hxr {

void tka_hxr_output_cbuf(gl_context* gl, dp_info* dp, geparam_id id, u32 words, const void* data) {
  send_packet(gl != nullptr ? fifo_of(gl) : fifo_of(thread_entry(*dp)), id, words, data);
}

}  // namespace hxr
