/*
 * Runs the shared library on a temporary file that takes the place of the device's registers, and
 * answers the driver's ioctls in this process. The constructor sizes the file, presets the status
 * registers and then makes host, window and context in that order, ending the program at the first
 * step that fails; the destructor goes the other way. No device acts on the stores, so a load
 * gives the word that was last written there.
 */
#include "tests/support/plain_memory.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>

#include "standin/driver/simulated_device.h"
#include "state/dp_info.h"

// In place of the C library's, for libhxr.so too.
HXR_EXPORT int ioctl(int fd, unsigned long request, ...) noexcept {
  std::va_list arguments;
  va_start(arguments, request);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);

  using hxr::device_request;
  switch (const auto asked = static_cast<device_request>(request)) {
    case device_request::information:
    case device_request::attributes:
      hxr::store_native(argument, hxr::standin::describe({}, asked));
      return 0;
    case device_request::wlut_post:
    case device_request::draw_active:
      return 0;
  }
  // Other requests go straight to the kernel; calling ioctl() here would only enter this function
  // again.
  return static_cast<int>(syscall(SYS_ioctl, fd, request, argument));
}

namespace hxr::test {
namespace {

constexpr u32 empty_fifo = fifo::capacity;

void require(bool done, const char* what) {
  if (done) return;
  std::fprintf(stderr, "plain memory: cannot %s\n", what);
  std::abort();
}

void preset(int fd, reg r, u32 word) {
  require(pwrite(fd, &word, sizeof word, static_cast<off_t>(byte_offset(r))) == sizeof word, "write the device file");
}

}  // namespace

plain_memory_rig::plain_memory_rig(const standin::window_options& options) : file_(std::tmpfile()) {
  require(file_ != nullptr && ftruncate(fileno(file_), device_window_bytes) == 0, "make the device file");
  const int fd = fileno(file_);
  // The file starts as zeros, which would read as a FIFO without room and an engine that has not
  // drained, so both are written before the pipeline opens it.
  preset(fd, reg::fifo_status, empty_fifo);
  preset(fd, reg::drain_status,
         drain_status::drained | drain_status::decompression_ready | drain_status::pattern_ready);

  host.emplace(standin::device_options{.path = "/proc/self/fd/" + std::to_string(fd),
                                       .library = standin::beside_host_library("libhxr.so")});
  require(host->ready(), "set the device up");
  base = host->dp_info->thread_table[0].window_base;
  refill_fifo();

  window.emplace(*host, options);
  gl = &context.emplace(*host);
  require(gl->make_current(*window) == GL_NO_ERROR, "make a context current");
}

plain_memory_rig::~plain_memory_rig() {
  context.reset();
  window.reset();
  host.reset();
  std::fclose(file_);
}

u32 plain_memory_rig::word(u32 index) const { return load_native<u32>(base + byte_offset(static_cast<reg>(index))); }

void plain_memory_rig::refill_fifo() { store_native(base + byte_offset(reg::fifo_status), empty_fifo); }

}  // namespace hxr::test
