// Vertex arrays: describing them, and drawing from them.
#include <algorithm>

#include "standin/call_log.h"
#include "standin/faults.h"
#include "standin/host/display_list.h"
#include "standin/host/drawing.h"
#include "standin/host/gl.h"
#include "standin/host/immediate.h"
#include "standin/imaging/formats.h"
#include "vertex/array_reader.h"

namespace hxr {

using namespace standin;

namespace {

constexpr u64 texcoord_array = 0x10;

// The components that an interleaved format has of each array, in the order in which a record holds them.
struct interleaving {
  u32 format;
  // A count of 0 means that the format lacks the array. Replacement codes are unsigned integers;
  // texture coordinates, normals and vertices are floats.
  s32 replacement_code, texcoord, color, normal, vertex;
  u32 color_type = GL_FLOAT;
};

constexpr interleaving interleavings[] = {
    {GL_V2F, 0, 0, 0, 0, 2},
    {GL_V3F, 0, 0, 0, 0, 3},
    {GL_C4UB_V2F, 0, 0, 4, 0, 2, GL_UNSIGNED_BYTE},
    {GL_C4UB_V3F, 0, 0, 4, 0, 3, GL_UNSIGNED_BYTE},
    {GL_C3F_V3F, 0, 0, 3, 0, 3},
    {GL_N3F_V3F, 0, 0, 0, 3, 3},
    {GL_C4F_N3F_V3F, 0, 0, 4, 3, 3},
    {GL_T2F_V3F, 0, 2, 0, 0, 3},
    {GL_T4F_V4F, 0, 4, 0, 0, 4},
    {GL_T2F_C4UB_V3F, 0, 2, 4, 0, 3, GL_UNSIGNED_BYTE},
    {GL_T2F_C3F_V3F, 0, 2, 3, 0, 3},
    {GL_T2F_N3F_V3F, 0, 2, 0, 3, 3},
    {GL_T2F_C4F_N3F_V3F, 0, 2, 4, 3, 3},
    {GL_T4F_C4F_N3F_V4F, 0, 4, 4, 3, 4},
    {GL_R1UI_V3F_ZEQ, 1, 0, 0, 0, 3},
    {GL_R1UI_C3F_V3F_ZEQ, 1, 0, 3, 0, 3},
    {GL_R1UI_N3F_V3F_ZEQ, 1, 0, 0, 3, 3},
    {GL_R1UI_C4F_N3F_V3F_ZEQ, 1, 0, 4, 3, 3},
};

// OpenGL's stride of 0 means tightly packed and is resolved here, so that the stored stride is a
// real byte distance: three GL_FLOAT components give 12.
array_desc describe(s32 size, u32 type, s32 stride, const void* data) {
  return {data, size, type, static_cast<u32>(stride != 0 ? stride : size * bytes_of(type))};
}

template <class Change>
void change_arrays(Change change) {
  host_context* gl = context_outside_primitive();
  if (gl == nullptr) return;
  vertex_array_state& arrays = gl->arrays;
  // The interleaved mark is cleared before the change runs, so glInterleavedArrays can set it
  // again inside its own change, while the other calls leave it off.
  arrays.interleaved = 0;
  arrays.interleaved_format = 0;
  change(arrays);
  // These strides are held twice and are copied after the change, so that they agree with the
  // descriptions. Edge flags and replacement codes have no array_desc in the state; the change
  // itself writes their strides.
  arrays.element_strides.vertex = arrays.vertex_desc.stride;
  arrays.element_strides.normal = arrays.normal_desc.stride;
  arrays.element_strides.color = arrays.color_desc.stride;
  arrays.element_strides.index = arrays.index_desc.stride;
  gl->changed(&gl_context::dirty_xform, dirty_xform::arrays);
}

u64 array_named(u32 name) {
  switch (name) {
    case GL_VERTEX_ARRAY:
      return array_bit::vertex;
    case GL_NORMAL_ARRAY:
      return array_bit::normal;
    case GL_COLOR_ARRAY:
      return array_bit::color;
    case GL_INDEX_ARRAY:
      return array_bit::index;
    case GL_TEXTURE_COORD_ARRAY:
      return texcoord_array;
    case GL_EDGE_FLAG_ARRAY:
      return array_bit::edge_flag;
    case GL_REPLACEMENT_CODE_ARRAY_ZEQ:
      return array_bit::replacement_code;
    default:
      fault("an array that the host stand-in does not know");
      // Zero leaves enabled_arrays as it was, whether the caller sets or clears bits.
      return 0;
  }
}

u32 attributes_in(u64 arrays) {
  // Texture coordinates and replacement codes are not translated, so their arrays add nothing to
  // the mask.
  const auto bit = [&](u64 array, u32 attribute) { return (arrays & array) != 0 ? attribute : 0; };
  return bit(array_bit::color, attr_bit::color) | bit(array_bit::normal, attr_bit::normal) |
         bit(array_bit::index, attr_bit::index) | bit(array_bit::edge_flag, attr_bit::edge_flag);
}

// Calls `use` with each attribute of an element, and last with its position.
template <class Use>
void read_element(const vertex_array_state& state, s64 i, Use use) {
  // Widens to four components but keeps the number given, so that a two- or three-component
  // position can still be told from a four-component one.
  const auto plain = [&](attribute kind) {
    return [&use, kind](auto given) {
      use(attribute_value{kind, as_floats<4>(given), static_cast<u32>(given.size())});
    };
  };
  // Colours and normals of integer types are fractions of their range, as in OpenGL: an unsigned
  // byte of 255 becomes 1.
  const auto scaled = [&](attribute kind) {
    return [&use, kind](auto given) { use(attribute_value{kind, as_normalized<4>(given)}); };
  };
  const array_set arrays = arrays_of(state);
  arrays.replacement_code.read(i, plain(attribute::replacement_code));
  arrays.edge_flag.read(i, plain(attribute::edge_flag));
  arrays.texcoord.read(i, plain(attribute::texcoord));
  arrays.color.read(i, scaled(attribute::color));
  arrays.index.read(i, plain(attribute::index));
  arrays.normal.read(i, scaled(attribute::normal));
  const host_array<2, 4, f32, f64, s16, s32> position{(state.enabled_arrays & array_bit::vertex) != 0,
                                                      arrays.position.pointer, arrays.position.stride,
                                                      arrays.position.size, arrays.position.type};
  // Position must come last, because it completes the vertex: an attribute read after it would
  // land on the next one.
  position.read(i, plain(attribute::position));
}

// What one draw call names: the element numbers of each of its primitives.
using element_lists = std::vector<std::vector<s64>>;

template <class Numbers>
std::vector<s64> first_numbers(const Numbers& numbers, s32 count) {
  std::vector<s64> all;
  for (s32 n = 0; n < count; ++n) all.push_back(numbers[n]);
  return all;
}

void compile_elements(host_context& gl, u32 mode, const element_lists& lists) {
  // A display list must keep the values that the arrays hold now, as OpenGL reads client memory at
  // compile time. So the elements are read here and given to the compiler one attribute at a time.
  list_compiler& compiler = *gl.vertices.compiling;
  for (const std::vector<s64>& elements : lists) {
    compiler.begin(mode);
    for (const s64 i : elements)
      read_element(gl.arrays, i, [&](const attribute_value& given) { compiler.give(given); });
    compiler.end();
  }
}

void draw_elements_below_engine(host_context& gl, u32 mode, const element_lists& lists, render_level level) {
  for (const std::vector<s64>& elements : lists) {
    collected_primitive primitive{.mode = mode, .vertices = {}};
    // Attributes without an enabled array keep the context's current values in each vertex.
    collected_vertex vertex = current_attributes(gl);
    for (const s64 i : elements)
      read_element(gl.arrays, i, [&](const attribute_value& given) {
        // append takes a copy, so the same vertex is filled again for the next element.
        if (given.kind == attribute::position) return append(primitive, vertex, given);
        set_in(vertex, given);
        // Records what the arrays supplied, as opposed to values taken over from the context.
        vertex.given |= bit_of(given.kind);
      });
    draw_below_engine(gl, primitive, level);
  }
}

// `process` calls the pipeline's slot; `list` is asked only when the host must read the arrays itself.
template <class Process, class List>
void draw(u32 mode, Process process, List list) {
  host_context* gl = context_outside_primitive();
  if (mode == GL_TRIANGLE_LIST_ZEQ) mode = triangle_list_mode;
  if (gl == nullptr || !can_draw(*gl, mode) || (gl->arrays.enabled_arrays & array_bit::vertex) == 0) return;
  if (gl->vertices.compiling) return compile_elements(*gl, mode, list());

  // The level decides who reads the arrays: at engine level the pipeline's slot does, otherwise
  // list() is expanded and the host collects the vertices. end_primitive gets the same level and
  // kind as this call.
  const render_level level = begin_primitive(*gl, mode, call_kind::arrays);
  if (level == render_level::engine) {
    send_stale_attributes(*gl, attributes_in(gl->arrays.enabled_arrays));
    process(*gl, mode);
  } else {
    draw_elements_below_engine(*gl, mode, list(), level);
  }
  end_primitive(*gl, level, call_kind::arrays);
}

}  // namespace

const u64 tkaVATexCoordBits = 0xff * texcoord_array;  // one for each unit

void glEnableClientState(u32 array) {
  change_arrays([&](vertex_array_state& arrays) { arrays.enabled_arrays |= array_named(array); });
}

void glDisableClientState(u32 array) {
  change_arrays([&](vertex_array_state& arrays) { arrays.enabled_arrays &= ~array_named(array); });
}

void glVertexPointer(s32 size, u32 type, s32 stride, const void* data) {
  change_arrays([&](vertex_array_state& arrays) { arrays.vertex_desc = describe(size, type, stride, data); });
}

void glNormalPointer(u32 type, s32 stride, const void* data) {
  change_arrays([&](vertex_array_state& arrays) { arrays.normal_desc = describe(3, type, stride, data); });
}

void glColorPointer(s32 size, u32 type, s32 stride, const void* data) {
  change_arrays([&](vertex_array_state& arrays) { arrays.color_desc = describe(size, type, stride, data); });
}

void glTexCoordPointer(s32 size, u32 type, s32 stride, const void* data) {
  change_arrays([&](vertex_array_state& arrays) { arrays.texcoord_desc = describe(size, type, stride, data); });
}

void glIndexPointer(u32 type, s32 stride, const void* data) {
  change_arrays([&](vertex_array_state& arrays) {
    arrays.index_desc = describe(1, type, stride, data);
    // The size field of the index array holds the GL type, overwriting the 1 that describe needed
    // for the stride.
    arrays.index_desc.size = static_cast<s32>(type);
  });
}

void glEdgeFlagPointer(s32 stride, const void* data) {
  change_arrays([&](vertex_array_state& arrays) {
    arrays.edge_flag_pointer = data;
    // describe is called just for its rule on a stride of 0, since edge flags have no array_desc:
    // with stride 0, unsigned bytes lie 1 byte apart.
    arrays.element_strides.edge_flag = describe(1, GL_UNSIGNED_BYTE, stride, data).stride;
  });
}

void glReplacementCodePointerZEQ(u32 type, s32 stride, const void* data) {
  change_arrays([&](vertex_array_state& arrays) {
    arrays.rc_pointer = data;
    arrays.rc_type = type;
    arrays.element_strides.replacement_code = describe(1, type, stride, data).stride;
  });
}

void glInterleavedArrays(u32 format, s32 stride, const void* data) {
  const auto* const layout = std::ranges::find(interleavings, format, &interleaving::format);
  // The format is looked up before anything changes, so an unknown one leaves the arrays as they
  // were.
  if (layout == std::end(interleavings)) return fault("an interleaved format that the host stand-in does not know");
  // A replacement code is counted as a float, since both take 4 bytes. GL_T2F_C4UB_V3F gives 5 * 4
  // + 4 * 1 = 24.
  if (stride == 0)
    stride = (layout->replacement_code + layout->texcoord + layout->normal + layout->vertex) * bytes_of(GL_FLOAT) +
             layout->color * bytes_of(layout->color_type);

  change_arrays([&](vertex_array_state& arrays) {
    const u8* at = static_cast<const u8*>(data);
    // Describes one array at the running offset and moves past it, so the calls below must follow
    // the record's order. For GL_T2F_C4UB_V3F the offsets are 0, 8 and 12.
    const auto take = [&](array_desc& desc, u64 bit, s32 size, u32 type) {
      if (size == 0) return;
      desc = describe(size, type, stride, at);
      arrays.enabled_arrays |= bit;
      at += size * bytes_of(type);
    };
    // Arrays that the format lacks end up disabled.
    arrays.enabled_arrays = 0;
    // Starts from the present values, so that writing them back changes nothing when the format
    // has no codes.
    array_desc codes{arrays.rc_pointer, 1, arrays.rc_type, arrays.element_strides.replacement_code};
    take(codes, array_bit::replacement_code, layout->replacement_code, GL_UNSIGNED_INT);
    take(arrays.texcoord_desc, texcoord_array, layout->texcoord, GL_FLOAT);
    take(arrays.color_desc, array_bit::color, layout->color, layout->color_type);
    take(arrays.normal_desc, array_bit::normal, layout->normal, GL_FLOAT);
    take(arrays.vertex_desc, array_bit::vertex, layout->vertex, GL_FLOAT);
    arrays.rc_pointer = codes.pointer;
    arrays.rc_type = codes.type;
    arrays.element_strides.replacement_code = codes.stride;
    arrays.interleaved = 1;
    arrays.interleaved_format = format;
  });
}

// The element numbers are built in the second function, which `draw` calls just when the host
// itself reads the arrays. With first 4 and count 3 they are 4, 5, 6.
void glDrawArrays(u32 mode, s32 first, s32 count) {
  draw(
      mode, [&](host_context& gl, u32) { gl.dp_procs.process_draw_arrays(&gl, &gl.arrays, first, count); },
      [&] { return element_lists{first_numbers(element_range{first}, count)}; });
}

void glDrawElements(u32 mode, s32 count, u32 type, const void* indices) {
  draw(
      mode, [&](host_context& gl, u32 begun) { gl.dp_procs.process_draw_elements(&gl, begun, count, type, indices); },
      [&] {
        return with_indices(type, indices, [&](auto numbers) { return element_lists{first_numbers(numbers, count)}; });
      });
}

void tkaArrayElement(gl_context* gl, s32 index) {
  log_call(__func__, index);
  // Reads through gl->vertex_arrays and submits each attribute as it comes, ending with the
  // position.
  read_element(*gl->vertex_arrays, index, [gl](const attribute_value& given) { submit(host_context::of(gl), given); });
}

}  // namespace hxr
