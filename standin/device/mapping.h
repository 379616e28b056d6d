// The device as one mapping sees it: the front end, with a FIFO, registers and an engine of its own.
#pragma once

#include <initializer_list>
#include <memory>
#include <span>

#include "device/registers.h"
#include "standin/device/board.h"
#include "standin/device/trace.h"

namespace hxr::standin {

class texture_unit;

class mapping {
 public:
  explicit mapping(board& device);
  ~mapping();

  // The bus; `offset` counts bytes from the start of the window. A store returns the FIFO entries that it took.
  s32 store(usize offset, std::span<const u8> bytes);
  void load(usize offset, std::span<u8> bytes);
  void store_row(usize offset, std::span<const u8> bytes);
  void load_row(usize offset, std::span<u8> bytes);
  void reserved(s32 entries);

  // The rest is for tests, while no other thread uses the mapping.
  trace& seen();
  texture_unit& texture();

  // What the register holds now, through either twin, with field writes merged.
  u32 value_of(reg r) const;
  // The words of the last packet with this id; empty when there was none.
  std::vector<u32> parameter(geparam_id id) const;
  const engine_vertex& current_vertex() const;

  // The next reads of a status register give these values; then it answers for itself again.
  void script_status(reg r, std::initializer_list<u32> values);
  // From now on this word of the read-back area, given by its byte offset in the window, reads as `value`.
  void script_readback(usize offset, u32 value);

 private:
  class front_end;

  std::unique_ptr<front_end> front_;
};

}  // namespace hxr::standin
