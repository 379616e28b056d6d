// What a context knows of each class of primitives and of each primitive mode.
#pragma once

#include <array>

#include "hxr/dp_procs.h"
#include "state/flags.h"
#include "state/reasons.h"

namespace hxr {

// While any is set, the host buffers the class's immediate-mode calls.
enum class class_flag : u32 {
  use_bp = 1,
  multipass = 2,
  hollow = 0x100,    // a face is not filled
  textured = 0x200,  // a one- or two-dimensional texture is enabled
  all = 0x303,
};

constexpr void set_bits(u32& word, u32 bits, bool on) { word = on ? word | bits : word & ~bits; }

struct prim_class_info {
  u32 sr_reasons = 0;  // these decide between levels 1 and 2,
  u32 dc_reasons = 0;  // once one of these has ruled out level 0
  u32 relevance_mask = ~0U;
  render_level class_level = render_level::engine;
  flags<class_flag> class_flags;
  u32 drawn_as = 0;  // render_class, as is the next
  u32 class_code = 0;
  bool smooth_on = false;
  u8 view_class = 0;
  bool dc_alpha = false;
  bool flat_color = true;
  u32 stipple_word = 0;
  u32 attr_word = 0;
  u32 ppc_mc = 0;
  u32 ppc_dc = 0;
  const u32* ppc_cur = nullptr;
  u32 dc_word2 = 0;  // for draw_op

  // Records whether `reasons` need the class to be drawn at `level`, the rasterizer's or the software's.
  void require(render_level level, u32 reasons, bool needed) {
    set_bits(dc_reasons, reasons, needed);
    if (level == render_level::software) set_bits(sr_reasons, reasons, needed);
  }

  // Where the class goes when the geometry engine cannot have it.
  render_level fallback_level() const {
    return (sr_reasons & relevance_mask) != 0 ? render_level::software : render_level::rasterizer;
  }
};

// One step of the triangle assembly of a mode.
struct prim_seq_entry {
  s32 slot;   // which of the triangle's three vertices this one becomes
  bool flag;  // the triangle that it completes keeps the order of its slots
  s32 next;   // the entry for the following vertex
  bool emit;
};

struct prim_seq_table_set {
  std::array<prim_seq_entry, 4> polygon;
  std::array<prim_seq_entry, 3> triangles;
  std::array<prim_seq_entry, 8> triangle_strip;
  std::array<prim_seq_entry, 8> triangle_fan;
  std::array<prim_seq_entry, 4> quads;
  std::array<prim_seq_entry, 8> quad_strip;
  std::array<prim_seq_entry, 1> triangle_list;
};

// A negative length asks for the first vertex only. The length is wider than the host's s32 of one buffer, since each
// of several buffers in one call may hold up to 2^32 - 1 bytes. `list` is null outside display lists.
using buffer_parser = void(gl_context* gl, s64 nbytes, u64 aux, const void* buffer, list_rec* list);
using array_parser = void(gl_context* gl, const vertex_array_state* arrays, s32 first, s32 count, list_rec* list);
using elements_parser = void(gl_context* gl, u32 mode, s32 count, u32 type, const void* indices, list_rec* list);

struct prim_mode_info {
  u32 attr_or = 0;
  u32 prim_ctl = 0;
  u32 hdr_base = 0;
  u32 shade_bits = 0;
  bool special_path = false;  // the mode draws through its hooks
  bool mode_reload = false;   // each vertex needs a header of its own
  u32 start_bits = 0;         // such headers take these two in turn
  u32 draw_bits = 0;
  entry_point<> hdr_func = nullptr;
  buffer_parser* buffer_hook = nullptr;
  array_parser* array_hook = nullptr;
  elements_parser* elements_hook = nullptr;
  const prim_seq_entry* prim_seq = nullptr;
  const ptab* ptab_ptr = nullptr;
  prim_class_info* class_ptr = nullptr;
};

}  // namespace hxr
