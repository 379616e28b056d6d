// The geometry engine's way in: the typed banks of the vertex port, and the stream port under the format in `fco`.
#pragma once

#include <array>
#include <functional>
#include <span>

#include "standin/device/register_bank.h"
#include "standin/device/trace.h"

namespace hxr::standin {

class vertex_input {
 public:
  vertex_input(const register_bank& registers, std::function<void(const engine_vertex&)> emit)
      : regs_(registers), emit_(std::move(emit)) {}

  static bool is_port(reg r);

  void store(reg port, std::span<const u8> bytes);
  void stream(std::span<const u8> bytes);
  // The next stream byte begins a vertex.
  void restart_stream();

  const engine_vertex& current() const { return current_; }
  // Whether the stream has fed the field that is s under a texture, and a colour index otherwise.
  bool streams_index() const { return streams_index_; }

 private:
  void set_field(vertex_field field, vertex_bank bank, std::span<const u8> bytes);

  const register_bank& regs_;
  std::function<void(const engine_vertex&)> emit_;
  engine_vertex current_;
  bool streams_index_ = false;
  u32 lane_ = 0;
  std::array<u8, sizeof(f64)> element_{};  // the bytes of that lane so far
  usize element_bytes_ = 0;
};

}  // namespace hxr::standin
