/*
 * Draws from client vertex arrays and checks what the driver sends to the simulated device:
 * stores, stream words or the vertices decoded from them. A test points arrays at known numbers,
 * draws through draw_arrays, draw_elements or a driver entry inside bracket(), then takes what was
 * sent. Several tests draw once beforehand and forget the result, so that the setup does not mix
 * with the stores they compare. The layout of the arrays and the mode decide whether data is
 * streamed, sent in bursts or sent element by element.
 */
#include <limits>

#include "tests/primitive/slots.h"

namespace hxr::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct arrays : slot_test {
  void draw_mesh(s32 first, s32 count, s32 width) {
    bracket(call_kind::arrays, GL_TRIANGLE_STRIP,
            [&] { gl->dp_procs.process_draw_mesh_arrays(gl, GL_TRIANGLE_STRIP, first, count, width); });
  }

  // Element i has x = i.
  void number_the_vertices() {
    for (usize i = 0; i < 64; ++i) data[3 * i] = word_of(static_cast<f32>(i));
    only_vertex_array(3, GL_FLOAT, 0, data.data());
  }

  // Word i holds i + 1 as a float, so an expected number less one tells which word was read.
  std::vector<u32> data = counting(256);
};

TEST_F(arrays, interleaved_formats_stream_only_as_they_were_named) {
  const struct {
    u32 mode, format;
    s32 stride;
    std::vector<u32> fco;
  } cases[] = {
      {GL_TRIANGLES, GL_V2F, 0, {0x01420000, 0, 0}},
      {GL_TRIANGLES, GL_V3F, 0, {0x01024300, 0, 0}},
      {GL_LINES, GL_V3F, 0, {0x00010243, 0, 0}},
      {GL_TRIANGLES, GL_C3F_V3F, 0, {0x04050601, 0x02430000, 0}},
      {GL_TRIANGLES, GL_N3F_V3F, 0, {0x08090a01, 0x02430000, 0}},
      {GL_TRIANGLES, GL_C4F_N3F_V3F, 0, {0x04050607, 0x08090a01, 0x02430000}},
      {10, GL_R1UI_V3F_ZEQ, 0, {0x00010243, 0, 0}},
      {10, GL_R1UI_C3F_V3F_ZEQ, 0, {0x00040506, 0x01024300, 0}},
      {10, GL_R1UI_N3F_V3F_ZEQ, 0, {0x0008090a, 0x01024300, 0}},
      {GL_POINTS, GL_R1UI_C4F_N3F_V3F_ZEQ, 0, {0x00040506, 0x0708090a, 0x01024300}},
      {10, GL_R1UI_C4F_N3F_V3F_ZEQ, 0, {}},
      {10, GL_V3F, 0, {}},
      {GL_LINES, GL_N3F_V3F, 0, {}},
      {GL_TRIANGLES, GL_V3F, 16, {}},
      {GL_TRIANGLES, GL_N3F_V3F, 32, {}},
      {GL_TRIANGLES, GL_C4UB_V3F, 0, {}},
  };
  for (const auto& c : cases) {
    glInterleavedArrays(c.format, c.stride, data.data());
    // A count of zero still chooses the parser and sends its format words, but no vertices. An
    // empty fco means that no format words went out, because the stride is not the packed one or
    // the mode and format have no such stream.
    draw_arrays(c.mode, 0, 0);
    EXPECT_EQ(take_fco(), c.fco) << std::hex << c.format;
  }

  // With its normals switched off, this is no longer what the line stream takes for a lone vertex array.
  glInterleavedArrays(GL_N3F_V3F, 0, data.data());
  gl->arrays.enabled_arrays = array_bit::vertex;
  draw_arrays(GL_LINES, 0, 2);
  // An element is six words, three of normal and three of position, so the x of elements 0 and 1
  // are words 3 and 9, which hold 4 and 10.
  EXPECT_THAT(take_xs(), ElementsAre(4, 10));
}

// Three colour components leave the alpha to be filled in, but a colour index has no alpha to fill.
TEST_F(arrays, three_color_components_get_an_alpha_only_in_true_color) {
  const struct {
    window_planes planes;
    std::vector<u32> fco, alpha;
  } cases[] = {
      {window_planes::true_color, {0x04050601, 0x02430000, 0}, words(1.F)},
      {window_planes::color_index, {0x0b0b0b01, 0x02430000, 0}, {}},
  };
  for (const auto& c : cases) {
    start({.board = {.draw = false}, .window = {.planes = c.planes}});
    glInterleavedArrays(GL_C3F_V3F, 0, data.data());
    draw_arrays(GL_POINTS, 0, 0);
    EXPECT_EQ(take_fco(), c.fco) << "planes " << static_cast<int>(c.planes);
    draw_arrays(GL_POINTS, 0, 2);
    EXPECT_EQ(values_at(take_writes(device()), 0x1000407), c.alpha) << "planes " << static_cast<int>(c.planes);
    EXPECT_EQ(take_stream_words(device()), std::vector<u32>(data.begin(), data.begin() + 12));
  }
}

TEST_F(arrays, a_lone_vertex_array_streams_floats_and_doubles_and_may_move) {
  const f64 doubles[] = {1, 2, 3, 4, 5, 6};
  only_vertex_array(3, GL_DOUBLE, 0, doubles);
  draw_arrays(GL_POINTS, 0, 2);
  EXPECT_EQ(take_fco(), words(0x31327330));
  EXPECT_THAT(take_xs(), ElementsAre(1, 4));

  only_vertex_array(2, GL_DOUBLE, 0, doubles);
  draw_arrays(GL_POINTS, 1, 1);
  EXPECT_EQ(take_fco(), words(0x31723030));
  EXPECT_THAT(take_vertices(device()).back().position, ElementsAre(3, 4, 0));

  // Only the address changes, so the format words need not go out again, but the draw must read
  // the new pointer: doubles[4] is 5.
  gl->arrays.vertex_desc.pointer = doubles + 4;
  draw_arrays(GL_POINTS, 0, 1);
  EXPECT_THAT(take_fco(), IsEmpty());
  EXPECT_THAT(take_xs(), ElementsAre(5));
}

TEST_F(arrays, two_arrays_go_in_bursts_of_sixteen_and_the_rest_word_by_word) {
  only_vertex_array(3, GL_FLOAT, 16, data.data());
  glEnableClientState(GL_NORMAL_ARRAY), glNormalPointer(GL_FLOAT, 0, &data[100]);
  draw_arrays(GL_POINTS, 0, 1);
  forget_all();
  draw_arrays(GL_POINTS, 1, 17);
  const stores sent = take_stores(device());
  // Three stores open the primitive. Sixteen vertices of six words go as 48 pairs after one
  // reservation, 49 stores in all, and the seventeenth takes a reservation and six single words.
  // Pairs run across the arrays: 106 ends the first normal and 5, word 4 of data, starts its
  // position.
  ASSERT_EQ(sent.size(), 3U + 49 + 7);
  EXPECT_EQ(stores(sent.begin() + 3, sent.begin() + 6),
            (stores{reserve(48), pair(STREAM, 104.F, 105.F), pair(STREAM, 106.F, 5.F)}));
  EXPECT_EQ(stores(sent.end() - 7, sent.end()), (stores{reserve(6),
                                                        {STREAM, 152.F},
                                                        {STREAM, 153.F},
                                                        {STREAM, 154.F},
                                                        {STREAM, 69.F},
                                                        {STREAM, 70.F},
                                                        {STREAM, 71.F}}));
}

// A burst is taken only while more than sixteen vertices are left, so sixteen go one by one.
TEST_F(arrays, two_arrays_burst_only_above_sixteen_vertices) {
  only_vertex_array(3, GL_FLOAT, 0, data.data());
  glEnableClientState(GL_NORMAL_ARRAY), glNormalPointer(GL_FLOAT, 0, &data[100]);
  draw_arrays(GL_POINTS, 0, 1);
  // With 33 vertices a burst leaves 17, a second leaves 1, and that one goes singly. With 32 the
  // first burst leaves 16, which all go singly.
  const struct {
    s32 count;
    usize bursts, singles;
  } cases[] = {{15, 0, 15}, {16, 0, 16}, {17, 1, 1}, {32, 1, 16}, {33, 2, 1}};
  for (const auto& c : cases) {
    forget_all();
    draw_arrays(GL_POINTS, 0, c.count);
    std::vector<u64> entries;
    for (const bus_event& one : take_stores(device()))
      if (one.what == bus_event::kind::reservation) entries.push_back(one.value);
    std::vector<u64> expected{2};  // the header
    expected.insert(expected.end(), c.bursts, 48);
    expected.insert(expected.end(), c.singles, 6);
    EXPECT_EQ(entries, expected) << c.count << " vertices";
    EXPECT_EQ(take_xs().size(), static_cast<usize>(c.count));
  }
}

TEST_F(arrays, a_triangle_list_with_three_color_components_gets_its_alpha) {
  // A record is seven words: a code, three colour components and a position. The draw starts at
  // record 1, whose code is 2. The current alpha becomes 0.25 below, so the expected alpha of 1
  // cannot be a leftover.
  const std::vector<u32> records = words(1, 0, 0, 0, 0, 0, 0, 2, 1.F, 0.F, 1.F, 4.F, 5.F, 6.F);
  glColor4f(0, 0, 0, 0.25F);
  settle();
  glInterleavedArrays(GL_R1UI_C3F_V3F_ZEQ, 0, records.data());
  draw_arrays(triangle_list_mode, 1, 1);
  EXPECT_EQ(take_stream_words(device()), words(0xb, 1.F, 0.F, 1.F, 4.F, 5.F, 6.F));
  EXPECT_THAT(take_vertices(device()).back().color, ElementsAre(1, 0, 1, 1));
}

TEST_F(arrays, an_element_goes_out_in_its_own_types_with_the_position_last) {
  const s16 positions[] = {0, 0, -3, 4}, normals[] = {0, 0, 0, 1, 2, 3};
  const u8 colors[] = {0, 0, 0, 10, 20, 30}, codes[] = {1, 2};
  const s32 texcoords[] = {0, 9};
  const u16 indexes[] = {0, 7};
  const auto send_element_1 = [&] {
    only_vertex_array(2, GL_SHORT, 0, positions);
    glEnableClientState(GL_NORMAL_ARRAY), glNormalPointer(GL_SHORT, 0, normals);
    glEnableClientState(GL_COLOR_ARRAY), glColorPointer(3, GL_UNSIGNED_BYTE, 0, colors);
    glEnableClientState(GL_INDEX_ARRAY), glIndexPointer(GL_SHORT, 0, indexes);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY), glTexCoordPointer(1, GL_INT, 0, texcoords);
    glEnableClientState(GL_REPLACEMENT_CODE_ARRAY_ZEQ), glReplacementCodePointerZEQ(GL_UNSIGNED_BYTE, 0, codes);
    draw_arrays(triangle_list_mode, 0, 0);
    forget_all();
    draw_arrays(triangle_list_mode, 1, 1);
    return take_writes(device());
  };
  const stores opening{{PRIM_CODE, 0x15756}, {HEADER, 3}};
  const stores rest{sized(0x1000c18, s16{1}), sized(0x1000c19, s16{2}), sized(0x1000c1a, s16{3}), {0x1000c20, 0xb},
                    {0x1000c01, -3.F},        {0x1000c02, 4.F},         {0x1000483, 0.F}};
  const stores color{sized(0x1000c24, u8{10}), sized(0x1000c25, u8{20}), sized(0x1000c26, u8{30}), {0x1000c07, 1.F}};
  EXPECT_EQ(send_element_1(), opening + color + rest);
  EXPECT_THAT(ci->cur_texcoord, ElementsAre(9, 0, 0, 1));

  start({.window = {.planes = window_planes::color_index}});
  // index_field is a byte offset, hence the division to a word address. Index 7 goes out as 7 <<
  // 24, in the place where the colour stood.
  const u32 index_word = HEADER + window_of(gl).back().index_field / 4;
  EXPECT_EQ(send_element_1(), (opening + stores{{index_word, 0x07000000}} + rest));
}

TEST_F(arrays, colors_of_a_rare_type_are_not_lost_beside_float_positions) {
  const u16 colors[] = {0xffff, 0, 0, 0, 0xffff, 0};
  number_the_vertices();
  glEnableClientState(GL_COLOR_ARRAY), glColorPointer(3, GL_UNSIGNED_SHORT, 0, colors);
  draw_arrays(GL_POINTS, 0, 2);
  const auto vertices = take_vertices(device());
  ASSERT_EQ(vertices.size(), 2U);
  EXPECT_THAT(vertices[0].color, ElementsAre(1, 0, 0, 1));
  EXPECT_THAT(vertices[1].color, ElementsAre(0, 1, 0, 1));
}

TEST_F(arrays, color_indexes_that_a_signed_integer_cannot_hold_go_as_floats) {
  start({.window = {.planes = window_planes::color_index}});
  number_the_vertices();
  glEnableClientState(GL_INDEX_ARRAY);
  // The address of the parameter is handed to GL, so the draw has to happen before this lambda
  // returns. The expected words are index / 255: 127.5 gives 0.5, and 0xff000000, which would be
  // negative as an s32, gives 2 to the power of 24.
  const auto sent = [&](u32 type, auto index) {
    glIndexPointer(type, 0, &index);
    draw_arrays(GL_POINTS, 0, 1);
    return values_at(take_writes(device()), 0x1000400 + window_of(gl).back().index_field / 4);
  };
  EXPECT_EQ(sent(GL_FLOAT, 127.5F), words(0.5F));
  EXPECT_EQ(sent(GL_DOUBLE, 63.75), words(0.25F));
  EXPECT_EQ(sent(GL_UNSIGNED_INT, 0xff000000U), words(0x1p24F));
}

TEST_F(arrays, a_count_of_zero_or_less_sends_no_vertex_by_any_parser) {
  const auto draw_nothing = [&](u32 mode) {
    for (s32 count : {0, -1, -1000, std::numeric_limits<s32>::min()}) {
      draw_arrays(mode, 1, count);
      draw_elements(mode, count, GL_UNSIGNED_SHORT, nullptr);
    }
  };
  for (u32 polygon_mode : {GL_FILL, GL_LINE}) {
    glPolygonMode(GL_FRONT_AND_BACK, polygon_mode);
    for (u32 mode = 0; mode <= triangle_list_mode; ++mode) {
      for (u32 format : {GL_V3F, GL_R1UI_V3F_ZEQ, GL_C4UB_V3F, GL_N3F_V3F})
        glInterleavedArrays(format, 0, data.data()), draw_nothing(mode);
      // GL_N3F_V3F has left the normals 24 bytes apart. Pointing them at packed data gives two
      // arrays that no longer interleave.
      glNormalPointer(GL_FLOAT, 0, data.data()), draw_nothing(mode);
    }
  }
  EXPECT_THAT(take_xs(), IsEmpty());
  EXPECT_THAT(take_stream_bytes(device()), IsEmpty());
}

TEST_F(arrays, offsets_beyond_32_bits_do_not_wrap) {
  constexpr s32 first = 0x20000000;
  // first * 12 is 0x180000000, more than 32 bits can hold. The base is lowered by as much, so
  // element first lands on data[0] and x is 1, then 4; an offset cut to 32 bits would point
  // elsewhere.
  const auto far_below = std::bit_cast<std::uintptr_t>(data.data()) - std::uintptr_t{first} * 12;
  only_vertex_array(3, GL_FLOAT, 0, std::bit_cast<const void*>(far_below));
  for (u32 mode : {GL_POINTS, GL_LINES, triangle_list_mode}) {
    draw_arrays(mode, first, 2);
    EXPECT_THAT(take_xs(), ElementsAre(1, 4)) << mode;
  }
}

TEST_F(arrays, each_range_is_a_primitive_of_its_own) {
  number_the_vertices();
  const s32 firsts[] = {4, 20}, counts[] = {3, 2};
  bracket(call_kind::arrays, GL_LINE_LOOP, [&] {
    gl->dp_procs.process_multi_draw_arrays(gl, &gl->arrays, firsts, counts, 2);
    gl->dp_procs.process_multi_draw_arrays(gl, &gl->arrays, nullptr, nullptr, -1);
  });
  // Each range closes its own loop by repeating its first vertex: three segments for 4, 5, 6 and
  // two for 20, 21 make the five primitives. The null call with a count of -1 adds nothing.
  EXPECT_THAT(take_xs(), ElementsAre(4, 5, 6, 4, 20, 21, 20));
  EXPECT_EQ(take_primitives(device()).size(), 5U);
}

TEST_F(arrays, a_mesh_joins_neighbouring_rows) {
  number_the_vertices();
  draw_mesh(10, 11, 3);
  // Eleven vertices in rows of three make three whole rows, starting at 10, 13 and 16, and 19 and
  // 20 are left out. Each pair of neighbouring rows becomes a strip that alternates between them.
  EXPECT_THAT(take_xs(), ElementsAre(10, 13, 11, 14, 12, 15, 13, 16, 14, 17, 15, 18));

  constexpr s32 most = std::numeric_limits<s32>::max();
  // None of these gives two whole rows of at least two vertices. The quotient of -most - 1 and -1
  // does not even fit an s32, so dividing them can trap.
  for (const auto& [count, width] : {std::pair{7, 4}, {12, 0}, {-12, -4}, {-most - 1, -1}, {most, 1}})
    draw_mesh(0, count, width);
  // has_failed() proves that the mesh asked for memory, and the refusal must leave no vertices
  // behind.
  const failing_memory none;
  draw_mesh(0, 12, 4);
  EXPECT_TRUE(none.has_failed());
  EXPECT_THAT(take_xs(), IsEmpty());
}

}  // namespace
}  // namespace hxr::test
