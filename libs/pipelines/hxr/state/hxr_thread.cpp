/*
 * Finds or makes the calling thread's mapping of the device and points a context at it. The first
 * use of a table entry maps the device and starts its registers under the table lock; later uses
 * return the entry as it stands. Entries only borrow their mappings, which the device's list owns.
 */
#include "hxr/host_calls.h"
#include "hxr/os.h"
#include "state/threads.h"

namespace hxr {

// map_device can give up halfway, so each field is tested separately.
device_mapping::~device_mapping() {
  if (window_base != nullptr) bus::unmap_window(window_base);
  if (fd != -1) bus::close_device(fd);
}

// The mask picks an entry only if thread_count is a power of two: with 8, identities 13 and 21
// both get entry 5.
thr_info& thread_entry(dp_info& dp) {
  return dp.thread_table[dp.multi_thread ? thr_self() & (dp.thread_count - 1) : 0];
}

bool map_device(dp_info& dp, thr_info& entry) {
  owned<device_mapping> mapping = make_owned<device_mapping>();
  if (!mapping) return false;
  mapping->fd = bus::open_device(dp.device_path.data());
  if (mapping->fd == -1) return false;
  mapping->window_base = bus::map_window(mapping->fd);
  if (mapping->window_base == nullptr) return false;

  // Filled only once both steps have succeeded, so after a failure `set_up` stays false and the
  // next call tries again.
  entry = {.fd = mapping->fd, .window_base = mapping->window_base, .fifo_count = 0, .set_up = true};
  mapping->next = std::move(dp.mappings);
  dp.mappings = std::move(mapping);
  return true;
}

thr_info* tka_hxr_get_thr_info(dp_info* dp) {
  const std::scoped_lock lock(dp->thread_table_lock);
  thr_info& entry = thread_entry(*dp);
  if (!entry.set_up) {
    if (!map_device(*dp, entry)) return nullptr;
    tka_hxr_init_regs(dp, &entry);
  }
  return &entry;
}

bool tka_hxr_bind_thread(gl_context* gl) {
  thr_info* entry = tka_hxr_get_thr_info(&device_of(gl));
  if (entry == nullptr) return false;
  context_of(gl).cur_thr_info = entry;
  // The old count belonged to the former mapping's FIFO.
  gl->fifo_free = 0;
  gl->dev_base = entry->window_base;
  return true;
}

void tka_hxr_copy_thread_info(gl_context* gl, u32 from, u32 to) {
  dp_info& dp = device_of(gl);
  const bool draws_window = gl->draw_drawable != nullptr && gl->draw_drawable->not_window == 0;
  if (!draws_window || from >= dp.thread_count || to >= dp.thread_count) return;
  const std::scoped_lock lock(dp.thread_table_lock);
  dp.thread_table[to] = dp.thread_table[from];
}

// Each head gives up `next` before it is destroyed, so a long list does not recurse through
// destructors.
void tka_hxr_free_thread_info(dp_info* dp) {
  while (dp->mappings) dp->mappings = std::move(dp->mappings->next);
  dp->thread_table.reset();
}

// `held_` records the decision, so the destructor unlocks exactly what was locked.
host_lock::host_lock(host_mutex* mutex) : held_(tkaIsMultiThreaded != 0 ? mutex : nullptr) {
  if (held_ != nullptr) tka_mutex_lock(held_);
}

host_lock::~host_lock() {
  if (held_ != nullptr) tka_mutex_unlock(held_);
}

}  // namespace hxr
