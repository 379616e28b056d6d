// The forms in which the host hands over model-coordinate vertices: its own buffers and the application's arrays.
// All of it is in the processor's byte order.
#pragma once

#include "hxr/types.h"

namespace hxr {

// The primitive modes that a begin takes are OpenGL's 0 to 9, and this one.
inline constexpr u32 triangle_list_mode = 10;
inline constexpr u32 prim_mode_count = 11;

enum replacement_code : u32 { RC_RESTART = 1, RC_REPLACE_MIDDLE = 2, RC_REPLACE_OLDEST = 3 };

// What a buffer is made of. A packed buffer lists up to eight of these in the bytes of `buffer_format`, most
// significant first. A tagged buffer (`buffer_format` 0) puts a `vertex_tag` word before each element.
enum element_code : u32 {
  ELEM_COLOR3F = 1,
  ELEM_COLOR4F = 2,
  ELEM_COLOR4UB = 3,
  ELEM_INDEXF = 4,
  ELEM_VERTEX2F = 5,
  ELEM_VERTEX3F = 6,
  ELEM_VERTEX4F = 7,  // never at render level 0
  ELEM_EDGE_FLAG = 8,
  ELEM_NORMAL3F = 9,
  ELEM_TEXCOORD2F = 11,
  ELEM_TEXCOORD3F = 12,
  ELEM_TEXCOORD4F = 13,
  ELEM_REPLACEMENT_CODE = 14,
  // In tagged buffers only.
  ELEM_EVALCOORD1F = 42,
  ELEM_EVALCOORD2F = 43,
  ELEM_EVALPOINT1 = 44,
  ELEM_EVALPOINT2 = 45,
};

enum vertex_tag : u32 {
  VTAG_COLOR3F = 3,
  VTAG_COLOR4F = 4,
  VTAG_COLOR4UB = 5,
  VTAG_INDEXF = 6,
  VTAG_VERTEX2F = 7,
  VTAG_VERTEX3F = 8,
  VTAG_EDGE_FLAG = 10,
  VTAG_NORMAL3F = 11,
  VTAG_TEXCOORD2F = 13,
  VTAG_TEXCOORD3F = 14,
  VTAG_TEXCOORD4F = 15,
  VTAG_REPLACEMENT_CODE = 16,
  VTAG_EVALCOORD1F = 44,
  VTAG_EVALCOORD2F = 45,
  VTAG_EVALPOINT1 = 46,
  VTAG_EVALPOINT2 = 47,
};

constexpr u32 tag_of(element_code code) { return code + (u32{VTAG_COLOR3F} - ELEM_COLOR3F); }

// The `buffer_format` of records that hold these elements.
template <class... Codes>
constexpr u64 packed_format(Codes... codes) {
  u64 format = 0;
  ((format = format << 8 | codes), ...);
  return format;
}

// The bits of `buffer_element_mask` that stand for these elements.
template <class... Codes>
constexpr u64 element_bits(Codes... codes) {
  return ((u64{1} << codes) | ...);
}

namespace element_mask {
inline constexpr u64 color = element_bits(ELEM_COLOR3F, ELEM_COLOR4F, ELEM_COLOR4UB, 55, 56);  // two are the host's own
inline constexpr u64 normal = element_bits(ELEM_NORMAL3F);
inline constexpr u64 texcoord = element_bits(ELEM_TEXCOORD2F, ELEM_TEXCOORD3F, ELEM_TEXCOORD4F);
inline constexpr u64 evaluator1 = element_bits(ELEM_EVALCOORD1F, ELEM_EVALPOINT1);
inline constexpr u64 evaluator2 = element_bits(ELEM_EVALCOORD2F, ELEM_EVALPOINT2);
inline constexpr u64 host_only = 0x003f000fffff8080;  // kinds that the geometry engine cannot take
}  // namespace element_mask

// The host's record of one vertex buffer of a display list.
struct list_rec {
  tex_parse_state* tex_cache;  // the pipeline's; null until the first textured replay
  host_mutex list_mutex;
};

// The host's record of the display lists that a group of contexts shares.
struct shared_lists {
  tex_cache_link** cache_chains;  // the pipeline's; one chain for each gl_context::ctx_index
  host_mutex lists_mutex;
};

struct array_desc {
  const void* pointer;
  s32 size;  // components; for the colour-index array, its GL type
  u32 type;
  u32 stride;  // read for texture coordinates only: the others are in element_strides
};

// Bits of `enabled_arrays`. Those of the texture-coordinate arrays are in tkaVATexCoordBits.
namespace array_bit {
inline constexpr u64 vertex = 1;
inline constexpr u64 normal = 2;
inline constexpr u64 color = 4;
inline constexpr u64 index = 8;
inline constexpr u64 edge_flag = 0x1000;
inline constexpr u64 replacement_code = 0x2000;
}  // namespace array_bit

struct vertex_array_state {
  array_desc vertex_desc;
  array_desc normal_desc;
  array_desc color_desc;
  array_desc index_desc;
  array_desc texcoord_desc;
  const void* edge_flag_pointer;
  const void* rc_pointer;
  u32 rc_type;
  // Bytes from one element to the next, also where the application gave a stride of 0.
  struct {
    u32 vertex, normal, color, index, edge_flag, replacement_code;
  } element_strides;
  u64 enabled_arrays;
  u8 interleaved;
  u32 interleaved_format;
};

// The current attributes of a vertex, as they pass between the device and the host's own pipeline.
struct host_vertex_state {
  f32 color[4];
  f32 index;
  f32 normal[3];
  u32 replacement_code;
};

// Which of them a hand-over concerns.
namespace attr_bit {
inline constexpr u32 color = 1;
inline constexpr u32 normal = 2;
inline constexpr u32 edge_flag = 8;
inline constexpr u32 material = 0x10;
inline constexpr u32 index = 0x20;
}  // namespace attr_bit

// Which parameters of the front material have changed; those of the back lie `back_shift` higher.
namespace material_bit {
inline constexpr u32 color_indexes = 1;
inline constexpr u32 emission = 2;
inline constexpr u32 specular = 4;
inline constexpr u32 shininess = 8;
inline constexpr u32 ambient = 0x10;
inline constexpr u32 diffuse = 0x20;
inline constexpr u32 back_shift = 8;
}  // namespace material_bit

// An evaluated vertex on its way from one host call to the next. The layout is the host's.
struct eval_record {
  alignas(8) u8 bytes[64];
};

}  // namespace hxr
