// A set of the bits that one enumeration names, and that no other's can stray into.
#pragma once

#include "hxr/types.h"

namespace hxr {

// An enumeration of bits says that it is one by having an enumerator `all`.
template <class E>
concept flag_enum = requires {
  E::all;
};

template <flag_enum E>
constexpr E operator|(E a, E b) {
  return static_cast<E>(static_cast<u32>(a) | static_cast<u32>(b));
}

template <flag_enum E>
class flags {
 public:
  constexpr flags() = default;
  constexpr flags(E bits) : bits_(static_cast<u32>(bits)) {}  // NOLINT(google-explicit-constructor)

  constexpr void operator|=(E bits) { bits_ |= static_cast<u32>(bits); }
  constexpr void clear(E bits = E::all) { bits_ &= ~static_cast<u32>(bits); }
  constexpr void set(E bits, bool on) { on ? * this |= bits : clear(bits); }

  // Whether any of the bits is set.
  constexpr bool has(E bits) const { return (bits_ & static_cast<u32>(bits)) != 0; }
  constexpr bool has_other_than(E bits) const { return (bits_ & ~static_cast<u32>(bits)) != 0; }
  constexpr bool any() const { return bits_ != 0; }
  constexpr u32 bits() const { return bits_; }

 private:
  u32 bits_ = 0;
};

}  // namespace hxr
