// What one mapping of the device has received, and what it made of it, for tests to compare.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "standin/geometry/vectors.h"

namespace hxr::standin {

struct bus_access {
  enum class kind : u8 { store, reservation, load, row_store, row_load };

  kind what = kind::store;
  u32 word = 0;    // the address used, in words from the start of the window: twins stay apart
  u32 offset = 0;  // bytes past that word
  u32 width = 0;   // in bytes
  u64 value = 0;   // stored, as a native number of that width (0 for a block); or the entries reserved

  bool operator==(const bus_access&) const = default;
};

struct packet {
  u32 id = 0;
  std::vector<u32> words;

  bool operator==(const packet&) const = default;
};

// The geometry engine's current vertex, whichever bank or port its fields came through.
struct engine_vertex {
  u32 header = 0;
  std::array<f32, 3> position{};
  std::array<f32, 3> normal{0, 0, 1};
  std::array<f32, 4> color{1, 1, 1, 1};
  std::array<f32, 2> texture{};
  std::optional<std::array<vec4, 2>> lit{};  // front and back, once the engine has taken it with lighting on

  bool operator==(const engine_vertex&) const = default;
};

// A point, segment, triangle or quad as assembled, before clipping and culling. The corners of a polygon are in the
// order that decides its facing.
struct engine_primitive {
  std::vector<engine_vertex> vertices;
  usize provoking = 0;   // the vertex that colours it under flat shading
  u32 hidden_edges = 0;  // bit i: the edge from vertex i to the next is not part of the outline

  bool operator==(const engine_primitive&) const = default;
};

// The rasterizer's registers when a vertex was completed.
struct raster_vertex {
  s32 x = 0, y = 0;  // 16.16
  u32 z = 0;
  std::array<u32, 4> color{};  // red, green, blue, alpha

  bool operator==(const raster_vertex&) const = default;
};

struct raster_primitive {
  std::vector<raster_vertex> vertices;  // the oldest first
  u32 constant_color = 0;

  bool operator==(const raster_primitive&) const = default;
};

// The lists grow only on a device that records. A test empties what it has seen.
struct trace {
  std::vector<bus_access> accesses;
  std::vector<packet> packets;
  std::vector<u8> stream_bytes;
  std::vector<u8> cg_bytes;
  std::vector<engine_vertex> vertices;
  std::vector<engine_primitive> primitives;
  std::vector<raster_primitive> raster_primitives;
  u64 status_reads = 0;  // of fifo_status and drain_status
};

}  // namespace hxr::standin
