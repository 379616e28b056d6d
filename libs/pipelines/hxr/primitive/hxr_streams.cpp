/*
 * Feeds vertex records from memory to the device's stream port. Records that already match the
 * port are copied as they lie, and otherwise headers are put in front of the vertices or two
 * arrays are interleaved. Long line lists and paired arrays go in bursts of fixed size, and a
 * simple loop takes the rest. Each reservation must match the number of stores made into it.
 */
#include "device/stream.h"
#include "primitive/fco.h"
#include "primitive/streams.h"

namespace hxr {
namespace {

constexpr reg port = reg::stream_port;
constexpr usize triple_bytes = 3 * sizeof(f32);

// The fixed-shape loops take this many vertices in one reservation.
constexpr s32 burst_groups = 4;
constexpr s32 burst_vertices = burst_groups * vcopy_group_vertices;

// A negative count becomes 0 before the cast, which would otherwise turn -1 into a huge size.
constexpr usize length_of(s64 count) { return count > 0 ? static_cast<usize>(count) : 0; }

// The product is taken in 64 bits: element 70000 at a stride of 40000 lies 2800000000 bytes in,
// beyond a signed 32-bit integer.
const u8* element_at(const void* array, u32 stride, s32 element) {
  return static_cast<const u8*>(array) + s64{element} * s64{stride};
}

// The array's address is read through pointer_location at each call, so it is the one in force at
// the draw.
const u8* record_at(const ctx_info& ci, s32 element) {
  return element_at(*ci.fco_array.pointer_location, ci.fco_array.stride, element);
}

void copy_records(gl_context* gl, const void* records, usize bytes) {
  // Leaves before the unfed fields are filled, so an empty draw sends nothing at all.
  if (bytes == 0) return;
  fill_unfed_fields(gl);
  stream_copy(fifo_of(gl), records, bytes);
}

// A first word of the pipeline's own, and three floats.
void store_headed_triple(reservation& out, u32 header, const u8* triple) {
  // The header shares a 64-bit store with the first float and the other two floats fill the
  // second, so a vertex of 16 bytes takes two entries.
  out.store_pair(port, header, load_native<u32>(triple));
  out.store_sized(port, load_native<u64>(triple + sizeof(f32)));
}

// The burst is taken only while more than a whole burst is left, so a rest that ends inside a segment counts too.
void stream_lines(gl_context* gl, const u8* vertex, u64 bytes) {
  constexpr u64 burst_bytes = burst_vertices * triple_bytes, segment_bytes = 2 * triple_bytes;
  fifo_run queue(fifo_of(gl));
  for (; bytes > burst_bytes; bytes -= burst_bytes, vertex += burst_bytes) {
    reservation out = queue.reserve(burst_groups * vcopy_lines_group_entries);
    vcopy_loop_lines(out, port, vertex, burst_groups);
  }
  // Takes whole segments of 24 bytes: with 60 bytes left it sends two and leaves the last 12, half
  // a segment, unsent.
  for (; bytes >= segment_bytes; bytes -= segment_bytes, vertex += segment_bytes) {
    reservation out = queue.reserve(4);
    // The zero header starts the segment at its first vertex without drawing, and the second
    // vertex draws it.
    store_headed_triple(out, 0, vertex);
    store_headed_triple(out, vertex_header::draw, vertex + triple_bytes);
  }
}

// Maps the three replacement codes to their header bits without a branch.
constexpr u32 replacement_bits(u32 code) { return (code >> 1) << ((5 - code) % 32); }

// Code 2 gives 1 << 3 = 8, code 3 gives 1 << 2 = 4, and code 1 leaves 0 to shift. These checks
// hold the formula to the header bits, and the modulo keeps the shift below 32 for any other code.
static_assert(replacement_bits(RC_RESTART) == vertex_header::replacement::restart);
static_assert(replacement_bits(RC_REPLACE_MIDDLE) == vertex_header::replacement::middle);
static_assert(replacement_bits(RC_REPLACE_OLDEST) == vertex_header::replacement::oldest);

// 16 bytes for a code and a position, and 28 with a normal in between.
constexpr usize short_list_record = sizeof(u32) + triple_bytes;
constexpr usize long_list_record = sizeof(u32) + 2 * triple_bytes;

void tka_hxr_block_copy_tlist_buffer(gl_context* gl, usize stride, usize count, const u8* record) {
  const u32 base = context_of(gl).cur_mode().hdr_base;
  // Captures `record` by reference, so each call reads the code of the record the loop has
  // reached.
  const auto header = [&] { return base | replacement_bits(load_native<u32>(record)); };
  fifo_run queue(fifo_of(gl));
  // Any stride other than 16 is walked as records of 28 bytes, so callers must pass one of the
  // two.
  if (stride == short_list_record) {
    for (; count > 0; --count, record += short_list_record) {
      reservation out = queue.reserve(2);
      store_headed_triple(out, header(), record + sizeof(u32));
    }
    return;
  }
  for (; count > 0; --count, record += long_list_record) {
    reservation out = queue.reserve(4);
    // The header goes alone and the six floats follow in pairs from offsets 4, 12 and 20, which
    // makes four entries.
    out.store(port, header());
    for (usize at = sizeof(u32); at < long_list_record; at += sizeof(u64))
      out.store_sized(port, load_native<u64>(record + at));
  }
}

}  // namespace

void tka_hxr_block_copy_buffer(gl_context* gl, s64 nbytes, u64 /*aux*/, const void* buffer, list_rec* /*list*/) {
  // A part of a record would shift every lane of the next buffer.
  const usize bytes = length_of(nbytes);
  // Cuts the size down to whole records: 100 bytes of 24-byte records send 96. The record size
  // must not be zero.
  copy_records(gl, buffer, bytes - bytes % context_of(gl).fco_record_bytes);
}

void tka_hxr_block_copy_arrays(gl_context* gl, const vertex_array_state* /*arrays*/, s32 first, s32 count,
                               list_rec* /*list*/) {
  const ctx_info& ci = context_of(gl);
  // Copies whole strides in one piece, so whatever lies between two records is sent as well.
  if (count > 0) copy_records(gl, record_at(ci, first), length_of(count) * ci.fco_array.stride);
}

void tka_hxr_block_copy_arrays2(gl_context* gl, const vertex_array_state* arrays, s32 first, s32 count,
                                list_rec* /*list*/) {
  const u8* const normals = static_cast<const u8*>(arrays->normal_desc.pointer);
  const u8* const positions = static_cast<const u8*>(arrays->vertex_desc.pointer);
  const s64 normal_stride = arrays->element_strides.normal;
  const s64 position_stride = arrays->element_strides.vertex;
  // Added in 64 bits so that a large first and count cannot overflow. With a count of 0 or less
  // neither loop runs.
  const s64 end = s64{first} + count;

  fifo_run queue(fifo_of(gl));
  s64 i = first;
  // The comparison is strict, so a rest of exactly one burst goes to the loop below.
  for (; end - i > burst_vertices; i += burst_vertices) {
    reservation out = queue.reserve(burst_groups * vcopy_2_group_entries);
    vcopy_loop_2(out, port, normals + i * normal_stride, positions + i * position_stride, burst_groups,
                 static_cast<usize>(normal_stride), static_cast<usize>(position_stride));
  }
  for (; i < end; ++i) {
    // Six entries of one float each, the normal before the position, as the position completes the
    // vertex.
    reservation out = queue.reserve(6);
    for (const u8* triple : {normals + i * normal_stride, positions + i * position_stride})
      for (usize at = 0; at < triple_bytes; at += sizeof(u32)) out.store(port, load_native<u32>(triple + at));
  }
}

void tka_hxr_output_lines_buffer(gl_context* gl, s64 nbytes, u64 /*aux*/, const void* buffer, list_rec* /*list*/) {
  stream_lines(gl, static_cast<const u8*>(buffer), length_of(nbytes));
}

void tka_hxr_output_lines_array(gl_context* gl, const vertex_array_state* /*arrays*/, s32 first, s32 count,
                                list_rec* /*list*/) {
  // The size assumes 12 bytes for each vertex whatever the stride says, so the positions must be
  // tightly packed.
  if (count > 0) stream_lines(gl, record_at(context_of(gl), first), u64{length_of(count)} * triple_bytes);
}

void tka_hxr_output_tlist_buffer(gl_context* gl, s64 nbytes, u64 /*aux*/, const void* buffer, list_rec* /*list*/) {
  constexpr u64 plain = element_bits(ELEM_REPLACEMENT_CODE, ELEM_VERTEX3F);
  const u64 mask = gl->buffer_element_mask;
  // With the normal bit masked out, exactly a replacement code and a three-float position must
  // remain. Any other layout is left unsent.
  if ((mask & ~element_mask::normal) != plain) return;
  const usize stride = mask == plain ? short_list_record : long_list_record;
  // The division drops a partial record at the end: 100 bytes of 28-byte records give 3.
  tka_hxr_block_copy_tlist_buffer(gl, stride, length_of(nbytes) / stride, static_cast<const u8*>(buffer));
}

void tka_hxr_output_tlist_array(gl_context* gl, const vertex_array_state* /*arrays*/, s32 first, s32 count,
                                list_rec* /*list*/) {
  if (count <= 0) return;
  const ctx_info& ci = context_of(gl);
  fill_unfed_fields(gl);
  // The stride chooses the record layout here, so the array must have one of the two list record
  // sizes.
  tka_hxr_block_copy_tlist_buffer(gl, ci.fco_array.stride, length_of(count), record_at(ci, first));
}

}  // namespace hxr
