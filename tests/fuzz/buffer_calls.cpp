// Host buffers, packed or tagged and perhaps cut short, drawn at once or from a display list.
#include <cstdlib>

#include "tests/fuzz/hostile_host.h"

namespace hxr::fuzz {
namespace {

// Positions come last, as they do from a sound host.
std::vector<u32> any_elements(input& in) {
  // A candidate of zero is left out of the format.
  constexpr u32 none = 0;
  const u8 present = in.byte();
  // One byte decides on all the optional elements: two bits must be set for a replacement code,
  // three for an edge flag or index, and one for each of the others. 0x60 gives texture
  // coordinates and a colour.
  const u32 candidates[] = {(present & 0x03) == 0x03 ? ELEM_REPLACEMENT_CODE : none,
                            (present & 0x1c) == 0x1c ? in.one_of({ELEM_EDGE_FLAG, ELEM_INDEXF}) : none,
                            (present & 0x20) != 0 ? ELEM_TEXCOORD2F + in.below(3) : none,
                            (present & 0x40) != 0 ? ELEM_COLOR3F + in.below(3) : none,
                            (present & 0x80) != 0 ? ELEM_NORMAL3F : none,
                            in.one_of({ELEM_VERTEX3F, ELEM_VERTEX3F, ELEM_VERTEX2F})};
  std::vector<u32> codes;
  // A wild code may repeat another, displace the position or lie one past the last known code. If
  // it comes out as zero, the element is dropped.
  for (const u32 code : candidates)
    if (const u32 taken = in.wild() ? in.below(ELEM_REPLACEMENT_CODE + 2) : code; taken != none) codes.push_back(taken);
  return codes;
}

// Codes not named here count as 3 floats, unknown ones included. The result never exceeds 4, the
// number of scales in a texture_frame.
usize floats_in(u32 code) {
  if (code == ELEM_INDEXF || code == ELEM_EVALCOORD1F) return 1;
  if (code == ELEM_VERTEX2F || code == ELEM_TEXCOORD2F || code == ELEM_EVALCOORD2F) return 2;
  return code == ELEM_COLOR4F || code == ELEM_TEXCOORD4F || code == ELEM_VERTEX4F ? 4 : 3;
}

// Where texture coordinates lie: this makes slivers, and small triangles that are very far out.
struct texture_frame {
  // Added after scaling. The defaults leave a coordinate as it was drawn.
  f32 origin = 0;
  std::array<f32, 4> scales{1, 1, 1, 1};
};

texture_frame any_frame(input& in) {
  if (in.flag()) return {};
  const f32 origin = in.one_in(4) ? static_cast<f32>(1 << in.below(28)) : 0;
  // Unequal scales make the slivers: 30.3 and 2e-3 turn coordinates from -2 to 2 into a strip
  // 121.2 long and 0.008 wide. The last line may swap the two and negate the origin.
  const auto [along, across] = in.one_of({std::pair(1 / 3.0F, 0.7F), {0.01F, 0.03F}, {1.1F, 1e-4F}, {30.3F, 2e-3F}});
  return in.flag() ? texture_frame{origin, {along, across, 1, 1}} : texture_frame{-origin, {across, along, 1, 1}};
}

// Whatever the code, this writes a multiple of four bytes, so elements stay on word boundaries
// relative to the start until a buffer is cut short.
void append_element(std::vector<u8>& bytes, u32 code, const texture_frame& texture, input& in) {
  if (code == ELEM_EDGE_FLAG || code == ELEM_REPLACEMENT_CODE) return append(bytes, in.enumerant(0, RC_REPLACE_OLDEST));
  if (code == ELEM_COLOR4UB) return append(bytes, std::array{in.byte(), in.byte(), in.byte(), in.byte()});
  if (code == ELEM_EVALPOINT1) return append(bytes, in.integer(0, 3));
  if (code == ELEM_EVALPOINT2) return append(bytes, std::array{in.integer(0, 3), in.integer(0, 3)});
  const texture_frame frame = code >= ELEM_TEXCOORD2F && code <= ELEM_TEXCOORD4F ? texture : texture_frame{};
  for (usize i = 0; i < floats_in(code); ++i) append(bytes, frame.origin + frame.scales[i] * in.coordinate());
}

vertex_buffers any_buffers(input& in) {
  vertex_buffers made{};
  made.mode = in.below(prim_mode_count);
  const bool tagged = in.one_in(3);
  std::vector<u32> codes = any_elements(in);
  if (tagged && in.one_in(4)) codes.push_back(ELEM_EVALCOORD1F + in.below(4));
  for (const u32 code : codes) {
    made.element_mask |= element_bits(code);
    // Each code takes a byte and the first ends up highest: a, b, c become a << 16 | b << 8 | c.
    // An untagged buffer has at most six codes, which fit in 64 bits. A tagged one keeps a format
    // of 0.
    if (!tagged) made.format = made.format << 8 | code;
  }

  const texture_frame texture = any_frame(in);
  std::vector<u8> bytes;
  made.lengths = in.several(in.one_in(4) ? in.below(4) : 1, [&] {
    const usize start = bytes.size();
    for (usize left = in.count(); left > 0; --left)
      for (const u32 code : codes) {
        // Only a tagged buffer may skip an element, since its tags say what comes next. In a
        // packed one the format alone fixes the places.
        if (tagged && in.one_in(8)) continue;
        if (tagged) append(bytes, in.wild() ? in.word() : tag_of(static_cast<element_code>(code)));
        append_element(bytes, code, texture, in);
      }
    // Cuts off up to 19 bytes, often in the middle of an element, but never more than this buffer
    // holds, so the ones before it stay whole.
    if (in.one_in(4)) bytes.resize(bytes.size() - std::min<usize>(in.below(20), bytes.size() - start));
    return static_cast<s32>(bytes.size() - start) * (in.wild() ? -1 : 1);
  });
  // Starts 0 or 4 bytes into the allocation, so that the data is word-aligned but not always
  // aligned for a double word.
  made.bytes = block(bytes, sizeof(u32) * in.below(2));
  return made;
}

void draw(hostile_host& host, input& in, vertex_buffers& buffers, call_kind kind) {
  host_context& gl = host.gl();
  gl.buffer_format = buffers.format;
  gl.buffer_element_mask = buffers.element_mask;
  list_rec* list = kind == call_kind::list_buffer ? &buffers : nullptr;
  const std::vector<s32>& lengths = buffers.lengths;
  // Only one buffer may ask for its first vertex alone: the lengths of several are unsigned, and cover them.
  std::vector<u32> sizes;
  // Widened before abs, because the least s32 has no positive counterpart in 32 bits.
  for (const s32 length : lengths) sizes.push_back(static_cast<u32>(std::abs(s64{length})));
  draw_primitive(host, in, buffers.mode, kind, [&] {
    // The signed length goes through as it is. No buffers at all, like several, take the other
    // call.
    if (lengths.size() == 1) return gl.dp_procs.process_vertex_list(&gl, lengths[0], 0, buffers.bytes.data(), list);
    gl.dp_procs.process_multi_vertex_list(&gl, static_cast<u32>(sizes.size()), sizes.data(), 0, buffers.bytes.data(),
                                          list);
  });
}

// Serves for the first drawing and for later ones. The depth is raised only inside the bracket,
// and while it is, can_make refuses calls that concern windows or contexts.
void replay(hostile_host& host, input& in, vertex_buffers& list) {
  host.slots().call_list_begin(&host.gl());
  ++host.list_depth;
  draw(host, in, list, call_kind::list_buffer);
  --host.list_depth;
  host.slots().call_list_end(&host.gl());
}

}  // namespace

void draw_buffers(hostile_host& host, input& in) {
  vertex_buffers buffers = any_buffers(in);
  draw(host, in, buffers, call_kind::buffer);
}

// An immediate begin can leave the host to go on with a buffer.
void draw_immediate(hostile_host& host, input& in) {
  vertex_buffers buffers = any_buffers(in);
  draw(host, in, buffers, call_kind::immediate);
}

void compile_list(hostile_host& host, input& in) {
  std::optional<vertex_buffers>& list = host.lists[in.below(3)];
  // This has to come before emplace, which destroys the old record that the pipeline is given
  // here.
  if (list) host.slots().delete_private_data(&host.gl(), &*list);
  replay(host, in, list.emplace(any_buffers(in)));
}

void draw_list(hostile_host& host, input& in) {
  for (std::optional<vertex_buffers>& list : host.lists)
    if (list && !in.one_in(4)) replay(host, in, *list);
}

}  // namespace hxr::fuzz
