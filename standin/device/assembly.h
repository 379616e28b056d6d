// How the geometry engine makes primitives of its vertices, and what the read-back area shows of that.
#pragma once

#include <optional>

#include "device/layout.h"
#include "standin/device/register_bank.h"
#include "standin/device/trace.h"

namespace hxr::standin {

class assembly {
 public:
  explicit assembly(const register_bank& registers) : regs_(registers) {}

  void restart() { held_.clear(); }

  // The primitive that this vertex completes.
  std::optional<engine_primitive> take(const engine_vertex& vertex);

  // `offset` counts bytes from the start of the window, and lies in the read-back area.
  u32 readback_word(usize offset, const engine_vertex& current) const;

 private:
  usize corners() const;
  void make_room(u32 header);
  engine_primitive triangle() const;
  engine_primitive quad() const;
  u32 slot_word() const;
  u32 status() const;

  const register_bank& regs_;
  std::vector<engine_vertex> held_;  // the oldest first; a vertex's place is also its read-back slot
  bool reversed_ = false;
  bool fanned_ = false;  // the first two held vertices were last joined by a closing edge
};

}  // namespace hxr::standin
