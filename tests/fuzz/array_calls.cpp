// Vertex arrays of every type, stride and alignment, which end with the last element that a draw may name.
#include <list>

#include "tests/fuzz/hostile_host.h"

namespace hxr::fuzz {
namespace {

// An element holds its parts in the order of these counts: code words, floats, colour bytes,
// floats. For GL_T2F_C4UB_V3F that is 0 codes, 2 floats, 4 bytes and 3 floats, or 24 bytes.
struct interleaving {
  u32 format;
  usize codes, floats_before, color_bytes, floats;
};

// Neighbouring float parts are added together, as append_components fills them alike: 2 + 4 + 3 +
// 3 gives 12 for GL_T2F_C4F_N3F_V3F. Only colour bytes that follow floats need floats_before.
constexpr interleaving interleavings[] = {{GL_V2F, 0, 0, 0, 2},
                                          {GL_V3F, 0, 0, 0, 3},
                                          {GL_C4UB_V2F, 0, 0, 4, 2},
                                          {GL_C4UB_V3F, 0, 0, 4, 3},
                                          {GL_C3F_V3F, 0, 0, 0, 6},
                                          {GL_N3F_V3F, 0, 0, 0, 6},
                                          {GL_C4F_N3F_V3F, 0, 0, 0, 10},
                                          {GL_T2F_V3F, 0, 0, 0, 5},
                                          {GL_T4F_V4F, 0, 0, 0, 8},
                                          {GL_T2F_C4UB_V3F, 0, 2, 4, 3},
                                          {GL_T2F_C3F_V3F, 0, 0, 0, 8},
                                          {GL_T2F_N3F_V3F, 0, 0, 0, 8},
                                          {GL_T2F_C4F_N3F_V3F, 0, 0, 0, 12},
                                          {GL_R1UI_V3F_ZEQ, 1, 0, 0, 3},
                                          {GL_R1UI_C3F_V3F_ZEQ, 1, 0, 0, 6},
                                          {GL_R1UI_N3F_V3F_ZEQ, 1, 0, 0, 6},
                                          {GL_R1UI_C4F_N3F_V3F_ZEQ, 1, 0, 0, 10}};

// The place of a name is its bit in the byte that separate() reads, so another order would make
// existing inputs enable different arrays.
constexpr u32 array_names[] = {GL_NORMAL_ARRAY, GL_COLOR_ARRAY,     GL_TEXTURE_COORD_ARRAY,
                               GL_INDEX_ARRAY,  GL_EDGE_FLAG_ARRAY, GL_REPLACEMENT_CODE_ARRAY_ZEQ};

// The constructor does all the work: it fills the arrays and tells OpenGL where they are. The
// object then only owns the memory, so it must outlive the draws that read it.
class application_arrays {
 public:
  application_arrays(input& in, usize elements, bool textured) : in_(in), elements_(elements), textured_(textured) {
    in.one_in(3) ? interleave() : separate();
  }

 private:
  struct array {
    s32 stride;
    const void* first;
  };

  void append_components(std::vector<u8>& bytes, u32 type, usize count) {
    for (usize i = 0; i < count; ++i) {
      // The largest short, as a texture coordinate, makes a triangle of a million tiles.
      if (type == GL_SHORT || type == GL_UNSIGNED_SHORT)
        append(bytes, textured_ ? static_cast<s16>(in_.between(-2, 2)) : in_.component<s16>());
      // Signed and unsigned types share their bits here: a wild 255 is -1 to a GL_BYTE array.
      if (type == GL_BYTE || type == GL_UNSIGNED_BYTE) append(bytes, in_.component<u8>());
      if (type == GL_INT || type == GL_UNSIGNED_INT) append(bytes, in_.component<s32>());
      if (type == GL_FLOAT) append(bytes, in_.component<f32>());
      if (type == GL_DOUBLE) append(bytes, in_.component<f64>());
    }
  }

  template <class Append>
  array make(Append append_element) {
    // One time in four, 0 to 8 bytes lie between elements, so that later elements can fall on odd
    // addresses even when the first does not.
    const usize gap = in_.one_in(4) ? in_.below(9) : 0;
    std::vector<u8> bytes;
    for (usize i = 0; i < elements_; ++i) {
      // The gap goes before an element, not after it, so that the bytes end with the last element
      // and a read beyond it leaves the allocation.
      bytes.resize(bytes.size() + (i == 0 ? 0 : gap));
      append_element(bytes);
    }
    // n elements of e bytes take n * e + (n - 1) * gap bytes, so one more gap makes the division
    // exact. Three of 12 bytes with a gap of 5 take 46, and (46 + 5) / 3 = 17. There must be at
    // least one element.
    const usize stride = (bytes.size() + gap) / elements_;
    // A list leaves its earlier blocks in place as it grows, so the pointers that OpenGL already
    // has stay good.
    return {static_cast<s32>(stride), blocks_.emplace_back(bytes, in_.below(8)).data()};
  }

  void point(void (*describe)(s32 size, u32 type, s32 stride, const void*), s32 size, u32 type) {
    const array made = make([&](std::vector<u8>& bytes) { append_components(bytes, type, static_cast<usize>(size)); });
    describe(size, type, made.stride, made.first);
  }

  // Drops the size, so that a function that takes none fits the pointer that point() expects. The
  // target is a template argument because a plain function pointer cannot carry it as state.
  template <auto Describe>
  static void without_size(s32, u32 type, s32 stride, const void* first) {
    Describe(type, stride, first);
  }

  u32 type_among(std::initializer_list<u32> others) { return in_.flag() ? GL_FLOAT : in_.one_of(others); }

  void point_at(u32 name) {
    // The size is drawn as an argument of the call and the type in here, so the size comes first
    // in the input's bytes.
    const auto sized = [this](auto describe, s32 size, std::initializer_list<u32> types) {
      point(describe, size, type_among(types));
    };
    switch (name) {
      case GL_VERTEX_ARRAY:
        return sized(glVertexPointer, in_.one_of({3, 3, 3, 3, 3, 2, 2, 4}), {GL_DOUBLE, GL_SHORT, GL_INT});
      case GL_NORMAL_ARRAY:
        return sized(without_size<glNormalPointer>, 3, {GL_DOUBLE, GL_BYTE, GL_SHORT, GL_INT});
      case GL_COLOR_ARRAY:
        return sized(glColorPointer, in_.between(3, 4),
                     {GL_DOUBLE, GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT, GL_INT, GL_UNSIGNED_INT});
      case GL_TEXTURE_COORD_ARRAY:
        return sized(glTexCoordPointer, in_.between(1, 4), {GL_DOUBLE, GL_SHORT, GL_INT});
      case GL_INDEX_ARRAY:
        return sized(without_size<glIndexPointer>, 1, {GL_DOUBLE, GL_UNSIGNED_BYTE, GL_SHORT, GL_INT});
      case GL_EDGE_FLAG_ARRAY:
        return point([](s32, u32, s32 stride, const void* first) { glEdgeFlagPointer(stride, first); }, 1,
                     GL_UNSIGNED_BYTE);
      // Codes have no float form, so this goes round sized(), which would choose GL_FLOAT half the
      // time.
      default:
        return point(without_size<glReplacementCodePointerZEQ>, 1,
                     in_.one_of({GL_UNSIGNED_BYTE, GL_UNSIGNED_SHORT, GL_UNSIGNED_INT}));
    }
  }

  void separate() {
    // Below 0x40 all six bits count: 0x2a enables colours, indices and replacement codes. From
    // 0x40 on only the low three do: 0x4a % 8 = 2 leaves colours alone.
    u32 enabled = in_.byte();
    if (enabled >= 0x40) enabled %= 8;  // as a rule only the common ones
    point_at(GL_VERTEX_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    for (const u32 name : array_names) {
      // An array that is not chosen is disabled outright. Client state outlasts this object, and
      // could otherwise still point into the freed blocks of an earlier one.
      if ((enabled & 1) != 0) point_at(name);
      ((enabled & 1) != 0 ? glEnableClientState : glDisableClientState)(name);
      enabled >>= 1;
    }
  }

  void interleave() {
    const interleaving& layout = in_.one_of(interleavings);
    const array made = make([&](std::vector<u8>& bytes) {
      append_components(bytes, GL_UNSIGNED_INT, layout.codes);
      append_components(bytes, GL_FLOAT, layout.floats_before);
      append_components(bytes, GL_UNSIGNED_BYTE, layout.color_bytes);
      append_components(bytes, GL_FLOAT, layout.floats);
    });
    glInterleavedArrays(layout.format, made.stride, made.first);
  }

  input& in_;
  usize elements_;
  bool textured_;
  std::list<block> blocks_;
};

void draw_elements(host_context& gl, u32 mode, u32 elements, input& in) {
  const u32 type = in.one_of({GL_UNSIGNED_BYTE, GL_UNSIGNED_SHORT, GL_UNSIGNED_INT});
  const usize count = in.count();
  std::vector<u8> bytes;
  for (usize i = 0; i < count; ++i) {
    // There are at most 80 elements, since draw_arrays adds 1 to a count below 80, so an index
    // fits even the narrowest type.
    const u32 index = in.below(elements);
    if (type == GL_UNSIGNED_BYTE) append(bytes, static_cast<u8>(index));
    if (type == GL_UNSIGNED_SHORT) append(bytes, static_cast<u16>(index));
    if (type == GL_UNSIGNED_INT) append(bytes, index);
  }
  // Either the true count or -1, so it never claims more indices than the bytes hold.
  const s32 stated = in.wild() ? -1 : static_cast<s32>(count);
  // The temporary block lasts until this call returns and no longer.
  gl.dp_procs.process_draw_elements(&gl, mode, stated, type, block(bytes, in.below(4)).data());
}

void draw_once(host_context& gl, u32 mode, s32 elements, input& in) {
  // This may equal the number of elements, which leaves a count of 0.
  const auto any_first = [&] { return in.flag() ? 0 : in.between(0, elements); };
  // Ends exactly at the last element: with 9 elements and a first of 4 the count is 5. A wild
  // count is negative, so it does not promise elements that are not there.
  const auto to_the_end = [&](s32 first) {
    return in.wild() ? in.one_of({-1, std::numeric_limits<s32>::min()}) : elements - first;
  };
  const u32 kind = in.below(6);
  const s32 first = any_first();
  if (kind < 2) return gl.dp_procs.process_draw_arrays(&gl, &gl.arrays, first, to_the_end(first));
  if (kind < 4) return draw_elements(gl, mode, static_cast<u32>(elements), in);
  // The count and the last argument both take bytes from the input, and as plain arguments they
  // could do so in either order.
  if (kind == 4)
    return void(in_order{gl.dp_procs.process_draw_mesh_arrays, &gl, mode, first, to_the_end(first), in.integer(0, 9)});

  const std::vector<s32> firsts = in.several(in.below(4), any_first);
  // Walks along firsts as the counts are generated, so that each count fits the first at the same
  // place. With no firsts it is never called.
  const std::vector<s32> counts =
      in.several(firsts.size(), [&, next = firsts.begin()]() mutable { return to_the_end(*next++); });
  gl.dp_procs.process_multi_draw_arrays(&gl, &gl.arrays, firsts.data(), counts.data(), static_cast<s32>(firsts.size()));
}

// The arrays still count as interleaved afterwards, which in the stand-in they would not.
void disable_array(hostile_host& host, input& in) {
  // This clears the bit without going through glDisableClientState, so the change has to be
  // reported by hand.
  host.gl().arrays.enabled_arrays &= ~in.one_of({array_bit::normal, array_bit::color, array_bit::replacement_code});
  host.gl().changed(&gl_context::dirty_xform, dirty_xform::arrays);
}

}  // namespace

// Several primitives from the same arrays, so that a parser that was chosen for one meets the next.
void draw_arrays(hostile_host& host, input& in) {
  host_context& gl = host.gl();
  u32 mode = in.below(prim_mode_count);
  // Never 0, because make() divides by it.
  const usize elements = 1 + in.count();
  // Not named again below, but it owns what the draws read and has to live until the loop ends.
  const application_arrays arrays(in, elements, gl.tex_active[0] != nullptr);
  for (s32 left = in.between(1, 4); left > 0; --left) {
    draw_primitive(host, in, mode, call_kind::arrays, [&] { draw_once(gl, mode, static_cast<s32>(elements), in); });
    if (in.flag()) mode = in.below(prim_mode_count);
    // The helper takes its choices from the same record, so what it consumes shifts the numbers
    // that later primitives get.
    if (in.flag()) in.one_of({change_rasterization, switch_capability, draw_buffers, disable_array})(host, in);
  }
}

}  // namespace hxr::fuzz
