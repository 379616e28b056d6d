// The parsers that send a host buffer item by item, as the immediate-mode calls would.
#include <cstdio>
#include <cstdlib>

#include "primitive/buffers.h"
#include "primitive/vertex_headers.h"
#include "vertex/buffer_walk.h"
#include "vertex/headers.h"
#include "vertex/immediate.h"
#include "vertex/port.h"

namespace hxr {
namespace {

// Shows `visit` the items of the buffer, and complains of the one that ends the walk by being unknown or refused.
template <class Visit>
void parse(gl_context* gl, const char* prefix, std::span<const u8> bytes, Visit visit) {
  if (const std::optional<u32> refused = walk_buffer(gl->buffer_format, bytes, visit))
    std::fprintf(stderr, "%sdata type %d not implemented yet\n", prefix, static_cast<s32>(*refused));
}

// Any item but a position, which each parser sends in its own way.
template <element_code Code>
[[gnu::noinline]] void send_item(gl_context* gl, buffer_item<Code> item) {
  using kind = buffer_item<Code>;
  // The branches are settled at compile time, so an instance holds the code for one kind of item.
  // The last branch takes whatever the others did not name and reads two values from it.
  ctx_info& ci = context_of(gl);
  const auto values = item.values();
  if constexpr (kind::is_color)
    send_color(fifo_of(gl), values, ci.global_alpha);
  else if constexpr (kind::is_texcoord)
    ci.cur_texcoord = as_floats<4>(values);
  else if constexpr (Code == ELEM_NORMAL3F)
    send_normal(fifo_of(gl), values);
  else if constexpr (Code == ELEM_INDEXF)
    tka_hxr_output_indexf(gl, values[0]);
  else if constexpr (Code == ELEM_EDGE_FLAG)
    ci.edge_flags.current = static_cast<u8>(values[0]);
  else if constexpr (Code == ELEM_REPLACEMENT_CODE)
    send_replacement_code(fifo_of(gl), values[0], ci);
  else if constexpr (Code == ELEM_EVALCOORD1F)
    tka_hxr_output_evalcoord1f(gl, values[0]);
  else if constexpr (Code == ELEM_EVALCOORD2F)
    tka_hxr_output_evalcoord2f(gl, values[0], values[1]);
  else if constexpr (Code == ELEM_EVALPOINT1)
    tka_hxr_output_evalpoint1(gl, values[0]);
  else
    tka_hxr_output_evalpoint2(gl, values[0], values[1]);
}

// Colours, normals and positions are nearly all of a buffer, and stay within one run of reservations.
template <walk AfterPosition>
[[gnu::flatten]] void parse_plain(gl_context* gl, std::span<const u8> bytes) {
  // The drawable's kind and the global alpha are read once, before the walk, and hold for the
  // whole buffer.
  const bool rgba = is_rgba(gl);
  const f32 global_alpha = context_of(gl).global_alpha;
  fifo_run queue(fifo_of(gl));
  parse(gl, "TKA/HXR parse_buffer: ", bytes, [&]<class Item>(Item item) {
    if constexpr (Item::is_position) {
      // With walk::stop the walk ends after the first position, which sends one vertex together
      // with the attributes in front of it. With walk::next it goes on to the end of the buffer.
      send_position(queue, item.values());
      return AfterPosition;
    } else if constexpr (Item::is_color) {
      // In a colour index drawable colours are skipped, and in an RGBA drawable the test further
      // down skips indices, so a buffer may carry both.
      if (rgba) send_color(queue, item.values(), global_alpha);
    } else if constexpr (Item::code == ELEM_NORMAL3F) {
      send_normal(queue, item.values());
    } else if (Item::code != ELEM_INDEXF || !rgba) {
      // send_item takes the fifo from the context and not from this run, so it has to go through
      // step_aside and not write next to the open run.
      queue.step_aside([gl, item] { send_item(gl, item); });
    }
    return walk::next;
  });
}

// Sends nothing and changes no state, so the same bytes can be walked again afterwards to draw
// them.
usize count_positions(u64 format, std::span<const u8> bytes) {
  usize positions = 0;
  walk_buffer(format, bytes, [&]<class Item>(Item /*item*/) {
    if (Item::is_position) ++positions;
    return walk::next;
  });
  return positions;
}

void parse_hollow(gl_context* gl, u32 shape, const char* prefix, std::span<const u8> bytes) {
  ctx_info& ci = context_of(gl);
  // A polygon must know its last vertex in advance, which costs a second walk: with 5 positions, n
  // = 4 is the last. Triangles and quads work from n modulo 3 or 4 instead. They get a total of 0,
  // which n + 1 cannot equal, so `last` stays false for them.
  const usize positions = shape == GL_POLYGON ? count_positions(gl->buffer_format, bytes) : 0;
  usize n = 0;
  parse(gl, prefix, bytes, [&]<class Item>(Item item) {
    // The refusal comes before any part of the item is sent, and parse then reports the item's
    // code. Replacement codes pass for triangles and are refused for quads and polygons.
    if (Item::is_evalpoint || (Item::code == ELEM_REPLACEMENT_CODE && shape != GL_TRIANGLES)) return walk::refuse;
    if constexpr (Item::is_position) {
      // next_hollow_header also hands the current edge flag on as the previous one, so it must run
      // once for each position and after the edge flag that precedes it in the buffer.
      send_position(fifo_of(gl), item.values(), next_hollow_header(ci, shape, n, n + 1 == positions));
      ++n;
    } else if constexpr (Item::code == ELEM_EDGE_FLAG) {
      // Reduced to 0 or 1, which is enough because the header code just compares the flag with
      // zero.
      ci.edge_flags.current = item.values()[0] != 0;
    } else {
      send_item(gl, item);
    }
    return walk::next;
  });
}

}  // namespace

void tka_hxr_parse_buffer(gl_context* gl, s64 nbytes, u64 /*aux*/, const void* buffer, list_rec* /*list*/) {
  // The sign of nbytes is a switch and its magnitude the size: -48 means 48 bytes, of which the
  // walk uses those up to the first position.
  const std::span<const u8> bytes = buffer_bytes(buffer, std::abs(nbytes));
  nbytes < 0 ? parse_plain<walk::stop>(gl, bytes) : parse_plain<walk::next>(gl, bytes);
}

void tka_hxr_output_special_buffer(gl_context* gl, s64 nbytes, u64 /*aux*/, const void* buffer, list_rec* /*list*/) {
  ctx_info& ci = context_of(gl);
  const prim_mode_info& mode = ci.cur_mode();
  const bool rgba = is_rgba(gl);
  const bool lines = ci.drawing(GL_LINES);
  // The choice between the stippled and the plain writers holds for the whole buffer, so it is
  // made once here and not at each vertex.
  const auto send_vertex2 = lines ? tka_hxr_output_vertex2fv_flag_lpat : tka_hxr_output_vertex2fv_flag;
  const auto send_vertex3 = lines ? tka_hxr_output_vertex3fv_flag_lpat : tka_hxr_output_vertex3fv_flag;

  usize n = 0;
  parse(gl, "TKA/HXR output_special_buffer:", buffer_bytes(buffer, nbytes), [&]<class Item>(Item item) {
    // n grows with positions and not with items, so colours or normals between two vertices do not
    // disturb the pairing. The first vertex gets the start bits, the second the draw bits.
    if constexpr (Item::is_position) {
      (Item::code == ELEM_VERTEX2F ? send_vertex2 : send_vertex3)(gl, item.payload, paired_header(mode, n++));
    } else {
      // An evaluated coordinate makes a vertex without a position item, so its header has to be
      // sent separately in front of it.
      if (Item::is_evalcoord) tka_hxr_output_xhr(gl, paired_header(mode, n));
      if (rgba || !Item::is_color) send_item(gl, item);
    }
    return walk::next;
  });
}

void tka_hxr_output_hollow_tris_buffer(gl_context* gl, s64 nbytes, u64 /*aux*/, const void* buffer,
                                       list_rec* /*list*/) {
  parse_hollow(gl, GL_TRIANGLES, "TKA/HXR tka_hxr_output_hollow_tris_buffer:", buffer_bytes(buffer, nbytes));
}

void tka_hxr_output_hollow_quads_buffer(gl_context* gl, s64 nbytes, u64 /*aux*/, const void* buffer,
                                        list_rec* /*list*/) {
  parse_hollow(gl, GL_QUADS, "TKA/HXR tka_hxr_output_hollow_quads_buffer:", buffer_bytes(buffer, nbytes));
}

void tka_hxr_output_hollow_polys_buffer(gl_context* gl, s64 nbytes, u64 /*aux*/, const void* buffer,
                                        list_rec* /*list*/) {
  parse_hollow(gl, GL_POLYGON, "TKA/HXR tka_hxr_output_hollow_polys_buffer:", buffer_bytes(buffer, nbytes));
}

void tka_hxr_output_lloop_buffer(gl_context* gl, s64 nbytes, u64 aux, const void* buffer, list_rec* list) {
  context_of(gl).buffer_func(gl, nbytes, aux, buffer, list);
  // The negative size sends the first vertex again with its leading attributes, so a loop of A, B,
  // C goes out as A, B, C, A. An empty buffer has no vertex to repeat and is left out.
  if (nbytes > 0) tka_hxr_parse_buffer(gl, -nbytes, aux, buffer, list);
}

}  // namespace hxr
