/*
 * Draws small vertex buffers through the fixture and compares what reaches the device with words
 * worked out by hand. Buffers come in two forms: a tagged one puts a type word before an item,
 * while a packed one holds bare records and leaves the types to a format with one byte per
 * element. State lasts from one draw to the next within a test, so several tests draw once to get
 * pending work out of the way, forget what was recorded, and judge a later draw. Results are taken
 * right after the draw they belong to, before another adds to them.
 */
#include "primitive/buffers.h"

#include "tests/primitive/slots.h"
#include "vertex/buffer_walk.h"

namespace hxr::test {
namespace {

using buffers = slot_test;
using testing::ElementsAre;
using testing::IsEmpty;

// Tag 8 stands before a position of three floats, so an item made here is four words, or 16 bytes.
std::vector<u32> vertex(f32 x) { return words(8, x, 0.F, 0.F); }
std::vector<u32> edge_flag(u32 word) { return words(10, word); }

// Elements are read from the highest format byte in use downwards, and a word of the record gets
// one byte in what is loaded. 0x0906, a normal and a position, gives 08 09 0a and then 01 02 43,
// with zeros behind. A replacement code gets 00, and so does the header put before a bare position
// in GL_LINES. 0x0202020e06 fills the 16 bytes exactly, 4 + 4 + 4 + 1 + 3; a second 0e would make
// 17, and no format is loaded. The empty lists stand for that.
TEST_F(buffers, load_the_format_that_they_stream) {
  const struct {
    u32 mode;
    u64 format;
    std::vector<u32> fco;
  } cases[] = {
      {GL_TRIANGLES, 0x0906, {0x08090a01, 0x02430000, 0, 0}},
      {GL_TRIANGLES, 0x0105, {0x04050601, 0x42000000, 0, 0}},
      {GL_TRIANGLES, 0x020906, {0x04050607, 0x08090a01, 0x02430000, 0}},
      {GL_TRIANGLES, 0x0202020e06, {0x04050607, 0x04050607, 0x04050607, 0x00010243}},
      {GL_LINES, 0x06, {0x00010243, 0, 0, 0}},
      {triangle_list_mode, 0x0e0906, {0x0008090a, 0x01024300, 0, 0}},
      {GL_LINES, 0x0906, {}},
      {triangle_list_mode, 0x0e0106, {}},
      {GL_TRIANGLES, 0x0306, {}},
      {GL_TRIANGLES, 0x0806, {}},
      {GL_TRIANGLES, 0x0b06, {}},
      {GL_TRIANGLES, 0x0202020e0e06, {}},
      {GL_TRIANGLES, 0x020202020206, {}},
  };
  for (const auto& c : cases) {
    draw(c.mode, packed(c.format, {}));
    EXPECT_EQ(take_fco(), c.fco) << std::hex << c.format;
  }

  // With color index planes the three color floats go to 0b instead of 04, 05 and 06, while the
  // position keeps its codes. A format chosen for one kind of window is thus wrong for the other.
  start({.window = {.planes = window_planes::color_index}});
  draw(GL_TRIANGLES, packed(0x0105, {}));
  EXPECT_EQ(take_fco(), words(0x0b0b0b01, 0x42000000, 0, 0));
}

// The records hold three colors and two coordinates, so z and alpha are not fed by the stream and
// are stored once, ahead of it. Alpha is the global factor, 0.5. The ten floats are 40 bytes,
// which take five entries of eight bytes: the last reservation.
TEST_F(buffers, block_copy_costs_a_header_the_unfed_fields_and_the_records) {
  glEnable(GL_GLOBAL_ALPHA_ZEQ), glGlobalAlphaFactorfZEQ(0.5F);
  const host_buffer buffer = packed(0x0105, counting(10));
  draw(GL_TRIANGLE_FAN, buffer);
  // The first draw also pays for pending state and the format. Only the second shows what a
  // repeated block copy costs.
  forget_all();
  draw(GL_TRIANGLE_FAN, buffer);
  EXPECT_EQ(take_stream_words(device()), buffer.data);
  stores sent = take_stores(device());
  // The stores behind the seventh carry the records themselves, which the comparison of stream
  // words has covered already.
  sent.erase(sent.begin() + 7, sent.end());
  EXPECT_EQ(sent, (stores{reserve(2),
                          {PRIM_CODE, 0x15756},
                          {HEADER, 0xb},
                          reserve(2),
                          {0x1000403, 0.F},
                          {0x1000407, 0.5F},
                          reserve(5)}));
}

TEST_F(buffers, line_streams_burst_only_above_eight_segments) {
  // Draws the same lines twice and returns the sizes reserved by the second draw, so that the work
  // done once does not appear among them.
  const auto reservations = [&](usize floats) {
    const host_buffer lines = packed(6, counting(floats));
    draw(GL_LINES, lines);
    forget_all();
    draw(GL_LINES, lines);
    std::vector<u64> entries;
    for (const bus_event& one : take_stores(device()))
      if (one.what == bus_event::kind::reservation) entries.push_back(one.value);
    return entries;
  };
  // A segment is two vertices of a header and three coordinates: 32 bytes, or four entries. 48
  // floats are eight segments, exactly 192 bytes of input, and are reserved one by one. 54 floats
  // make nine: eight go as a burst of 8 * 4 = 32 entries, and the ninth follows alone.
  EXPECT_THAT(reservations(48), ElementsAre(3, 4, 4, 4, 4, 4, 4, 4, 4));
  EXPECT_THAT(reservations(54), ElementsAre(3, 32, 4));
  EXPECT_THAT(reservations(50), ElementsAre(3, 32)) << "above 192 bytes, though the rest is no segment";
  // Nine floats are three vertices: one segment, and a vertex without a partner that is dropped.
  // The stream words below come from this last call, and show header 0 at the start of a segment
  // and 1 at its end.
  EXPECT_THAT(reservations(9), ElementsAre(3, 4));
  EXPECT_EQ(take_stream_words(device()), words(0, 1.F, 2.F, 3.F, 1, 4.F, 5.F, 6.F));
}

// Codes 1, 2 and 3 become headers 3, 0xb and 7, written where the code stood, so the record keeps
// its length. The third record of the first draw ends after one coordinate and is left out whole,
// its header included.
TEST_F(buffers, triangle_lists_turn_their_codes_into_headers) {
  draw(triangle_list_mode, packed(0x0e06, words(1, 1.F, 2.F, 3.F, 2, 4.F, 5.F, 6.F, 3, 7.F)));
  EXPECT_EQ(take_stream_words(device()), words(3, 1.F, 2.F, 3.F, 0xb, 4.F, 5.F, 6.F));
  draw(triangle_list_mode, packed(0x0e0906, words(3, 1.F, 2.F, 3.F, 4.F, 5.F, 6.F)));
  EXPECT_EQ(take_stream_words(device()), words(7, 1.F, 2.F, 3.F, 4.F, 5.F, 6.F));
  forget_all();
  // In a tagged buffer the code is an item of its own and applies to the vertex behind it. The
  // first vertex keeps the code it was given, 2, and is not turned into a restart.
  draw(triangle_list_mode, tagged({words(16, 2), vertex(1), words(16, 3), vertex(2)}));
  EXPECT_EQ(take_headers(), words(0xb, 7));
}

// Each buffer holds four vertices, and is cut at every byte from nothing to its full size. With 96
// bytes of normals and positions a vertex takes 24, so a length of 47 draws one. Bare lines go out
// in pairs: 36 bytes are three vertices, of which two are drawn.
TEST_F(buffers, no_parser_reads_past_a_length_that_ends_inside_an_item) {
  const host_buffer normals = packed(0x0906, counting(24)), plain = packed(6, counting(12));
  const host_buffer items = tagged({vertex(1), vertex(2), vertex(3), vertex(4)});
  const host_buffer list = packed(0x0e06, words(1, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0));
  const struct {
    u32 mode, polygon_mode;
    const host_buffer& buffer;
    s32 group = 1;
  } cases[] = {{GL_POINTS, GL_FILL, normals}, {GL_POINTS, GL_FILL, items},  {GL_LINES, GL_FILL, plain, 2},
               {GL_LINES, GL_FILL, normals},  {10, GL_FILL, list},          {GL_TRIANGLES, GL_LINE, items},
               {GL_QUADS, GL_LINE, normals},  {GL_POLYGON, GL_LINE, items}, {GL_POLYGON, GL_LINE, normals}};
  for (const auto& c : cases) {
    glPolygonMode(GL_FRONT_AND_BACK, c.polygon_mode);
    for (s32 length = 0; length <= c.buffer.bytes(); ++length) {
      const auto* first = reinterpret_cast<const u8*>(c.buffer.data.data());
      // The copy has exactly the length that the parser is told, so a read past it leaves the
      // allocation and can be caught by a memory checker. Reading from the longer original would
      // hide it.
      const std::vector<u8> exact(first, first + length);
      draw(c.mode, c.buffer, exact.data(), length);
      const s32 whole = length / (c.buffer.bytes() / 4);
      ASSERT_EQ(std::ssize(take_xs()), whole - whole % c.group) << "mode " << c.mode << ", length " << length;
    }
  }
}

// The tagged buffer is 48 bytes long: a color and two positions of four words each. Given as -48,
// it yields the first vertex along with the color in front of it, and the second position is not
// reached. Packed records draw nothing when the length is negative.
TEST_F(buffers, a_negative_length_gives_the_first_vertex_or_nothing) {
  const host_buffer items = tagged({words(3, 0.F, 1.F, 0.F), vertex(1), vertex(2)});
  draw(GL_POINTS, items, items.data.data(), -48);
  EXPECT_THAT(take_xs(), ElementsAre(1));
  EXPECT_THAT(device().current_vertex().color, ElementsAre(0, 1, 0, 1));

  const host_buffer records = packed(6, counting(12));
  for (u32 mode : {GL_POINTS, GL_LINES, GL_LINE_LOOP}) draw(mode, records, records.data.data(), -48);
  EXPECT_THAT(take_xs(), IsEmpty());
}

// What stands before the unknown item is still drawn, hence the single vertex in each case; what
// stands behind it is not, because the length of an unknown item cannot be known. In packed
// buffers the type comes from the format: 0x060a is a position and then type 10, so vertex 1 is
// out before the report. The number is printed as signed, as the -1 shows.
TEST_F(buffers, an_unknown_item_is_reported_and_ends_the_buffer) {
  const struct {
    u32 mode;
    host_buffer buffer;
    std::string message;
  } cases[] = {
      {GL_POINTS, {0, 0x40, words(8, 1.F, 0, 0, 9, 8, 2.F, 0, 0)}, "TKA/HXR parse_buffer: data type 9"},
      {GL_POINTS, {0x060a, 0x140, counting(8)}, "TKA/HXR parse_buffer: data type 10"},
      {GL_LINES, {0, 0x40, words(8, 1.F, 0, 0, -1, 0)}, "TKA/HXR output_special_buffer:data type -1"},
      {GL_TRIANGLES, tagged({vertex(1), words(46, 0), vertex(2)}),
       "TKA/HXR tka_hxr_output_hollow_tris_buffer:data type 46"},
      {GL_QUADS, tagged({vertex(1), words(16, 1), vertex(2)}),
       "TKA/HXR tka_hxr_output_hollow_quads_buffer:data type 16"},
      {GL_POLYGON, packed(0x060e, counting(8)), "TKA/HXR tka_hxr_output_hollow_polys_buffer:data type 14"},
  };
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    draw(c.mode, c.buffer);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message + " not implemented yet\n");
    EXPECT_THAT(take_xs(), ElementsAre(1)) << c.message;
  }
}

// A replacement code goes on to the device among hollow triangles; only quads and polygons refuse it.
TEST_F(buffers, hollow_triangles_take_a_replacement_code_and_draw_on) {
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  testing::internal::CaptureStderr();
  draw(GL_TRIANGLES, tagged({vertex(1), words(16, 1), vertex(2), vertex(3)}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_THAT(take_xs(), ElementsAre(1, 2, 3));
}

// The buffer holds both a color and an index, and the window decides which of them counts: four
// fields are written for the color, one for the index. Settling first keeps writes of pending
// state out of the count.
TEST_F(buffers, colors_count_in_true_color_and_indexes_in_color_index) {
  const host_buffer both = tagged({words(3, 0.F, 0.F, 0.F), words(6, 255.F), words(7, 1.F, 2.F)});
  const auto vertex_fields = [&] {
    draw(GL_POINTS, both);
    return std::ranges::count_if(take_writes(device()), [](const bus_event& one) {
      // Bit 0x800 is masked out, so that a field counts under either form of its address.
      return (one.word & ~0x800U) >= 0x1000404 && (one.word & ~0x800U) <= 0x1000407;
    });
  };
  settle();
  EXPECT_EQ(vertex_fields(), 4);
  start({.window = {.planes = window_planes::color_index}});
  settle();
  EXPECT_EQ(vertex_fields(), 1);
}

// With two floats to a vertex, the lengths 24, 0 and 16 are three vertices, none and two. Each
// loop closes on its own first vertex, 1 and then 7, and the empty one leaves no trace. Three
// segments and two make the five primitives.
TEST_F(buffers, several_in_one_call_are_primitives_of_their_own) {
  const host_buffer loops = packed(5, counting(10));
  const u32 lengths[] = {24, 0, 16};
  describe(loops);
  bracket(call_kind::list_buffer, GL_LINE_LOOP,
          [&] { gl->dp_procs.process_multi_vertex_list(gl, 3, lengths, 0, loops.data.data(), nullptr); });
  EXPECT_THAT(take_xs(), ElementsAre(1, 3, 5, 1, 7, 9, 7));
  EXPECT_EQ(take_primitives(device()).size(), 5U);
}

// No such buffer need exist: the step is all that is tried.
TEST_F(buffers, several_in_one_call_are_walked_forward_however_long) {
  // Lengths are unsigned 32-bit numbers, but their sum must be kept wider: 0x30 + 0xffffffff is
  // 0x10000002f, and would wrap to 0x2f in 32 bits.
  EXPECT_EQ(next_buffer_offset(0, 0x80000010), usize{0x80000010});
  EXPECT_EQ(next_buffer_offset(0x30, 0x80000010), usize{0x80000040});
  EXPECT_EQ(next_buffer_offset(0x30, 0xffffffff), usize{0x10000002f});
}

// A buffer of 2 GiB or more among several reaches its parser with its whole length, not as a negative one that would
// ask for its first vertex alone. The parser here only records, so no such buffer need exist.
TEST_F(buffers, several_in_one_call_hand_each_parser_its_whole_length) {
  // Static because a lambda that captures nothing is needed for a plain function pointer; it is
  // cleared since it outlives a single run of the test.
  static std::vector<std::pair<s64, const void*>> parsed;
  parsed.clear();
  const host_buffer triangles = packed(6, counting(9));
  const u32 lengths[] = {0x80000010, 36};
  describe(triangles);
  bracket(call_kind::list_buffer, GL_TRIANGLES, [&] {
    // The parser is replaced inside the bracket, after its opening has run and just before the
    // call that uses it. The second address lies far outside the data, and is compared but not
    // read.
    ci->buffer_func = [](gl_context*, s64 nbytes, u64, const void* buffer, list_rec*) {
      parsed.emplace_back(nbytes, buffer);
    };
    gl->dp_procs.process_multi_vertex_list(gl, 2, lengths, 0, triangles.data.data(), nullptr);
  });
  const auto* first = reinterpret_cast<const u8*>(triangles.data.data());
  EXPECT_THAT(parsed, ElementsAre(std::pair<s64, const void*>{0x80000010, first},
                                  std::pair<s64, const void*>{36, first + 0x80000010}));
}

TEST_F(buffers, textured_ones_record_the_size_of_their_vertices) {
  ci->texturing_on = true;
  // Each bit of the mask stands for the item whose tag is two higher, and the size recorded is in
  // bytes. 0x0a42 has bits 1, 6, 9 and 11, so tags 3, 8, 11 and 13: 12 + 12 + 12 + 8 = 44.
  for (const auto& [mask, bytes] : {std::pair{0x0840, 20U}, {0x0a42, 44U}, {0x2028, 28U}, {0x1044, 40U}}) {
    gl->buffer_element_mask = mask;
    tka_hxr_buffer_changed(gl, GL_TRIANGLES, 0);
    EXPECT_EQ(ci->tex_vertex_words, bytes);
  }
}

TEST_F(buffers, hollow_primitives_hide_diagonals_and_flagged_edges_as_arrays_do) {
  // In a header, 0x20 hides the edge from the previous vertex and 0x40 the edge back to the start
  // of the triangle. A zero flag hides the edge that begins at its vertex, so it shows as 0x20 one
  // vertex later, or as 0x40 at the vertex that closes the shape. The seventh quad vertex has
  // both, 0x63: the diagonal, and the edge from the sixth, whose flag is 0.
  const struct {
    u32 mode;
    std::vector<u8> flags;
    std::vector<u32> headers;
  } cases[] = {
      {GL_TRIANGLES, {0, 1, 1, 1, 1, 0, 1}, {3, 0x23, 3, 3, 3, 0x43, 0x23}},
      {GL_QUADS, {1, 1, 1, 1, 1, 0, 1, 0, 1}, {3, 3, 0x43, 3, 3, 3, 0x63, 0x43, 0x23}},
      {GL_POLYGON, {1, 1, 1, 1, 1}, {0xb, 0xb, 0x4b, 0x4b, 0xb}},
      {GL_POLYGON, {1, 1, 0, 0}, {0xb, 0xb, 0x4b, 0x6b}},
      {GL_POLYGON, {0}, {0x4b}},
      {GL_QUAD_STRIP, {1, 1, 1, 1}, {0x27, 7, 0x27, 7}},
  };
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  const std::vector<u32> positions = counting(27);
  for (const auto& c : cases) {
    std::vector<std::vector<u32>> items;
    // A coordinate whose bits spell a vertex tag must not pass for the last vertex.
    for (u8 flag : c.flags) items.push_back(edge_flag(flag)), items.push_back(words(8, 0.F, 7, 8));
    // The flags kept from earlier vertices are cleared before each draw; otherwise a zero left by
    // the last vertex of one case could put 0x20 into the first header of the next.
    ci->edge_flags = {};
    draw(c.mode, tagged(items));
    EXPECT_EQ(take_headers(), c.headers) << "buffer, mode " << c.mode;

    only_vertex_array(3, GL_FLOAT, 0, positions.data());
    glEnableClientState(GL_EDGE_FLAG_ARRAY), glEdgeFlagPointer(0, c.flags.data());
    ci->edge_flags = {};
    draw_arrays(c.mode, 0, static_cast<s32>(c.flags.size()));
    EXPECT_EQ(take_headers(), c.headers) << "arrays, mode " << c.mode;
  }
}

TEST_F(buffers, texture_coordinates_of_every_size_are_kept_and_stepped_over) {
  // Tags 15, 14 and 13 carry four, three and two coordinates. Missing ones are filled with 0 for
  // the third and 1 for the fourth, and the vertex behind the item shows that the step had the
  // right length.
  const std::pair<std::vector<u32>, std::array<f32, 4>> cases[] = {{words(15, 1.F, 2.F, 3.F, 4.F), {1, 2, 3, 4}},
                                                                   {words(14, 5.F, 6.F, 7.F), {5, 6, 7, 1}},
                                                                   {words(13, 8.F, 9.F), {8, 9, 0, 1}}};
  for (const auto& [item, kept] : cases) {
    draw(GL_POINTS, tagged({vertex(1), item, vertex(2)}));
    EXPECT_THAT(ci->cur_texcoord, testing::ElementsAreArray(kept));
    EXPECT_THAT(take_xs(), ElementsAre(1, 2));
  }
}

// The host stand-in has no maps: it counts a fault, and gives the vertex (u, v, 0).
TEST_F(buffers, evaluator_items_become_vertices_in_their_places) {
  // Grid points are turned into coordinates by even steps. Point 2 of the first grid is 2 * 8 / 4
  // = 4; point (1, 2) of the second is 1 * 20 / 4 = 5 and 2 * 1 / 8 = 0.25.
  gl->map_grid1 = {0, 8, 4};
  gl->map_grid2 = {0, 20, 4, 0, 1, 8};
  const host_buffer items =
      tagged({vertex(1), words(44, 2.F), words(45, 3.F, 0.5F), words(46, 2), words(47, 1, 2), vertex(6)});
  draw(GL_POINTS, items);
  std::vector<std::pair<f32, f32>> places;
  for (const auto& one : take_vertices(device())) places.emplace_back(one.position[0], one.position[1]);
  EXPECT_EQ(places, (decltype(places){{1, 0}, {2, 0}, {3, 0.5F}, {4, 0}, {5, 0.25F}, {6, 0}}));

  // Where headers alternate, a coordinate is given the next vertex's and does not use it up.
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  draw(GL_QUAD_STRIP, tagged({vertex(1), words(44, 2.F), vertex(3), words(45, 4.F, 0.F), vertex(5)}));
  EXPECT_EQ(take_headers(), words(0x27, 7, 7, 0x27, 0x27));
  take_faults();
}

// The table must be right as soon as the call is opened, before the evaluator item is parsed. One
// left over from GL_LINES would not suit a strip.
TEST_F(buffers, evaluated_vertices_do_not_meet_the_table_of_an_earlier_mode) {
  settle(GL_LINES);
  describe(tagged({words(44, 0.5F)}));
  bracket(call_kind::buffer, GL_LINE_STRIP, [&] { EXPECT_EQ(gl->dp_procs.cur_ptab, &ci->general_ptab); });
}

}  // namespace
}  // namespace hxr::test
