/*
 * Tells the device which vertex field each 32-bit word of a record goes to, so that buffers and
 * arrays can be sent without being parsed on the host. A lane list turns element codes into lane
 * bytes; the setup functions check that the data suits them, load the bytes into the fco registers
 * and note the record's size and the fields it lacks, which `fill_unfed_fields` then supplies.
 * They return false when the data cannot be streamed, and the caller needs another way to draw.
 * Buffers and arrays share the registers, so loading a buffer's format marks the arrays as
 * changed.
 */
#include <algorithm>

#include "primitive/fco.h"
#include "vertex/port.h"

namespace hxr {
namespace {

// Kinds of element that the port has no lane for.
constexpr u64 private_to_host = element_bits(46, 48, 49, 50, 51, 52, 53);
// The lane list passes over these codes without adding a lane. A record that held them would be
// counted too short, and the device would read the following vertices from the wrong offsets.
constexpr u64 unstreamable = element_bits(ELEM_COLOR4UB, ELEM_INDEXF, ELEM_EDGE_FLAG) | private_to_host |
                             element_mask::texcoord | element_mask::evaluator1 | element_mask::evaluator2;

// The lanes of a record, from its element codes: the non-zero bytes of `format`, most significant first.
class lane_list {
 public:
  lane_list(u64 format, bool rgba, bool header_first) : rgba_(rgba), header_first_(header_first) {
    // Zero bytes match no case and add nothing, so it does not matter where in the word a short
    // format has its codes.
    for (const u8 code : std::bit_cast<std::array<u8, sizeof format>>(big_endian(format))) add_element(code);
  }

  u32 count() const { return count_; }
  // The count goes on past the last lane that can be stored, which is how a record that is too
  // long shows up here.
  bool fits() const { return count_ > 0 && count_ <= fco::lanes; }
  const std::array<u32, fco::words>& words() const { return words_; }

  flags<fco_fill> unfed() const { return unfed_; }

 private:
  void add_element(u8 code) {
    switch (code) {
      case ELEM_COLOR3F:
        unfed_ |= fco_fill::alpha;
        return add_color(3);
      case ELEM_COLOR4F:
        return add_color(4);
      case ELEM_VERTEX2F:
        unfed_ |= fco_fill::z;
        return add_position(2);
      case ELEM_VERTEX3F:
        return add_position(3);
      case ELEM_NORMAL3F:
        return add_run(vertex_field::nx, 3);
      case ELEM_REPLACEMENT_CODE:
        return add_run(vertex_field::header, 1);
      default:
        return;
    }
  }

  void add_color(u32 components) {
    if (rgba_) return add_run(vertex_field::red, components);
    // In index mode all the components go to the one index field. They still need a lane each, or
    // the fields after them would be fed from the wrong words.
    for (u32 i = 0; i < components; ++i) add_run(vertex_field::index, 1);
  }

  void add_position(u32 components) {
    if (header_first_) add_run(vertex_field::header, 1);
    add_run(vertex_field::x, components - 1);
    // The last coordinate carries the emit bit, which completes the vertex, so a format must name
    // its position after the other elements.
    add_lane((static_cast<u32>(vertex_field::x) + components - 1) | fco::emit);
  }

  void add_run(vertex_field first, u32 fields) {
    for (u32 i = 0; i < fields; ++i) add_lane(static_cast<u32>(first) + i);
  }

  void add_lane(u32 id) {
    // Four lanes share a word, the first in the top byte. Lane 5 goes to word 1, shifted by 24 - 8
    // * 1 = 16. An id must fit in eight bits together with its flags.
    if (count_ < fco::lanes) words_[count_ / 4] |= id << (24 - 8 * (count_ % 4));
    ++count_;
  }

  bool rgba_;
  bool header_first_;
  u32 count_ = 0;
  std::array<u32, fco::words> words_{};
  flags<fco_fill> unfed_;
};

void load_fco(gl_context* gl, std::span<const u32> words) {
  fifo_of(gl).reserve(static_cast<s32>(words.size())).store_each(reg::fco, words);
}

struct interleaved_layout {
  u32 name;
  u64 format;
  u64 arrays;  // array_bit; the vertex array goes without saying
};

// clang-format off
constexpr interleaved_layout interleaved_layouts[] = {
    {GL_V2F, packed_format(ELEM_VERTEX2F), 0},
    {GL_V3F, packed_format(ELEM_VERTEX3F), 0},
    {GL_C3F_V3F, packed_format(ELEM_COLOR3F, ELEM_VERTEX3F), array_bit::color},
    {GL_N3F_V3F, packed_format(ELEM_NORMAL3F, ELEM_VERTEX3F), array_bit::normal},
    {GL_C4F_N3F_V3F, packed_format(ELEM_COLOR4F, ELEM_NORMAL3F, ELEM_VERTEX3F), array_bit::color | array_bit::normal},
    {GL_R1UI_V3F_ZEQ, packed_format(ELEM_REPLACEMENT_CODE, ELEM_VERTEX3F), array_bit::replacement_code},
    {GL_R1UI_C3F_V3F_ZEQ, packed_format(ELEM_REPLACEMENT_CODE, ELEM_COLOR3F, ELEM_VERTEX3F),
     array_bit::replacement_code | array_bit::color},
    {GL_R1UI_N3F_V3F_ZEQ, packed_format(ELEM_REPLACEMENT_CODE, ELEM_NORMAL3F, ELEM_VERTEX3F),
     array_bit::replacement_code | array_bit::normal},
    {GL_R1UI_C4F_N3F_V3F_ZEQ, packed_format(ELEM_REPLACEMENT_CODE, ELEM_COLOR4F, ELEM_NORMAL3F, ELEM_VERTEX3F),
     array_bit::replacement_code | array_bit::color | array_bit::normal},
};
// clang-format on

bool has_element(u64 format, element_code code) {
  // Only presence counts here, so the bytes need no swapping into order.
  const auto codes = std::bit_cast<std::array<u8, sizeof format>>(format);
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The application may have enabled or disabled an array since it named the format.
bool enables_exactly(const vertex_array_state& arrays, const interleaved_layout& layout) {
  // No layout in the table has the index array, so an enabled one rules them all out. Arrays
  // outside these four, such as texture coordinates, are not looked at.
  constexpr u64 sent = array_bit::normal | array_bit::color | array_bit::index | array_bit::replacement_code;
  return (arrays.enabled_arrays & sent) == layout.arrays;
}

bool has_stride(const vertex_array_state& arrays, const interleaved_layout& layout, u32 record) {
  const auto& strides = arrays.element_strides;
  // An array that the layout does not use may have any stride. For GL_N3F_V3F the normal and
  // vertex strides must both be 24, the size of six floats.
  const auto fits = [&](u64 array, u32 stride) { return (layout.arrays & array) == 0 || stride == record; };
  return strides.vertex == record && fits(array_bit::normal, strides.normal) && fits(array_bit::color, strides.color) &&
         fits(array_bit::replacement_code, strides.replacement_code);
}

// The tests follow the order of elements in a record, so the first match is where the record
// starts. The result is the address of the pointer, not its value, and it belongs to the vertex
// array state that is current during setup.
const void* const* leading_pointer(const vertex_array_state& arrays, const interleaved_layout& layout) {
  if ((layout.arrays & array_bit::replacement_code) != 0) return &arrays.rc_pointer;
  if ((layout.arrays & array_bit::color) != 0) return &arrays.color_desc.pointer;
  if ((layout.arrays & array_bit::normal) != 0) return &arrays.normal_desc.pointer;
  return &arrays.vertex_desc.pointer;
}

bool setup_interleaved(gl_context* gl, const interleaved_layout& layout, bool header_first, bool check_strides) {
  // The longest case has 11 lanes: a replacement code, four colours, a normal and a position, or
  // the same with an added header in place of the code. At four lanes to a word that takes three
  // words.
  constexpr usize words = 3;  // as many as the longest layout needs
  ctx_info& ci = context_of(gl);
  const vertex_array_state& arrays = *gl->vertex_arrays;

  // A replacement code stands where the header goes.
  const bool added_header = header_first && (layout.arrays & array_bit::replacement_code) == 0;
  const lane_list lanes(layout.format, is_rgba(gl), added_header);
  // The application's memory does not hold an added header, so it is left out of the size.
  // GL_C3F_V3F with a header has seven lanes but a record of 24 bytes.
  const u32 record = (lanes.count() - (added_header ? 1 : 0)) * u32{sizeof(f32)};
  if (!enables_exactly(arrays, layout) || (check_strides && !has_stride(arrays, layout, record))) return false;
  // Alpha read straight from the array would miss its scaling. Three-component colours can go on,
  // because their alpha is filled in from the global alpha. The refusals come before the load, so
  // they leave the registers alone.
  if (has_element(layout.format, ELEM_COLOR4F) && scales_alpha(ci)) return false;

  load_fco(gl, std::span(lanes.words()).first(words));
  ci.fco_fill_flags = lanes.unfed();
  if (!is_rgba(gl)) ci.fco_fill_flags.clear(fco_fill::alpha);
  ci.fco_array = {record, leading_pointer(arrays, layout)};
  return true;
}

bool setup_vertex_array(gl_context* gl, bool header_first) {
  constexpr u32 all_doubles = fco::double_float * 0x01010101;
  ctx_info& ci = context_of(gl);
  const array_desc& desc = gl->vertex_arrays->vertex_desc;
  const u32 stride = gl->vertex_arrays->element_strides.vertex;
  const bool doubles = desc.type == GL_DOUBLE;
  if ((desc.type != GL_FLOAT && !doubles) || (desc.size != 2 && desc.size != 3)) return false;
  // The array must be tightly packed: 12 bytes for three floats, 16 for two doubles.
  if (stride != static_cast<u32>(desc.size) * (doubles ? sizeof(f64) : sizeof(f32))) return false;

  const lane_list lanes(desc.size == 2 ? ELEM_VERTEX2F : ELEM_VERTEX3F, is_rgba(gl), false);
  const u32 word = lanes.words()[0] | (doubles ? all_doubles : 0);
  // At most three lanes are in use, so the shift loses none of them. It frees the first lane for
  // the header after the double bits have been set, which keeps the header from being marked as a
  // double.
  fifo_of(gl).write(reg::fco, header_first ? word >> 8 : word);
  ci.fco_fill_flags = lanes.unfed();
  ci.fco_array = {stride, &desc.pointer};
  return true;
}

}  // namespace

bool tka_hxr_setup_fco(gl_context* gl, u64 format, bool header_first) {
  ctx_info& ci = context_of(gl);
  if ((gl->buffer_element_mask & unstreamable) != 0) return false;
  if ((gl->buffer_element_mask & element_bits(ELEM_COLOR4F)) != 0 && scales_alpha(ci)) return false;
  const lane_list lanes(format, is_rgba(gl), header_first);
  if (!lanes.fits()) return false;

  load_fco(gl, lanes.words());
  ci.last_buffer_format = format;
  // The flags are cut straight out of the element mask, so each fco_fill bit must keep the
  // position of the element bit it stands for.
  ci.fco_fill_flags = static_cast<fco_fill>(gl->buffer_element_mask & static_cast<u32>(fco_fill::all));
  // An added header is counted here, unlike in an interleaved array's record. A replacement code,
  // a normal and a position make seven lanes, or 28 bytes.
  ci.fco_record_bytes = lanes.count() * u32{sizeof(f32)};
  ci.arrays_changed = true;  // their format is gone from the registers
  return true;
}

bool tka_hxr_setup_fco_array(gl_context* gl, bool interleaved, u32 format, bool header_first, bool check_strides) {
  // Cleared first, so that a refusal does not leave the fields of an earlier setup to be filled.
  context_of(gl).fco_fill_flags = {};
  if (!interleaved) return setup_vertex_array(gl, header_first);
  const auto* layout = std::find_if(std::begin(interleaved_layouts), std::end(interleaved_layouts),
                                    [format](const interleaved_layout& each) { return each.name == format; });
  return layout != std::end(interleaved_layouts) && setup_interleaved(gl, *layout, header_first, check_strides);
}

void fill_unfed_fields(gl_context* gl) {
  const ctx_info& ci = context_of(gl);
  if (!ci.fco_fill_flags.any()) return;
  reservation out = fifo_of(gl).reserve(2);
  if (ci.fco_fill_flags.has(fco_fill::z)) store_field(out, reg::vertex_block, vertex_field::z, 0.0F);
  // A three-component colour has an implied alpha of 1, which the global alpha scales to itself.
  if (ci.fco_fill_flags.has(fco_fill::alpha)) store_field(out, reg::vertex_block, vertex_field::alpha, ci.global_alpha);
}

}  // namespace hxr
