// A device file that exists for as long as this object does, with the driver behind it.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hxr/driver.h"
#include "standin/device/mapping.h"

namespace hxr::standin {

// Each call fails for as long as its switch is set.
struct driver_failures {
  bool open = false;
  bool map = false;
  std::set<device_request> requests;
};

struct posted_wlut {
  u32 flags = 0;
  std::vector<wlut_item> items;
};

struct driver_log {
  s32 open_descriptors = 0;
  s32 live_mappings = 0;
  s32 opens = 0;                         // attempts
  std::vector<device_request> requests;  // attempts; only on a device that records
  std::vector<posted_wlut> wlut_posts;   // likewise
  s32 draw_active_waits = 0;
};

class simulated_device : public board {
 public:
  // An empty path asks for one that no other device has.
  explicit simulated_device(const board_config& settings = {}, std::string path = {});
  ~simulated_device();

  const std::string& path() const { return path_; }
  driver_log log() const;

  // In the order in which they were made; one that has been unmapped can still be looked at.
  usize mapping_count() const;
  mapping& mapping_at(usize index);
  // The live mapping that `window` is the start of.
  mapping& mapping_of(const u8* window);

  driver_failures fail;  // set while no other thread uses the device

 private:
  friend class driver;

  std::string path_;
  driver_log log_;
  std::vector<std::unique_ptr<mapping>> mappings_;
};

// The driver's answer to `information` or `attributes`, for programs that serve the ioctls of a plain file themselves.
driver_record describe(const board_config& config, device_request request);

}  // namespace hxr::standin
