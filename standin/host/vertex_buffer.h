// A primitive in the form that the pipeline's buffer parsers read.
#pragma once

#include "standin/host/primitive.h"

namespace hxr::standin {

struct vertex_buffer {
  u64 format = 0;
  u64 element_mask = 0;
  u32 attributes = 0;
  std::vector<u32> words;
};

// Packed where every vertex has the same elements, and tagged otherwise. Of the attributes in `wanted`, the first
// vertex carries all that any was given, so that the buffer draws the same in each of several passes.
vertex_buffer encode(const collected_primitive& primitive, u32 wanted);

}  // namespace hxr::standin
