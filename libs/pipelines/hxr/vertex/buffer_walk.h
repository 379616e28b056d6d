// The one walker of host vertex buffers, tagged or packed.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "hxr/vertex_data.h"
#include "vertex/components.h"

namespace hxr {

// What an element holds.
template <element_code Code>
constexpr auto element_layout() {
  if constexpr (Code == ELEM_COLOR4F || Code == ELEM_TEXCOORD4F)
    return components<f32, 4>{};
  else if constexpr (Code == ELEM_COLOR4UB)
    return components<u8, 4>{};
  else if constexpr (Code == ELEM_INDEXF || Code == ELEM_EVALCOORD1F)
    return components<f32, 1>{};
  else if constexpr (Code == ELEM_VERTEX2F || Code == ELEM_TEXCOORD2F || Code == ELEM_EVALCOORD2F)
    return components<f32, 2>{};
  else if constexpr (Code == ELEM_EDGE_FLAG || Code == ELEM_REPLACEMENT_CODE)
    return components<u32, 1>{};
  else if constexpr (Code == ELEM_EVALPOINT1)
    return components<s32, 1>{};
  else if constexpr (Code == ELEM_EVALPOINT2)
    return components<s32, 2>{};
  else
    return components<f32, 3>{};
}

// One whole element of a buffer. Its kind is part of its type, so a visitor chooses its work with `if constexpr`.
template <element_code Code>
struct buffer_item {
  using values_type = decltype(element_layout<Code>());

  static constexpr element_code code = Code;
  static constexpr usize bytes = sizeof(values_type);
  static constexpr bool is_color = Code == ELEM_COLOR3F || Code == ELEM_COLOR4F || Code == ELEM_COLOR4UB;
  static constexpr bool is_position = Code == ELEM_VERTEX2F || Code == ELEM_VERTEX3F;
  static constexpr bool is_texcoord = Code >= ELEM_TEXCOORD2F && Code <= ELEM_TEXCOORD4F;
  static constexpr bool is_evalcoord = Code == ELEM_EVALCOORD1F || Code == ELEM_EVALCOORD2F;
  static constexpr bool is_evalpoint = Code == ELEM_EVALPOINT1 || Code == ELEM_EVALPOINT2;

  const u8* payload;

  values_type values() const {
    return load_components<typename values_type::value_type, std::tuple_size_v<values_type>>(payload);
  }
};

// A visitor's answer to an item.
enum class walk { next, stop, refuse };

// The bytes of a host buffer whose length is 0 or more; none otherwise.
inline std::span<const u8> buffer_bytes(const void* buffer, s64 nbytes) {
  return {static_cast<const u8*>(buffer), nbytes > 0 ? static_cast<usize>(nbytes) : 0};
}

// Where the next of several buffers that lie back to back starts, in bytes from the first. The host gives their
// lengths unsigned, so even a buffer of 2 GiB or more moves the walk forward past itself.
constexpr usize next_buffer_offset(usize offset, u32 length) { return offset + length; }

namespace detail {

template <element_code Code, class Visit>
walk take_item(const u8*& at, const u8* end, Visit& visit) {
  if (static_cast<usize>(end - at) < buffer_item<Code>::bytes) return walk::stop;
  const buffer_item<Code> item{at};
  at += buffer_item<Code>::bytes;
  return visit(item);
}

template <class Visit>
walk take_element(u32 code, const u8*& at, const u8* end, Visit& visit) {
  // The commonest kinds come before the jump table, which costs more than their stores.
  if (code == ELEM_VERTEX3F) [[likely]]
    return take_item<ELEM_VERTEX3F>(at, end, visit);
  if (code == ELEM_COLOR3F) [[likely]]
    return take_item<ELEM_COLOR3F>(at, end, visit);
  if (code == ELEM_NORMAL3F) [[likely]]
    return take_item<ELEM_NORMAL3F>(at, end, visit);
  // clang-format off
  switch (code) {
    case ELEM_COLOR4F: return take_item<ELEM_COLOR4F>(at, end, visit);
    case ELEM_COLOR4UB: return take_item<ELEM_COLOR4UB>(at, end, visit);
    case ELEM_INDEXF: return take_item<ELEM_INDEXF>(at, end, visit);
    case ELEM_VERTEX2F: return take_item<ELEM_VERTEX2F>(at, end, visit);
    case ELEM_EDGE_FLAG: return take_item<ELEM_EDGE_FLAG>(at, end, visit);
    case ELEM_TEXCOORD2F: return take_item<ELEM_TEXCOORD2F>(at, end, visit);
    case ELEM_TEXCOORD3F: return take_item<ELEM_TEXCOORD3F>(at, end, visit);
    case ELEM_TEXCOORD4F: return take_item<ELEM_TEXCOORD4F>(at, end, visit);
    case ELEM_REPLACEMENT_CODE: return take_item<ELEM_REPLACEMENT_CODE>(at, end, visit);
    case ELEM_EVALCOORD1F: return take_item<ELEM_EVALCOORD1F>(at, end, visit);
    case ELEM_EVALCOORD2F: return take_item<ELEM_EVALCOORD2F>(at, end, visit);
    case ELEM_EVALPOINT1: return take_item<ELEM_EVALPOINT1>(at, end, visit);
    case ELEM_EVALPOINT2: return take_item<ELEM_EVALPOINT2>(at, end, visit);
    default: return walk::refuse;
  }
  // clang-format on
}

template <class Visit>
std::optional<u32> walk_tagged(const u8* at, const u8* end, Visit& visit) {
  while (static_cast<usize>(end - at) >= sizeof(u32)) {
    const u32 tag = load_native<u32>(at);
    at += sizeof tag;
    const walk answer = take_element(tag - (VTAG_COLOR3F - u32{ELEM_COLOR3F}), at, end, visit);
    if (answer == walk::refuse) return tag;
    if (answer == walk::stop) break;
  }
  return std::nullopt;
}

template <class Visit>
std::optional<u32> walk_packed(u64 format, const u8* at, const u8* end, Visit& visit) {
  std::array<u8, sizeof format> codes{};
  usize count = 0;
  for (const u8 code : std::bit_cast<decltype(codes)>(big_endian(format)))
    if (code != 0) codes[count++] = code;

  for (usize i = 0; at != end; i = i + 1 == count ? 0 : i + 1) {
    const walk answer = codes[i] <= ELEM_REPLACEMENT_CODE ? take_element(codes[i], at, end, visit) : walk::refuse;
    if (answer == walk::refuse) return codes[i];
    if (answer == walk::stop) break;
  }
  return std::nullopt;
}

}  // namespace detail

// Shows `visit` each whole item of a buffer in order, until it answers walk::stop or the bytes run out. When an item is
// unknown or the visitor refuses it, the walk ends and its tag, or its element code in a packed buffer, is returned.
// A caller in a hurry is [[gnu::flatten]]. Nothing here is always_inline, at which GCC would stop flattening.
template <class Visit>
std::optional<u32> walk_buffer(u64 format, std::span<const u8> bytes, Visit visit) {
  const u8* end = bytes.data() + bytes.size();
  return format == 0 ? detail::walk_tagged(bytes.data(), end, visit)
                     : detail::walk_packed(format, bytes.data(), end, visit);
}

}  // namespace hxr
