// A row that may lie in a view of the frame buffer, as plain memory for one scope.
#pragma once

#include "device/bus_model.h"

namespace hxr::standin {

template <bool Written>
class open_row {
 public:
  // A row that is written is loaded first only when some of its bytes are to be kept.
  open_row(const u8* address, usize bytes, bool load = !Written)
      : address_(address), bytes_(bytes), data_(hxr_model_open_row(address, bytes, load)) {}
  open_row(const open_row&) = delete;
  open_row& operator=(const open_row&) = delete;
  ~open_row() { hxr_model_close_row(address_, data_, bytes_, Written); }

  u8* data() const { return data_; }

 private:
  const u8* address_;
  usize bytes_;
  u8* data_;
};

using row_reader = open_row<false>;
using row_writer = open_row<true>;  // every byte must be written, unless the row was loaded

}  // namespace hxr::standin
