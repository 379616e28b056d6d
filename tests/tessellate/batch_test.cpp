/*
 * Draws vertex buffers, lists and client arrays with textures cut into tiles, and checks the
 * texture loads, vertices, triangles and register stores that reach the device. The helpers give a
 * vertex its number as x, and the arrays give it its index, so an expected triangle such as {2, 4,
 * 3} names its corners. Coordinates are often given in units of 1/1024 of the texture; a tile of a
 * 64-texel texture covers 256 of them. Several tests also count allocations, or make them fail.
 */
#include <limits>

#include "tessellate/list_cache.h"
#include "tests/tessellate/textured_rig.h"

namespace hxr::test {
namespace {

using batch = textured_test;
using standin::engine_vertex;
using testing::ElementsAre;
using testing::IsEmpty;

// Linear magnification takes half a texel off; this puts it back, for a texture of 64 texels.
constexpr f32 at_unit(f32 units) { return (units + 8) / 1024; }

host_buffer mapped(u32 mode, const std::vector<std::array<f32, 2>>& texcoords) {
  // A vertex is four words, 16 bytes: s, t, its number from 1 as x, and 0 as y.
  host_buffer buffer{mode, 0x0b05, with_texcoord | with_position, {}};
  for (f32 x = 1; const auto& [s, t] : texcoords) buffer.data = join({buffer.data, words(s, t, x++, 0.0F)});
  return buffer;
}

// Vertices 1 to `count`, each with its number for x and for red, and all at the current texture coordinates.
host_buffer numbered(u32 mode, s32 count) {
  host_buffer buffer{mode, 0, with_color | with_position, {}};
  for (s32 n = 1; n <= count; ++n) buffer.data = join({buffer.data, color_item(f32(n)), vertex_item(f32(n))});
  return buffer;
}

template <class Field>
auto each(const std::vector<engine_vertex>& vertices, Field field) {
  std::vector<decltype(field(engine_vertex{}))> all;
  for (const engine_vertex& vertex : vertices) all.push_back(field(vertex));
  return all;
}

std::vector<f32> reds(const std::vector<engine_vertex>& vertices) {
  return each(vertices, [](const engine_vertex& vertex) { return vertex.color[0]; });
}

TEST_F(batch, sends_a_tile_and_then_its_vertices_in_the_layout_of_their_attributes) {
  const word_list color = words(0.1F, 0.2F, 0.3F, 0.4F);
  const word_list normal = words(0.5F, 0.6F, 0.7F);
  const struct {
    u64 format, mask;
    word_list attributes, fco;
  } cases[] = {
      {0x0b06, 0x840, {}, {0x20010203, 0x0b4c0000}},
      {0x090b06, 0xa40, normal, {0x20010203, 0x08090a0b, 0x4c000000}},
      {0x020b06, 0x844, color, {0x20010203, 0x04050607, 0x0b4c0000}},
      {0x02090b06, 0xa44, join({color, normal}), {0x20010203, 0x04050607, 0x08090a0b, 0x4c000000}},
  };
  for (const auto& [format, mask, attributes, fco] : cases) {
    const word_list position = words(1.0F, 2.0F, 3.0F);
    const word_list given = join({attributes, words(at_unit(300), at_unit(128)), position});
    draw({GL_TRIANGLES, format, mask, join({given, given, given})});

    // Unit 300 is 44 past the start of the second tile, and 44 / 256 = 0.171875; 128 / 256 = 0.5.
    // The position leads in the stream though it comes last in the buffer. The header word ahead
    // of each vertex is 0 for the first of the triangle and 8 for the others.
    const word_list sent = join({position, attributes, words(0.171875F, 0.5F)});
    const word_list stream = take_stream_words(device());
    constexpr isize texel_words = 300;
    ASSERT_GT(stream.size(), texel_words);
    EXPECT_EQ(word_list(stream.begin() + texel_words, stream.end()), join({{0}, sent, {8}, sent, {8}, sent}));

    const stores all = take_writes(device());
    word_list formats;
    // Collected by address, not in the order of the stores. An address without a store adds
    // nothing, so the number of format words is checked too.
    for (u32 word = 0x1000544; word <= 0x1000547; ++word) formats = join({formats, values_at(all, word)});
    EXPECT_EQ(formats, fco);
    EXPECT_EQ(all.back(), bus_event(0x100054e, 0x4000016));
  }
}

TEST_F(batch, without_vertices_still_sends_the_level_and_restores_the_attributes) {
  const host_buffer buffer = numbered(GL_TRIANGLES, 3);
  bracket(gl, buffer, nullptr, [&] { gl->dp_procs.process_vertex_list(gl, -1, 0, buffer.data.data(), nullptr); });
  const stores all = take_writes(device());
  ASSERT_GT(all.size(), 4U);
  EXPECT_EQ(stores(all.end() - 4, all.end()),
            (stores{{0x10008d3, 0}, {0x10008d2, 0x143f}, {0x1000d57, 0x2800030}, {0x100054e, 0x4000016}}));
}

TEST_F(batch, places_a_vertex_within_its_tile_by_the_wrap_mode_and_the_filter) {
  const auto nearest = [](f32 within) { return static_cast<f32>(f64(within * 0.995F) - 1.0 / 34); };
  // `column` is the tile across and `within` the place in it. Linear at 0.5 is unit 512 less 8 for
  // the half texel: 504 = 256 + 248. at_unit(-64) repeats to 960 = 3 * 256 + 192, so tile 3 and
  // 0.75; clamped, it stays at 0. With 8 texels the texture is one tile and half a texel is 1/16:
  // 0.5 - 0.0625 = 0.4375.
  const struct {
    s32 size;
    u32 wrap, filter;
    f32 s;
    s32 column;
    f32 within;
    std::optional<f32> others{};  // s of the second and third corners, where not that of the first
  } cases[] = {
      {64, GL_REPEAT, GL_LINEAR, 0.5F, 1, 248.0F / 256},
      {64, GL_REPEAT, GL_NEAREST, 300.0F / 1024, 1, nearest(0.171875F)},
      {64, GL_REPEAT, GL_NEAREST, 0, 0, nearest(0)},
      {64, GL_REPEAT, GL_LINEAR, at_unit(-64), 3, 0.75F},
      {64, GL_REPEAT, GL_LINEAR, at_unit(1024 + 64), 0, 0.25F},
      {64, GL_REPEAT, GL_NEAREST, -2000000.5F, 1, nearest(1)},  // too far out to be moved by one unit
      {64, GL_CLAMP, GL_LINEAR, at_unit(-64), 0, 0},
      {64, GL_CLAMP, GL_LINEAR, at_unit(1024 + 64), 3, 0.995F},
      // The far edge is past the texture. A triangle that lay along it would be moved off it, into the last tile.
      {64, GL_CLAMP, GL_NEAREST, 1, 3, nearest(0.995F), 0.9F},
      {8, GL_CLAMP, GL_LINEAR, 0.5F, 0, 0.4375F},
      {8, GL_CLAMP, GL_LINEAR, 1.125F, 0, 0.995F},
  };
  for (const auto& [size, wrap, filter, s, column, within, others] : cases) {
    SCOPED_TRACE(s);
    use_texture(size, size);
    set_parameter(GL_TEXTURE_WRAP_S, wrap);
    set_parameter(GL_TEXTURE_MAG_FILTER, filter);
    const f32 rest = others.value_or(s);
    EXPECT_EQ(draw(mapped(GL_TRIANGLES, {{s, 0.1F}, {rest, 0.1F}, {rest, 0.1F}})).at(0).texture[0], within);
    // With t at 0.1, in the first row of tiles, the tile's number is its column.
    EXPECT_EQ(ci->tess.tile_cache_keys.tile, column);
  }
}

TEST_F(batch, passes_generated_current_and_given_coordinates_through_the_matrix_once) {
  using st = std::array<f32, 2>;
  glMatrixMode(GL_TEXTURE);
  // Stored by columns: s' = 2s + 8/1024 and t' = t/2 + r + 8/1024, where the last terms cancel the
  // half texel of linear magnification.
  const f32 matrix[16] = {2, 0, 0, 0, 0, 0.5F, 0, 0, 0, 1, 1, 0, 8.0F / 1024, 8.0F / 1024, 0, 1};
  glLoadMatrixf(matrix);
  // Apart from that offset, s' = 1/8 and t' = 1/16 + 1/16 = 1/8. A tile is a quarter of the
  // texture, so both lie halfway across it. The matrix applied twice would take s to about 1/4, in
  // the next tile.
  const word_list given = words(14, 1.0F / 16, 1.0F / 8, 1.0F / 16, 7, 3.0F, 1.0F);
  const host_buffer with_three{GL_TRIANGLES, 0, 0x1020, join({given, given, given})};
  EXPECT_EQ(draw(with_three).at(0).texture, (st{0.5F, 0.5F}));

  glTexCoord2f(1.0F / 32, 1.0F / 8);
  EXPECT_EQ(draw(numbered(GL_TRIANGLES, 3)).at(0).texture, (st{0.25F, 0.25F}));

  const f32 mode = GL_OBJECT_LINEAR;
  // At x = 3, y = 1, z = 0 the plane gives 3/64 + 2/64 + 0 + 1/64 = 3/32, which the matrix doubles
  // to 3/16, or 0.75 of a tile. Only s is generated; t still comes from the buffer.
  const f32 plane[4] = {1.0F / 64, 1.0F / 32, 9, 1.0F / 64};
  glTexGenfv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
  glTexGenfv(GL_S, GL_OBJECT_PLANE, plane);
  glEnable(GL_TEXTURE_GEN_S);
  EXPECT_EQ(draw(with_three).at(0).texture, (st{0.75F, 0.5F}));
}

TEST_F(batch, forms_the_triangles_of_each_mode_with_their_winding_and_their_flat_colour) {
  // Vertices that complete no primitive are dropped, such as 7 of GL_TRIANGLES and 9 to 11 of
  // GL_QUADS. `colors` has one entry for each triangle: the flat colour comes from the newest
  // vertex in strips and fans, the first in a polygon and the last of the whole quad in the quad
  // modes. A strip's second triangle is {2, 4, 3}, which keeps the winding of the first.
  const struct {
    u32 mode;
    s32 count;
    std::vector<corners> triangles;
    std::vector<f32> colors;
    word_list after{};  // items after the last vertex
  } cases[] = {
      {GL_TRIANGLES, 7, {{1, 2, 3}, {4, 5, 6}}, {3, 6}},
      {GL_TRIANGLE_STRIP, 5, {{1, 2, 3}, {2, 4, 3}, {3, 4, 5}}, {3, 4, 5}},
      {GL_TRIANGLE_FAN, 5, {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}}, {3, 4, 5}},
      {GL_POLYGON, 5, {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}}, {1, 1, 1}},
      {GL_QUADS, 11, {{1, 2, 3}, {1, 3, 4}, {5, 6, 7}, {5, 7, 8}}, {4, 4, 8, 8}},
      {GL_QUAD_STRIP, 7, {{1, 2, 3}, {2, 4, 3}, {3, 4, 5}, {4, 6, 5}}, {4, 4, 6, 6}},
      // A quad without its last vertex draws nothing, though the colour meant for that vertex follows.
      {GL_QUADS, 7, {{1, 2, 3}, {1, 3, 4}}, {4, 4}, color_item(8)},
      {GL_QUAD_STRIP, 5, {{1, 2, 3}, {2, 4, 3}}, {4, 4}, color_item(6)},
  };
  for (auto [mode, count, triangles, colors, after] : cases) {
    SCOPED_TRACE(mode);
    host_buffer buffer = numbered(mode, count);
    buffer.data = join({buffer.data, after});
    glFrontFace(GL_CCW);
    glShadeModel(GL_FLAT);
    std::vector<f32> flat;
    for (const f32 color : colors) flat.insert(flat.end(), 3, color);
    EXPECT_EQ(reds(draw(buffer)), flat);
    EXPECT_EQ(take_triangles(), triangles);

    // The device is always told that the front is counter-clockwise.
    glFrontFace(GL_CW);
    glShadeModel(GL_SMOOTH);
    for (const engine_vertex& vertex : draw(buffer)) EXPECT_EQ(vertex.color[0], vertex.position[0]);
    // So with clockwise fronts the last two corners change places: {1, 2, 3} goes out as {1, 3,
    // 2}.
    for (corners& triangle : triangles) std::swap(triangle[1], triangle[2]);
    EXPECT_EQ(take_triangles(), triangles);
  }
}

TEST_F(batch, follows_the_replacement_codes_of_a_triangle_list) {
  constexpr s32 none = -1;
  constexpr s32 restart_first = 0x100;  // an RC_RESTART item ahead of the vertex's own code
  // Code 1 starts a triangle, 2 replaces the middle vertex and 3 the oldest. In the first row
  // vertex 4 drops 1 and reverses the winding, {2, 4, 3}; vertex 5 drops 3 and keeps it, {2, 5,
  // 4}; vertex 6 drops 2 and reverses it again, {4, 5, 6}. The third row shows that a code holds
  // for later vertices without one, the fifth that vertices with codes 7 and 0 are left out.
  const struct {
    std::vector<s32> codes;
    std::vector<corners> triangles;
  } cases[] = {
      {{1, 3, 3, 3, 2, 3, 1, 2, 2}, {{1, 2, 3}, {2, 4, 3}, {2, 5, 4}, {4, 5, 6}, {7, 8, 9}}},
      {{none, none, none, none, none, none, none}, {{1, 2, 3}, {4, 5, 6}}},
      {{3, none, none, none}, {{1, 2, 3}, {2, 4, 3}}},
      // The second vertex restarts the winding, though not the triangle: the first faces back, the second forward.
      {{1, 1, 3, 3}, {{1, 3, 2}, {2, 3, 4}}},
      {{1, 3, 3, 7, 0, 3}, {{1, 2, 3}, {2, 6, 3}}},
      // A restart empties the list: the vertices after it make no triangle with those before.
      {{1, 3, 3, 3, restart_first | 3, 3, 3}, {{1, 2, 3}, {2, 4, 3}, {5, 6, 7}}},
  };
  // Holds for vertices ahead of a buffer's first code. In the second row, which has no codes, it
  // starts new triangles at vertices 4 and 7.
  gl->current_replacement_code = RC_RESTART;
  for (const auto& [codes, triangles] : cases) {
    host_buffer buffer{triangle_list_mode, 0, 0x4020, {}};
    for (f32 x = 1; const s32 code : codes) {
      // `none` is tested first because -1 also has the bit of `restart_first` set.
      const word_list restart = code != none && (code & restart_first) != 0 ? code_item(RC_RESTART) : word_list{};
      const word_list own = code == none ? word_list{} : code_item(u32(code & ~restart_first));
      buffer.data = join({buffer.data, restart, own, vertex_item(x++)});
    }
    draw(buffer);
    EXPECT_EQ(take_triangles(), triangles) << testing::PrintToString(codes);
  }
}

TEST_F(batch, keeps_a_smooth_strip_whole_within_a_tile) {
  const f32 first = at_unit(128);
  const f32 second = at_unit(384);
  const f32 t = 0.1F;
  // Vertices 1 to 5 lie in the first tile and 6 to 9 in the second. Only the triangles of 4, 5, 6
  // and of 5, 6, 7 cross the edge; their pieces come between the two runs, and the checks below
  // leave them open.
  const std::vector<engine_vertex> sent = draw(mapped(GL_TRIANGLE_STRIP, {{first, t},
                                                                          {first, t},
                                                                          {first, t},
                                                                          {first, t},
                                                                          {first, t},
                                                                          {second, t},
                                                                          {second, t},
                                                                          {second, t},
                                                                          {second, t}}));
  ASSERT_GT(sent.size(), 9U);
  const auto described = each(sent, [](const engine_vertex& v) { return std::pair(v.position[0], v.header); });
  using v = std::pair<f32, u32>;
  EXPECT_THAT(std::span(described).first(5), ElementsAre(v{1, 0}, v{2, 4}, v{3, 4}, v{4, 4}, v{5, 4}));
  EXPECT_THAT(std::span(described).last(4), ElementsAre(v{6, 0x10}, v{7, 4}, v{8, 4}, v{9, 4}));
  EXPECT_EQ(take_tile_loads(), 2U);
}

TEST_F(batch, fills_in_what_a_tagged_vertex_lacks) {
  glColor4f(0.5F, 0, 0, 1);
  glNormal3f(7, 0, 0);
  // A vertex takes an attribute from the last such item before it, or from the current state where
  // the buffer has given none yet. Colour bytes are divided by 255: 51 gives 0.2 and 102 gives
  // 0.4.
  const word_list bytes{5, std::bit_cast<u32>(std::array<u8, 4>{51, 0, 255, 102})};
  const std::vector<engine_vertex> sent = draw({GL_TRIANGLES, 0, 0xa28,
                                                join({vertex_item(1), bytes, texcoord_item(at_unit(64), at_unit(32)),
                                                      vertex_item(2), normal_item(8), vertex_item(3)})});
  EXPECT_EQ(sent, (std::vector<engine_vertex>{{0, {1, 0, 0}, {7, 0, 0}, {0.5F, 0, 0, 1}, {0, 0}},
                                              {8, {2, 0, 0}, {7, 0, 0}, {0.2F, 0, 1, 0.4F}, {0.25F, 0.125F}},
                                              {8, {3, 0, 0}, {8, 0, 0}, {0.2F, 0, 1, 0.4F}, {0.25F, 0.125F}}}));
}

TEST_F(batch, reports_an_item_that_it_cannot_handle_and_skips_the_rest) {
  host_buffer buffer = numbered(GL_TRIANGLES, 3);
  buffer.data = join({buffer.data, {10, 1}, buffer.data});
  testing::internal::CaptureStderr();
  EXPECT_EQ(draw(buffer).size(), 3U);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Can't handle point type 10\n");
}

TEST_F(batch, draws_each_of_several_buffers_as_a_primitive_under_one_tile_load) {
  const f32 s = 0.1F;
  const auto draw_parts = [&](u32 mode, std::vector<u32> lengths) {
    const host_buffer buffer = mapped(mode, std::vector<std::array<f32, 2>>(14, {s, s}));
    // From vertices to bytes, 16 for each that mapped() makes.
    for (u32& length : lengths) length *= 16;
    forget(device());
    bracket(gl, buffer, nullptr, [&] {
      gl->dp_procs.process_multi_vertex_list(gl, u32(lengths.size()), lengths.data(), 0, buffer.data.data(), nullptr);
    });
    EXPECT_EQ(take_tile_loads(), 1U);
    return take_triangles();
  };
  // The parts lie one after another in the buffer, so the numbers run on. The empty one draws
  // nothing, and the strip begins afresh at 4. With GL_QUADS, vertices 5 to 7 are dropped and not
  // completed by 8.
  EXPECT_EQ(draw_parts(GL_TRIANGLE_STRIP, {3, 0, 4}), (std::vector<corners>{{1, 2, 3}, {4, 5, 6}, {5, 7, 6}}));
  EXPECT_EQ(draw_parts(GL_QUADS, {7, 4}), (std::vector<corners>{{1, 2, 3}, {1, 3, 4}, {8, 9, 10}, {8, 10, 11}}));
}

TEST_F(batch, carries_texture_coordinates_into_the_next_buffer_but_not_the_colour) {
  glColor3f(0.5F, 0, 0);
  const word_list corners_only = join({vertex_item(1), vertex_item(2), vertex_item(3)});
  const word_list first = join({color_item(1), texcoord_item(at_unit(64), at_unit(32)), corners_only});
  const host_buffer both{GL_TRIANGLES, 0, with_color | with_texcoord | with_position, join({first, corners_only})};
  const u32 lengths[] = {u32(4 * first.size()), u32(4 * corners_only.size())};
  forget(device());
  bracket(gl, both, nullptr,
          [&] { gl->dp_procs.process_multi_vertex_list(gl, 2, lengths, 0, both.data.data(), nullptr); });
  const std::vector<engine_vertex> sent = take_vertices(device());
  // The second buffer has positions alone: red falls back to the 0.5 of glColor3f, while the
  // coordinates stay at units 64 and 32, or 0.25 and 0.125 of a tile.
  EXPECT_THAT(reds(sent), ElementsAre(1, 1, 1, 0.5F, 0.5F, 0.5F));
  EXPECT_EQ(sent.at(3).texture, (std::array{0.25F, 0.125F}));
}

TEST_F(batch, drops_only_the_triangles_whose_coordinates_are_not_finite_or_span_too_many_tiles) {
  const f32 s = 0.1F;
  // 257 is finite, but with four tiles to the texture it lies about 1027 tiles from 0.1, more than
  // the 1024 that the largest triangle below spans.
  for (const f32 wild : {std::numeric_limits<f32>::quiet_NaN(), -std::numeric_limits<f32>::infinity(), 1e30F, 257.0F}) {
    SCOPED_TRACE(wild);
    draw(mapped(GL_TRIANGLE_STRIP, {{s, s}, {s, s}, {s, s}, {wild, wild}, {s, s}, {s, s}, {s, s}}));
    EXPECT_EQ(take_triangles(), (std::vector<corners>{{1, 2, 3}, {5, 6, 7}}));
  }
  const f32 nan = std::numeric_limits<f32>::quiet_NaN();
  EXPECT_THAT(draw(mapped(GL_TRIANGLE_STRIP, {{s, nan}, {s, nan}, {s, nan}})), IsEmpty());
}

TEST_F(batch, draws_the_largest_triangle_in_instalments_and_keeps_none_of_it) {
  // Recording would keep about two million vertices, and the test needs only their count.
  start_texturing({.record = false});
  use_texture(16, 16);
  set_parameter(GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Of 1024 x 1024 tiles, it covers those below the diagonal and half of each on it.
  const host_buffer half = mapped(GL_TRIANGLES, {{0, 0}, {1024, 0}, {0, 1024}});
  list_rec list{};
  send(gl, half, &list);
  // Four corners for each of the 523776 tiles below the diagonal and three for each of the 1024 on
  // it make 2098176.
  EXPECT_GE(hardware->engine_vertices, 4U * (1024 * 1023 / 2) + 3 * 1024);
  EXPECT_EQ(list.tex_cache->level_sets, nullptr);
  gl->dp_procs.delete_private_data(gl, &list);
}

TEST_F(batch, ends_without_drawing_when_memory_runs_out_and_allocates_nothing_when_repeated) {
  const host_buffer wide = mapped(GL_QUADS, {{0, 0}, {9, 0}, {9, 9}, {0, 9}});
  const host_buffer small = mapped(GL_TRIANGLE_STRIP, {{0, 0}, {0.1F, 0}, {0, 0.1F}});
  const std::vector<engine_vertex> whole = draw(wide);
  // Refuses a single allocation, the first, then the second and so on, until a draw finishes
  // before reaching the refused one.
  for (s64 granted = 0;; ++granted) {
    // Starts again for each count, so that memory kept from the last draw does not hide an
    // allocation.
    SetUp();
    {
      const failing_memory memory(granted, 1);
      const std::vector<engine_vertex> sent = draw(wide);
      if (!memory.has_failed()) break;
      EXPECT_THAT(sent, IsEmpty()) << granted;
    }
    // With memory available again the same draw must be complete, so the failure may leave no
    // half-made state behind.
    EXPECT_TRUE(draw(wide) == whole) << granted;
  }

  // The loop ended on a draw that had all its memory, so the buffers already hold `wide`; the
  // smaller draw must not cost them that size.
  const s64 before = allocations_tried();
  draw(small);
  EXPECT_TRUE(draw(wide) == whole);
  EXPECT_EQ(allocations_tried(), before);
}

TEST_F(batch, leaves_no_state_that_an_untextured_draw_relies_on) {
  const host_buffer plain{GL_TRIANGLES, 0x06, 0x40, words(1.0F, 0.0F, 0.0F, 2.0F, 0.0F, 0.0F, 3.0F, 0.0F, 0.0F)};
  for (const bool textured : {false, true, false}) {
    (textured ? glEnable : glDisable)(GL_TEXTURE_2D);
    draw(plain);
    EXPECT_EQ(take_triangles(), (std::vector<corners>{{1, 2, 3}}));
  }
}

struct textured_arrays : textured_test {
  void SetUp() override {
    textured_test::SetUp();
    // With x as the index, a triangle names the elements it was read from, counted from 0.
    for (usize i = 0; i < positions.size(); ++i) positions[i] = {static_cast<s32>(i), 5};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_INT, 0, positions.data());
  }

  // Gives every element the same components.
  template <class T, usize N, class Point>
  engine_vertex first_with(u32 array, const std::array<T, N>& given, Point point) {
    const std::array<std::array<T, N>, 3> elements{given, given, given};
    glEnableClientState(array);
    point(elements.data());
    forget(device());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Comes before `elements` goes out of scope: GL keeps the pointer, and a later draw would read
    // through it.
    glDisableClientState(array);
    return take_vertices(device()).at(0);
  }

  template <class T, usize N>
  std::array<f32, 4> color_of(u32 type, const std::array<T, N>& given) {
    return first_with(GL_COLOR_ARRAY, given, [&](const void* data) { glColorPointer(N, type, 0, data); }).color;
  }

  // One element for each 16-bit index, so that 65535 can be drawn.
  std::vector<std::array<s32, 2>> positions{65536};
};

TEST_F(textured_arrays, are_converted_to_floats) {
  using rgba = std::array<f32, 4>;
  using xyz = std::array<f32, 3>;
  glEnable(GL_GLOBAL_ALPHA_ZEQ);
  glGlobalAlphaFactorfZEQ(0.75F);
  // Without a fourth component alpha is 1 before the factor. Signed bytes are divided by 127 and
  // not clamped, so -128 gives about -1.00787.
  EXPECT_EQ(color_of(GL_UNSIGNED_BYTE, std::array<u8, 3>{255, 0, 0}), (rgba{1, 0, 0, 0.75F}));
  EXPECT_EQ(color_of(GL_BYTE, std::array<s8, 4>{-128, 0, 127, 127}), (rgba{-0x1.020408p0F, 0, 1, 0.75F}));
  EXPECT_EQ(color_of(GL_DOUBLE, std::array<f64, 4>{0.25, 2, 0, 0.5}), (rgba{0.25F, 2, 0, 0.375F}));
  EXPECT_EQ(color_of(GL_INT, std::array<s32, 4>{2147483647, 0, 0, -2147483647}), (rgba{1, 0, 0, -0.75F}));
  // Alpha is 0.375 and 0.64 of a unit in its last place. Rounding the component first would lose that.
  EXPECT_EQ(color_of(GL_UNSIGNED_INT, std::array<u32, 4>{4294967295, 0, 0, 0x8000006d}),
            (rgba{1, 0, 0, 0x1.800002p-2F}));

  const auto normals = [](u32 type) { return [type](const void* data) { glNormalPointer(type, 0, data); }; };
  EXPECT_EQ(first_with(GL_NORMAL_ARRAY, std::array<s8, 3>{0, -127, 127}, normals(GL_BYTE)).normal, (xyz{0, -1, 1}));
  EXPECT_EQ(first_with(GL_NORMAL_ARRAY, std::array<s16, 3>{32767, 0, 0}, normals(GL_SHORT)).normal, (xyz{1, 0, 0}));

  // Neither r nor q is read.
  const engine_vertex four = first_with(GL_TEXTURE_COORD_ARRAY, std::array<f32, 4>{at_unit(64), at_unit(32), 5, 2},
                                        [](const void* data) { glTexCoordPointer(4, GL_FLOAT, 0, data); });
  EXPECT_EQ(four.texture, (std::array{0.25F, 0.125F}));
  EXPECT_EQ(four.position, (xyz{0, 5, 0}));
}

TEST_F(textured_arrays, are_read_by_range_or_by_index) {
  glDrawArrays(GL_QUADS, 10, 7);
  EXPECT_EQ(take_triangles(), (std::vector<corners>{{10, 11, 12}, {10, 12, 13}}));

  const u8 bytes[] = {255, 1, 2};
  const u16 shorts[] = {3, 65535, 4};
  const u32 ints[] = {5, 6, 40000};
  glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, bytes);
  glDrawElements(GL_TRIANGLE_STRIP, 3, GL_UNSIGNED_SHORT, shorts);
  glDrawElements(GL_POLYGON, 3, GL_UNSIGNED_INT, ints);
  EXPECT_EQ(take_triangles(), (std::vector<corners>{{1, 2, 255}, {3, 65535, 4}, {5, 6, 40000}}));

  // Element 3 replaces the middle vertex, 1, which gives {0, 2, 3}; element 4 replaces the oldest,
  // 0, and reverses the winding, which gives {2, 4, 3}.
  const u8 codes[] = {1, 3, 3, 2, 3};
  glEnableClientState(GL_REPLACEMENT_CODE_ARRAY_ZEQ);
  glReplacementCodePointerZEQ(GL_UNSIGNED_BYTE, 0, codes);
  glDrawArrays(triangle_list_mode, 0, 5);
  EXPECT_EQ(take_triangles(), (std::vector<corners>{{0, 1, 2}, {0, 2, 3}, {2, 4, 3}}));
}

// Arrays, indices, a display list and a plain buffer, over many tiles of a mipmapped texture.
TEST_F(textured_arrays, make_a_frame_that_allocates_nothing_once_repeated) {
  use_texture(64, 64, 7);
  std::vector<std::array<f32, 2>> texcoords(positions.size());
  for (usize i = 0; i < texcoords.size(); ++i) texcoords[i] = {0.37F * f32(i % 101), 0.11F * f32(i % 7)};
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(2, GL_FLOAT, 0, texcoords.data());
  const u16 indices[] = {9, 3, 65535, 7, 2, 40};
  const host_buffer buffer = mapped(GL_TRIANGLE_FAN, {{0, 0}, {3, 0.5F}, {2.5F, 3}, {0, 3}});
  list_rec list{};
  const auto frame = [&] {
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 300);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
    send(gl, buffer, &list);
    send(gl, buffer, nullptr);
    return take_vertices(device()).size();
  };
  const usize vertices = frame();
  EXPECT_GT(vertices, 600U);
  EXPECT_EQ(frame(), vertices);

  // The first two frames may allocate; only the third has to do without.
  const s64 before = allocations_tried();
  EXPECT_EQ(frame(), vertices);
  EXPECT_EQ(allocations_tried(), before);
  gl->dp_procs.delete_private_data(gl, &list);
}

}  // namespace
}  // namespace hxr::test
