/*
 * Finds the pipeline's entry point, linked in or in a shared library, has it set up the device,
 * and keeps the table that gives contexts their indices. When loading fails the constructor
 * returns early, so callers check `ready` first. The table is used under a mutex.
 */
#include "standin/host/device.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "hxr/host_calls.h"
#include "standin/faults.h"

namespace hxr::standin {

std::string beside_host_library(const char* file) {
  Dl_info self{};
  // The loader tells which library holds `fault_count`; only the file name in that path is then
  // replaced.
  dladdr(reinterpret_cast<void*>(&fault_count), &self);
  return std::filesystem::path(self.dli_fname).replace_filename(file);
}

host_device::host_device(const device_options& options)
    : gl_device{}, windows(options.pixels), multi_threaded_(options.threads > 1) {
  auto* entry = options.entry_point;
  if (entry == nullptr) {
    const std::string path = options.library.empty() ? beside_host_library("libhxr_sim.so") : options.library;
    // RTLD_NOW makes an unresolved symbol fail here and not in a later call.
    library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ != nullptr) entry = reinterpret_cast<decltype(entry)>(dlsym(library_, "tka_dp_init"));
  }
  if (entry == nullptr) {
    fault(dlerror());
    return;
  }

  if (multi_threaded_) tkaIsMultiThreaded = 1;
  // Set-up goes on only when the entry point returns nonzero.
  if (entry(this) != 0)
    device_init(0, options.path.c_str(), options.threads, 0, gl_device_desc::format, 0, &description, &dp_info);
}

host_device::~host_device() {
  if (ready()) free_dp_info(this);
  if (multi_threaded_) tkaIsMultiThreaded = 0;
  // Closed last, because the pipeline's code is gone afterwards.
  if (library_ != nullptr) dlclose(library_);
}

void* host_device::exported(const char* name) const { return library_ != nullptr ? dlsym(library_, name) : nullptr; }

u32 host_device::enrol(host_context* context) {
  const std::scoped_lock lock(mutex_);
  // Takes the lowest free place, so indices are used again: with 0 and 2 taken, the next context
  // gets 1.
  auto* const place = std::find(contexts_.begin(), contexts_.end(), nullptr);
  if (place == contexts_.end()) {
    fault("too many contexts");
    std::abort();
  }
  *place = context;
  return static_cast<u32>(place - contexts_.begin());
}

void host_device::withdraw(u32 index) {
  const std::scoped_lock lock(mutex_);
  contexts_.at(index) = nullptr;
}

host_context* host_device::context_at(u32 index) {
  const std::scoped_lock lock(mutex_);
  return contexts_.at(index);
}

}  // namespace hxr::standin
