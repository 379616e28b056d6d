// What a context keeps about vertices on their way: the open primitive, and the display list being compiled.
#pragma once

#include <memory>
#include <optional>

#include "standin/host/primitive.h"

namespace hxr::standin {

struct list_compiler;

struct vertex_state {
  bool collecting = false;  // the host takes the vertices up to glEnd
  collected_primitive open;
  u32 given = 0;             // attributes set since the last vertex
  u32 stale = 0;             // attributes whose current value the geometry engine lacks
  bool handed_over = false;  // the begin just called has left the primitive to the host

  // While the pipeline hands a primitive back, it sends each vertex's replacement code after the vertex.
  bool handing_back = false;

  // Of the open primitive, by the device. Nothing that it hands back tells which way round a strip had come to run.
  u32 vertices_taken = 0;

  // The first vertex of a line loop that the device began.
  std::optional<collected_vertex> loop_start;

  std::shared_ptr<list_compiler> compiling;
  u32 list_depth = 0;
};

}  // namespace hxr::standin
