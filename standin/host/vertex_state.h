// What a context keeps about vertices on their way: the open primitive, and the display list being compiled.
#pragma once

#include <memory>
#include <optional>

#include "standin/host/primitive.h"

namespace hxr::standin {

struct display_list;

// Who takes the vertices between glBegin and glEnd.
enum class vertex_taker { nobody, device, host };

struct vertex_state {
  vertex_taker taker = vertex_taker::nobody;
  collected_primitive open;
  u32 given = 0;                               // attributes set since the last vertex
  u32 stale = 0;                               // attributes whose current value the geometry engine lacks
  bool handed_over = false;                    // the begin just called has left the primitive to the host
  bool replaying = false;                      // the pipeline is handing back the vertices that the device held
  std::optional<collected_vertex> loop_start;  // of a line loop that the device began
  std::vector<u32> words;                      // the buffer being drawn

  std::shared_ptr<display_list> compiling;
  u32 list_depth = 0;
};

}  // namespace hxr::standin
