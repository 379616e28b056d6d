// A host that balances its brackets and gives pointers that are good for the sizes that it states, and keeps no other
// promise. It leaves the stand-in to keep OpenGL's state, and calls the drawing slots itself.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "standin/driver/simulated_device.h"
#include "standin/host/context.h"
#include "standin/host/gl.h"
#include "tests/fuzz/input.h"
#include "tests/support/allocations.h"

namespace hxr::fuzz {

using standin::host_context;
using standin::host_window;

// Makes the calls that the bytes spell. Returns what was wrong after one of them or at the end, or nothing.
std::string run(std::span<const u8> bytes);

// Vertex buffers of one format that lie back to back.
struct vertex_buffers : list_rec {
  u32 mode = GL_POINTS;
  u64 format = 0, element_mask = 0;
  std::vector<s32> lengths;
  block bytes;
};

struct hostile_host {
  host_context& gl() { return *standin::current_context(); }
  dp_procs& slots() { return gl().dp_procs; }

  // Runs a whole bracket while the application has these floating-point exceptions trap.
  void with_traps(u32 mask, const std::function<void()>& bracket);

  std::string complaint;
  standin::window_planes planes{};  // of most windows
  std::optional<test::failing_memory> memory;
  std::optional<standin::simulated_device> hardware;
  std::optional<standin::host_device> device;
  std::array<std::optional<host_window>, 2> windows;
  std::array<std::optional<vertex_buffers>, 3> lists;
  std::array<std::optional<host_context>, 2> contexts;
  std::span<const u8> calls_to_come;
  u32 list_depth = 0;
};

using call = void(hostile_host& host, input& in);

// These need no context.
call open_window, change_window, create_context, make_current, fail_memory;
// These need a current one.
call switch_capability, change_transform, change_lighting, change_rasterization, change_fragment_state;
call change_frame_buffer_state, change_pixel_state, start_texturing, change_texture, change_texturing, move_pixels;
// And these a window under it.
call draw_buffers, draw_arrays, draw_immediate, draw_compressed, compile_list, draw_list, call_nested, call_other_slot;
call clear_or_accumulate;

// Between a begin and its end.
void call_ptab(host_context& gl, input& in);
void call_renderer(host_context& gl, u32 mode, input& in);
void call_material(host_context& gl, const ptab& table, input& in);

// Draws a primitive at whichever level the begin leaves it. `feed_engine` gives it its vertices at level 0.
void draw_primitive(hostile_host& host, input& in, u32 mode, call_kind kind, const std::function<void()>& feed_engine);

}  // namespace hxr::fuzz
