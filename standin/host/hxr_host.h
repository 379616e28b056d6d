// The short way to a picture: one simulated device, one window and one current context, through libhxr_sim.so.
#pragma once

#include <cstdint>

extern "C" {

// Window coordinates, with the origin at the bottom left.
struct hxr_host_rect {
  int x, y, width, height;
};

struct hxr_host_counts {
  std::uint64_t engine_vertices;      // taken by the geometry engine
  std::uint64_t rasterizer_vertices;  // stored to the rasterizer's own registers
  std::uint64_t host_fragments;       // from the host's point, line and triangle rasterizer
  std::uint64_t faults;               // broken device protocol, or a request that a stand-in does not serve
};

// Opens a double-buffered true-colour window with depth and stencil. 0 on success.
int hxr_host_open(int width, int height);
// Other windows now cover all but these rectangles. Colour, depth and stencil keep their contents.
void hxr_host_set_visible(int count, const hxr_host_rect* rects);
void hxr_host_swap();
void hxr_host_counters(hxr_host_counts* out);
void hxr_host_close();
}
