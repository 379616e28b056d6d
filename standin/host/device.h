// The host's side of a device: it loads the pipeline and sets it up. It must outlive its windows and contexts.
#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <string>

#include "hxr/gl_device.h"
#include "standin/window_system/window_system.h"

namespace hxr::standin {

class host_context;

// Of one device; `ctx_index` is below it.
inline constexpr u32 max_contexts = 32;

// The path of a file in the folder of libhxr_host.so.
std::string beside_host_library(const char* file);

struct device_options {
  std::string path{};                        // of the device file
  std::string library{};                     // empty: libhxr_sim.so beside the host library
  u32 (*entry_point)(gl_device*) = nullptr;  // a pipeline that is linked in; no library is loaded then
  u32 threads = 1;
  screen* pixels = nullptr;  // where the window system paints window IDs
};

class host_device : public gl_device {
 public:
  explicit host_device(const device_options& options);
  host_device(const host_device&) = delete;
  host_device& operator=(const host_device&) = delete;
  ~host_device();

  // False when the library did not load or the pipeline's set-up failed.
  bool ready() const { return dp_info != nullptr; }
  // What the loaded library exports under this name, or null.
  void* exported(const char* name) const;

  gl_device_desc description{};
  window_system windows;
  std::atomic<u64> host_fragments = 0;  // made by the host's rasterizer

  // Gives a context its `ctx_index`, and takes it back.
  u32 enrol(host_context* context);
  void withdraw(u32 index);
  host_context* context_at(u32 index);

 private:
  void* library_ = nullptr;
  bool multi_threaded_;
  std::mutex mutex_;
  std::array<host_context*, max_contexts> contexts_{};
};

}  // namespace hxr::standin
