// Each thread that draws has a mapping of the device of its own, made when it is first needed.
#pragma once

#include "state/ctx_info.h"

namespace hxr {

// The calling thread's entry, set up or not.
thr_info& thread_entry(dp_info& dp);

// Opens and maps the device for an entry. A failure leaves nothing behind.
bool map_device(dp_info& dp, thr_info& entry);

// The start-up stores that every new mapping needs.
void tka_hxr_init_regs(dp_info* dp, thr_info* entry);

// The calling thread's entry, mapped and started; null when the device cannot be had.
thr_info* tka_hxr_get_thr_info(dp_info* dp);

bool tka_hxr_bind_thread(gl_context* gl);
void tka_hxr_copy_thread_info(gl_context* gl, u32 from, u32 to);
void tka_hxr_free_thread_info(dp_info* dp);

// Holds a host mutex for a scope, if the host runs multi-threaded. A null mutex is none.
class host_lock {
 public:
  explicit host_lock(host_mutex* mutex);
  host_lock(const host_lock&) = delete;
  host_lock& operator=(const host_lock&) = delete;
  ~host_lock();

 private:
  host_mutex* held_;
};

}  // namespace hxr
