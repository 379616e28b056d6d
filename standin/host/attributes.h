// The attributes of a vertex, and a context's current ones.
#pragma once

#include "standin/host/context.h"

namespace hxr::standin {

// Each but the position is its bit of `collected_vertex::given`.
enum class attribute : u32 {
  position = 0,
  color = attr_bit::color,
  normal = attr_bit::normal,
  edge_flag = attr_bit::edge_flag,
  index = attr_bit::index,
  texcoord = host_attr_bit::texcoord,
  replacement_code = host_attr_bit::replacement_code,
};

// In the order in which a buffer holds them.
inline constexpr std::array all_attributes{attribute::replacement_code,
                                           attribute::edge_flag,
                                           attribute::texcoord,
                                           attribute::color,
                                           attribute::index,
                                           attribute::normal};

constexpr u32 bit_of(attribute kind) { return static_cast<u32>(kind); }

// One call's worth: the first `count` components were given, and the rest come from (0, 0, 0, 1).
struct attribute_value {
  attribute kind;
  gl_vector value;
  u32 count = 4;
};

attribute_value value_in(const collected_vertex& vertex, attribute kind);
void set_in(collected_vertex& vertex, const attribute_value& given);

collected_vertex current_attributes(const host_context& gl);
void set_current(host_context& gl, const attribute_value& given);

// The attributes that any vertex was given.
u32 attributes_of(const collected_primitive& primitive);
// Adds `vertex`, with its attributes, at `position`.
void append(collected_primitive& primitive, collected_vertex vertex, const attribute_value& position);
// Whether what follows can be drawn as a primitive of its own.
bool can_split(const collected_primitive& primitive);

// Through the floating-point entry points of the current dispatch table.
void send_to_device(host_context& gl, const attribute_value& given);

}  // namespace hxr::standin
