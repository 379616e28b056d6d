// The driver: which device a path, a descriptor or an address belongs to, and the calls of the bus.
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <shared_mutex>

#include "device/bus_model.h"
#include "device/bytes.h"
#include "standin/driver/simulated_device.h"
#include "standin/faults.h"

namespace hxr::standin {
namespace {

// Lets a call set errno and return its failure value in one statement, whatever its return type.
template <class T>
T failure(int error, T result) {
  errno = error;
  return result;
}

}  // namespace

// Keeps three tables, from paths, descriptors and window addresses to devices, under one mutex.
// Calls that change a table or a log hold it exclusively, and lookups by address share it. The
// tables hold plain pointers: a simulated_device owns itself and its mappings, and must be
// detached before it goes.
class driver {
 public:
  struct place {
    mapping* in;
    usize offset;
  };

  // Never destroyed, so that a device may outlive every other object.
  static driver& instance() {
    static auto* const the_driver = new driver;
    return *the_driver;
  }

  void attach(simulated_device& device) {
    const std::lock_guard held(mutex_);
    if (device.path_.empty()) device.path_ = "/dev/fbs/hxr-simulated" + std::to_string(unnamed_++);
    // emplace keeps the first device under a path, so a second one exists but cannot be opened.
    if (!devices_.emplace(device.path_, &device).second) fault("two devices under one path");
  }

  void detach(simulated_device& device) {
    const std::lock_guard held(mutex_);
    // Entries are matched by device and not by path, so a device whose path was already taken does
    // not remove the entry of the first.
    const auto is_its = [&](const auto& entry) { return entry.second == &device; };
    std::erase_if(devices_, is_its);
    std::erase_if(descriptors_, is_its);
    std::erase_if(windows_, [&](const auto& entry) {
      // The address range must be released here, because the entry that holds its start is about
      // to be erased.
      if (entry.second.device == &device) munmap(entry.second.start, device_window_bytes);
      return entry.second.device == &device;
    });
  }

  int open(const char* path) {
    const std::lock_guard held(mutex_);
    const auto found = devices_.find(path == nullptr ? "" : path);
    if (found == devices_.end()) return failure(ENOENT, -1);
    simulated_device& device = *found->second;
    // Counted before the switch is looked at, so refused attempts show in the log too. A path
    // without a device is counted nowhere.
    ++device.log_.opens;
    if (device.fail.open) return failure(EACCES, -1);
    ++device.log_.open_descriptors;
    descriptors_[next_descriptor_] = &device;
    return next_descriptor_++;
  }

  void close(int fd) {
    const std::lock_guard held(mutex_);
    // Closing a descriptor twice is a fault from device_of and leaves the count alone. Windows
    // mapped through the descriptor stay live, as they do with mmap.
    if (simulated_device* device = device_of(fd)) --device->log_.open_descriptors;
    descriptors_.erase(fd);
  }

  // The window has no access rights, so an access that goes around the bus stops the program.
  u8* map(int fd, usize bytes) {
    const std::lock_guard held(mutex_);
    simulated_device* device = device_of(fd);
    if (device == nullptr) return failure<u8*>(EBADF, nullptr);
    if (bytes != device_window_bytes) return failure<u8*>(EINVAL, nullptr);
    if (device->fail.map) return failure<u8*>(ENOMEM, nullptr);
    // This reserves addresses and no usable memory. The start serves as the key by which later
    // calls find the mapping.
    void* memory = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // mmap has set errno itself.
    if (memory == MAP_FAILED) return nullptr;

    auto* start = static_cast<u8*>(memory);
    device->mappings_.push_back(std::make_unique<mapping>(*device));
    ++device->log_.live_mappings;
    // The raw pointer stays good as mappings_ grows, because the vector moves its unique_ptrs and
    // not the mappings they own.
    windows_[start] = {start, device, device->mappings_.back().get()};
    return start;
  }

  void unmap(u8* start, usize bytes) {
    const std::lock_guard held(mutex_);
    const auto found = windows_.find(start);
    if (found == windows_.end() || bytes != device_window_bytes) return fault("unmapping what is not a mapping");
    // The count goes down first, since erasing the entry ends the life of what `found` points to.
    // The mapping itself stays in the device's list, so tests can still read its trace.
    --found->second.device->log_.live_mappings;
    windows_.erase(found);
    munmap(start, bytes);
  }

  int control(int fd, device_request request, void* argument) {
    const std::lock_guard held(mutex_);
    simulated_device* device = device_of(fd);
    if (device == nullptr) return failure(EBADF, -1);
    // Recorded ahead of the checks below, so a request that is made to fail is still in the log.
    if (device->config.record) device->log_.requests.push_back(request);
    if (device->fail.requests.contains(request)) return failure(EIO, -1);
    if (argument == nullptr) return failure(EFAULT, -1);
    return serve(*device, request, argument);
  }

  // Finds the window that holds an address, at any offset within it. The mapping returned is used
  // after the lock is released, which works as long as its device exists: unmap takes away the
  // window and leaves the mapping.
  std::optional<place> find(const u8* address) {
    const std::shared_lock held(mutex_);
    // upper_bound gives the first window that starts after the address, so the one before it is
    // the sole candidate. An address equal to a start finds its own window with offset 0, and the
    // size test below turns away addresses in the gap after a window.
    const auto after = windows_.upper_bound(address);
    if (after == windows_.begin()) return std::nullopt;
    const window& before = std::prev(after)->second;
    const usize offset = std::bit_cast<std::uintptr_t>(address) - std::bit_cast<std::uintptr_t>(before.start);
    return offset < device_window_bytes ? std::optional(place{before.model, offset}) : std::nullopt;
  }

  // For an address that must lie in a window.
  std::optional<place> require(const u8* address) {
    const auto found = find(address);
    if (!found) fault("an access outside every mapping");
    return found;
  }

  // Guards the log and the list of mappings of every device too.
  [[nodiscard]] std::shared_lock<std::shared_mutex> lock() { return std::shared_lock(mutex_); }

 private:
  struct window {
    u8* start;
    simulated_device* device;
    mapping* model;
  };

  // The caller must hold mutex_, as this reads the table without locking.
  simulated_device* device_of(int fd) {
    const auto found = descriptors_.find(fd);
    if (found != descriptors_.end()) return found->second;
    fault("a descriptor that is not open");
    return nullptr;
  }

  static int serve(simulated_device& device, device_request request, void* argument) {
    switch (request) {
      case device_request::information:
      case device_request::attributes:
        store_native(argument, describe(device.config, request));
        return 0;
      case device_request::wlut_post: {
        const auto post = load_native<wlut_post>(argument);
        // The items are copied, so the log does not depend on the caller's array after the call.
        if (device.config.record) device.log_.wlut_posts.push_back({post.flags, {post.items, post.items + post.count}});
        return 0;
      }
      case device_request::draw_active:
        if (load_native<int>(argument) != 1) fault("a draw-active wait whose argument is not 1");
        ++device.log_.draw_active_waits;
        return 0;
    }
    // Reached because hxr_model_ioctl casts whatever number it is given to device_request, so a
    // value may match no case.
    fault("an ioctl that the driver does not know");
    return failure(ENOTTY, -1);
  }

  std::shared_mutex mutex_;
  std::map<std::string, simulated_device*> devices_;
  std::map<int, simulated_device*> descriptors_;
  // The order by start address is what find relies on.
  std::map<const u8*, window> windows_;
  int next_descriptor_ = 1 << 20;  // never reused, and no real file's
  u32 unnamed_ = 0;
};

driver_record describe(const board_config& config, device_request request) {
  driver_record record{};
  // Words are stored big-endian at four times their index, so word 3 fills bytes 12 to 15. Words
  // that are not put stay zero.
  const auto put = [&](usize word, u32 value) { store_big_endian(&record[word * sizeof(u32)], value); };
  if (request == device_request::information) {
    put(device_information::flags_word, (config.stereo ? device_information::stereo : 0) |
                                            (config.high_resolution ? device_information::high_resolution : 0));
  } else {
    put(device_attribute::device_id_word, config.device_id);
    put(device_attribute::features_word, config.no_page_fill ? device_attribute::no_page_fill : 0);
  }
  return record;
}

simulated_device::simulated_device(const board_config& settings, std::string path)
    : board(settings), path_(std::move(path)) {
  driver::instance().attach(*this);
}

// Runs while the members are still alive, so the tables let go of the device before its mappings
// are destroyed.
simulated_device::~simulated_device() { driver::instance().detach(*this); }

driver_log simulated_device::log() const {
  // The copy that is returned is made before this lock is released, so it shows one consistent
  // state.
  const auto held = driver::instance().lock();
  return log_;
}

usize simulated_device::mapping_count() const {
  const auto held = driver::instance().lock();
  return mappings_.size();
}

mapping& simulated_device::mapping_at(usize index) {
  const auto held = driver::instance().lock();
  // An index past the end throws. The reference outlasts the lock because mappings are not removed
  // before the device is destroyed.
  return *mappings_.at(index);
}

// An address in no window is counted as a fault, and then value() throws.
mapping& simulated_device::mapping_of(const u8* window) { return *driver::instance().require(window).value().in; }

}  // namespace hxr::standin

namespace hxr {

using standin::driver;

int hxr_model_open(const char* path) { return driver::instance().open(path); }
void hxr_model_close(int fd) { driver::instance().close(fd); }
u8* hxr_model_map(int fd, usize bytes) { return driver::instance().map(fd, bytes); }
void hxr_model_unmap(u8* window, usize bytes) { driver::instance().unmap(window, bytes); }

int hxr_model_ioctl(int fd, u32 request, void* argument) {
  return driver::instance().control(fd, static_cast<device_request>(request), argument);
}

s32 hxr_model_store(u8* address, const void* value, usize bytes) {
  const auto at = driver::instance().require(address);
  return at ? at->in->store(at->offset, {static_cast<const u8*>(value), bytes}) : 0;
}

// No answer would let a wait on a lost mapping end, so the program ends instead.
void hxr_model_load(const u8* address, void* value, usize bytes) {
  const auto at = driver::instance().require(address);
  if (!at) std::abort();
  // Bytes that the mapping leaves unfilled read as zero.
  std::memset(value, 0, bytes);
  at->in->load(at->offset, {static_cast<u8*>(value), bytes});
}

u8* hxr_model_open_row(const u8* address, usize bytes, bool load) {
  constexpr u8 unwritten = 0xa5;  // shows where a writer skips a byte
  // An address outside every window is no fault here: the caller gets it back and works on that
  // memory directly. hxr_model_close_row knows this case by the row being equal to the address.
  const auto at = driver::instance().find(address);
  if (!at) return const_cast<u8*>(address);
  auto* row = new u8[bytes];
  std::fill_n(row, bytes, unwritten);
  if (load) at->in->load_row(at->offset, {row, bytes});
  return row;
}

void hxr_model_close_row(const u8* address, u8* row, usize bytes, bool store) {
  if (row == address) return;
  const auto at = driver::instance().require(address);
  if (at && store) at->in->store_row(at->offset, {row, bytes});
  // Frees the buffer even when nothing was stored or the window has gone in the meantime.
  delete[] row;
}

void hxr_model_reserved(const u8* window, s32 entries) {
  if (const auto at = driver::instance().require(window)) at->in->reserved(entries);
}

void hxr_model_fault(const u8* /*window*/, const char* what) { standin::fault(what); }

}  // namespace hxr
