// The values of one mapping's registers.
#pragma once

#include <array>

#include "device/fields.h"

namespace hxr::standin {

constexpr reg low_twin(reg r) { return static_cast<reg>(static_cast<u32>(r) & ~twin_distance); }

// How many words `r` lies past `first`, whichever twin each is; huge when it lies before.
constexpr u32 words_past(reg first, reg r) { return static_cast<u32>(low_twin(r)) - static_cast<u32>(low_twin(first)); }

class register_bank {
 public:
  u32 operator[](reg r) const { return words_[index_of(r)]; }

  // regs.field<ppc::depth_cue>(reg::PPC) == ppc::depth_cue::enable
  template <class Field>
  u32 field(reg r) const {
    return (*this)[r] & Field::mask;
  }

  // In a register that is written by fields, those that are zero keep their value.
  void store(reg r, u32 word);

 private:
  static usize index_of(reg r) { return static_cast<u32>(r) % twin_distance; }

  std::array<u32, twin_distance> words_{};
};

}  // namespace hxr::standin
