/*
 * Calls entry points straight from the tables for immediate mode and compares the exact stores
 * that reach the device, in order. Most expectations are a reservation followed by the attributes
 * and the position, put together by the fixture's helpers. The tests also set shared state of the
 * context, such as the global alpha or the stipple word, between calls, so the order of the checks
 * within a test matters. Loops and vertices of four coordinates are run through glBegin and glEnd,
 * since their effect shows only there.
 */
#include "vertex/immediate.h"

#include <functional>

#include "tests/support/fixture.h"
#include "vertex/headers.h"

namespace hxr::test {
namespace {

struct immediate : pipeline_test {
  // The stores of one call through a slot of a table.
  template <class... Parameters, class... Arguments>
  stores sent(entry_point<Parameters...> slot, Arguments... arguments) {
    // The casts to the slot's own parameter types let the tests pass plain numbers to entry points
    // of any width.
    slot(gl, static_cast<Parameters>(arguments)...);
    return take_stores(device());
  }

  // x and y have neighbouring words, but z has one of a different pattern and comes last.
  static stores position(f32 x, f32 y, f32 z) { return {{0x1000c01, x}, {0x1000c02, y}, {0x1000483, z}}; }
  static stores color(f32 r, f32 g, f32 b, f32 a) {
    return {{0x1000c04, r}, {0x1000c05, g}, {0x1000c06, b}, {0x1000c07, a}};
  }
  static stores normal(f32 x, f32 y, f32 z) { return {{0x1000c08, x}, {0x1000c09, y}, {0x1000c0a, z}}; }
  // Counts stores and not words: a vertex of three doubles still asks for 3.
  static stores room(s32 entries) { return {reserve(entries)}; }

  template <class T>
  static stores three(u32 first, u32 step, T a, T b, T c) {
    // Doubles need a step of 2, as each fills two words: 0x1000c48, 0x1000c4a, 0x1000c4c. Narrower
    // values have one word address each and a step of 1.
    return {sized(first, a), sized(first + step, b), sized(first + 2 * step, c)};
  }
};

TEST_F(immediate, coordinates_go_as_floats_or_doubles_with_z_last) {
  const ptab& t = ci->general_ptab;
  const s16 shorts[] = {-3, 4, 5};
  EXPECT_EQ(sent(t.vertex3f, 1, 2, 3), room(3) + position(1, 2, 3));
  // 16777219 is 2^24 + 3, half way between two floats, and rounds to the even one, 16777220. The
  // missing z is sent as 0.
  EXPECT_EQ(sent(t.vertex2i, -7, 16777219), room(3) + position(-7, 16777220.0F, 0));
  EXPECT_EQ(sent(t.vertex3sv, shorts), room(3) + position(-3, 4, 5));
  EXPECT_EQ(sent(t.vertex2d, 0.1, 0.2),
            (stores{reserve(3), sized(0x1000c42, 0.1), sized(0x1000c44, 0.2), sized(0x10004c6, 0.0)}));
}

TEST_F(immediate, colours_keep_their_width_and_alpha_is_a_scaled_float) {
  const ptab& t = ci->general_ptab;
  ci->global_alpha = 0.5F;
  // The three colours keep the type they came in, but alpha is a float, already multiplied by the
  // global alpha.
  const auto with_alpha = [](const stores& rgb, f32 a) { return room(4) + rgb + stores{{0x1000c07, a}}; };
  const auto factor = [](u32 bits) { return std::bit_cast<f32>(bits); };
  // Alpha is not clamped: 3 * 0.5 is sent as 1.5.
  EXPECT_EQ(sent(t.color4f, 1, 2, 3, 3), room(4) + color(1, 2, 3, 1.5F));
  EXPECT_EQ(sent(t.color3ub, 255, 128, 0), with_alpha(three<u8>(0x1000c24, 1, 255, 128, 0), 0.5F));
  EXPECT_EQ(sent(t.color4d, 1, 2, 3, 0.5), with_alpha(three<f64>(0x1000c48, 2, 1, 2, 3), 0.25F));
  EXPECT_EQ(sent(t.color4b, 1, -2, 3, -128), with_alpha(three<s8>(0x1000c14, 1, 1, -2, 3), -64 * factor(0x3c010204)));
  EXPECT_EQ(sent(t.color4s, 1, -2, 3, 2), with_alpha(three<s16>(0x1000c14, 1, 1, -2, 3), factor(0x38000100)));
  EXPECT_EQ(sent(t.color4ub, 1, 2, 3, 2), with_alpha(three<u8>(0x1000c24, 1, 1, 2, 3), factor(0x3b808081)));
  EXPECT_EQ(sent(t.color4us, 1, 2, 3, 2), with_alpha(three<u16>(0x1000c24, 1, 1, 2, 3), factor(0x37800080)));
  EXPECT_EQ(sent(t.color4i, 1, -2, 3, INT32_MAX), with_alpha(three<s32>(0x1000c14, 1, 1, -2, 3), 0.5F));
  EXPECT_EQ(sent(t.color4ui, 1, 2, 3, UINT32_MAX), with_alpha(three<u32>(0x1000c24, 1, 1, 2, 3), 0.5F));

  // 2^24 + 1 lies half way between two floats, and each factor is a little more than a power of two: rounded once it
  // goes up, while a conversion to float beforehand would go down.
  EXPECT_EQ(sent(t.color4i, 0, 0, 0, -16777217).back(), bus_event(0x1000c07, -0x1.000002p-8F));
  EXPECT_EQ(sent(t.color4ui, 0, 0, 0, 16777217).back(), bus_event(0x1000c07, 0x1.000002p-9F));

  EXPECT_EQ(sent(gl->dp_procs.global_color4f, 1, 2, 3, 0.5),
            (stores{reserve(4), {0x1000404, 1.0F}, {0x1000405, 2.0F}, {0x1000406, 3.0F}, {0x1000407, 0.25F}}));
  // Any arithmetic would make this signalling not-a-number quiet, or trap.
  ci->global_alpha = 1;
  EXPECT_EQ(sent(gl->dp_procs.global_color4f, 0, 0, 0, factor(0x7fa00000)).back(), bus_event(0x1000407, 0x7fa00000));
}

// Colour material sends the current colour in place of a material; a global colour since then is the vertex colour
// the device should keep, so turning colour material off puts nothing back.
TEST_F(immediate, a_global_colour_leaves_colour_material_nothing_to_put_back) {
  const f32 red[] = {1, 0, 0, 1};
  const std::function<void()> global_colors[] = {
      [&] { gl->dp_procs.global_color3f(gl, 0, 1, 0); },
      [&] { gl->dp_procs.global_color4f(gl, 0, 1, 0, 1); },
  };
  glColorMaterial(GL_FRONT, GL_DIFFUSE);
  for (const auto& send : global_colors) {
    glEnable(GL_COLOR_MATERIAL);
    glBegin(GL_POINTS), gl->dispatch->materialfv(gl, GL_FRONT, GL_DIFFUSE, red), glEnd();
    // Without this the count of zero below would prove nothing, as there would be no colour to put
    // back.
    ASSERT_TRUE(ci->color_overwritten);
    send();
    // Drops the stores of the colour itself, so that only those of glDisable are counted.
    forget_all();
    glDisable(GL_COLOR_MATERIAL);
    EXPECT_EQ(std::ranges::count_if(take_writes(device()),
                                    [](const bus_event& one) {
                                      // Colour words exist with and without the bit 0x800.
                                      // Clearing it makes 0x1000c04 and 0x1000404 count alike.
                                      return (one.word & ~0x800U) >= 0x1000404 && (one.word & ~0x800U) <= 0x1000407;
                                    }),
              0)
        << (&send == global_colors ? "three components" : "four components");
  }
}

TEST_F(immediate, normals_keep_their_width_but_for_bytes) {
  const ptab& t = ci->general_ptab;
  EXPECT_EQ(sent(t.normal3d, 1, 2, 3), room(3) + three<f64>(0x1000c50, 2, 1, 2, 3));
  EXPECT_EQ(sent(t.normal3s, 1, -2, 3), room(3) + three<s16>(0x1000c18, 1, 1, -2, 3));
  // Bytes are the exception: they are divided by 127 and go out as floats.
  EXPECT_EQ(sent(t.normal3b, -127, 0, 127), room(3) + three<f32>(0x1000408, 1, -1, 0, 1));
}

TEST_F(immediate, an_index_goes_to_its_buffers_plane_and_avoids_the_transparent_one) {
  start({.window = {.planes = window_planes::color_index, .adjust_device_info = [](auto& about) {
                      // The two buffers need different codes, or the swap at the end of the test
                      // could not change the word that the index goes to.
                      about.pg_code[0] = 2;
                      about.pg_code[1] = 1;
                    }}});
  const ptab& t = ci->general_ptab;
  const auto one = [](u32 word, auto value) { return stores{reserve(1), {word, value}}; };
  // An integer index goes into the top byte and is clamped to 0 to 255: 300 becomes 0xff and -5
  // becomes 0. A floating index is divided by 255 instead.
  EXPECT_EQ(sent(t.indexi, 7), one(0x1000425, 0x07000000));
  EXPECT_EQ(sent(t.indexi, 300), one(0x1000425, 0xff000000));
  EXPECT_EQ(sent(t.indexs, -5), one(0x1000425, 0));
  EXPECT_EQ(sent(t.indexd, 255), one(0x1000405, 1.0F));
  EXPECT_EQ(sent(gl->dp_procs.global_indexf, 51), one(0x1000404, 0.2F));

  // From here on index 0 must be replaced by 255, which is 0xff000000 as an integer and 1.0 as a
  // float.
  ci->sov_state = {.on = true, .transparent = 0, .substitute = 255};
  EXPECT_EQ(sent(t.indexub, 0), one(0x1000425, 0xff000000));
  EXPECT_EQ(sent(t.indexf, 0.75), one(0x1000405, 1.0F));
  EXPECT_EQ(sent(t.indexf, 1), one(0x1000405, 1.0F / 255));
  // The float is truncated toward zero before the comparison, so an index between -1 and 0 is index 0 as well.
  for (const f32 below : {-0.5F, -0.99F}) {
    const f64 wider = below;
    for (const stores& seen :
         {sent(t.indexf, below), sent(t.indexfv, &below), sent(t.indexd, wider), sent(t.indexdv, &wider)})
      EXPECT_EQ(seen, one(0x1000405, 1.0F)) << below;
  }
  // Index -1 is not the transparent one, and a floating index is not clamped, so it passes as it
  // is.
  EXPECT_EQ(sent(t.indexf, -1), one(0x1000405, -1.0F / 255));
  EXPECT_EQ(sent(t.indexd, -0.9999999999), one(0x1000405, -1.0F / 255));  // rounded to -1 first

  window->swap_proc(&*window, nullptr);
  EXPECT_EQ(sent(t.indexi, 7), one(0x1000424, 0x07000000));
  // A window of colour indices drops the colour of a combined call and reserves room for the
  // position alone.
  EXPECT_EQ(sent(t.Color3fVertex3f, 9, 9, 9, 1, 2, 3), room(3) + position(1, 2, 3));
}

TEST_F(immediate, texture_coordinates_are_only_kept) {
  const ptab& t = ci->general_ptab;
  EXPECT_EQ(sent(t.texcoord1s, 32767), stores{});
  EXPECT_EQ(ci->cur_texcoord, (std::array<f32, 4>{32767, 0, 0, 1}));
  sent(t.texcoord4d, 1, 2, 3, 4);
  // The form with two coordinates replaces s and t only; 3 and 4 stay from the call before.
  sent(t.TexCoord2fVertex3f, 5, 6, 0, 0, 0);
  EXPECT_EQ(ci->cur_texcoord, (std::array<f32, 4>{5, 6, 3, 4}));
}

TEST_F(immediate, a_replacement_code_becomes_the_header) {
  for (const auto& [code, header] : {std::pair<u8, u32>{1, 3}, {2, 0xb}, {3, 7}, {7, 7}})
    EXPECT_EQ(sent(ci->general_ptab.replacementcodeubv, &code), (stores{reserve(1), {0x1000c20, header}}));
}

TEST_F(immediate, grid_points_are_evaluated_by_the_host_and_end_exactly) {
  // Point 7 of 7 must be the given end 0.7 itself, not a sum of steps that may round differently.
  // In the second grid, point 4 of 4 is 1, and point 1 of 8 between 2 and 4 is 2.25.
  gl->map_grid1 = {0.1F, 0.7F, 7};
  gl->map_grid2 = {0, 1, 4, 2, 4, 8};
  ci->general_ptab.evalpoint1(gl, 7);
  ci->general_ptab.evalpoint2(gl, 4, 1);
  ci->general_ptab.evalcoord2d(gl, 0.1, 0.5);
  take_faults();  // the host stand-in has no maps
  EXPECT_EQ(calls->take(),
            (std::vector{call("tkaDoEvalCoord1", 0.7F), call("tkaEvalSendData"), call("tkaDoEvalCoord2", 1, 2.25),
                         call("tkaEvalSendData"), call("tkaDoEvalCoord2", 0.1F, 0.5), call("tkaEvalSendData")}));
}

TEST_F(immediate, a_whole_vertex_takes_one_reservation) {
  const f32 st[] = {0, 0}, rgba[] = {1, 2, 3, 4}, n[] = {5, 6, 7}, xyz[] = {8, 9, 10};
  // Four for the colour and three each for normal and position; the texture coordinates cause no
  // store.
  EXPECT_EQ(sent(ci->general_ptab.TexCoord2fColor4fNormal3fVertex3fv, st, rgba, n, xyz),
            room(10) + color(1, 2, 3, 4) + normal(5, 6, 7) + position(8, 9, 10));
  EXPECT_EQ(sent(ci->general_ptab.Color4ubVertex2f, 1, 2, 3, 255, 8, 9),
            room(7) + three<u8>(0x1000c24, 1, 1, 2, 3) + (stores{{0x1000c07, 1.0F}}) + position(8, 9, 0));
}

TEST_F(immediate, each_segment_of_lines_starts_afresh_and_reloads_its_stipple) {
  const ptab& t = ci->lines_ptab;
  const stores restart{{0x100054c, 0}};
  // Both vertices of a segment reserve 5, three for the position and two for the restart and the
  // stipple, whether or not these are sent.
  EXPECT_EQ(sent(t.vertex2f, 1, 2), room(5) + restart + position(1, 2, 0));
  // Set in the middle of a segment, the stipple must wait: the second vertex does not send it, the
  // next segment's first one does.
  ci->lines().stipple_word = 0x10f0f0;
  EXPECT_EQ(sent(t.vertex2f, 3, 4), room(5) + position(3, 4, 0));

  gl->fifo_free = 50;
  t.Normal3fVertex3f(gl, 0, 0, 1, 5, 6, 7);
  // Loads are listed too, because the one before the stipple store is part of the expected order.
  EXPECT_EQ(take_accesses(device()),
            room(8) + restart + (stores{load(0x1000250), {0x10000c3, 0x10f0f0}}) + normal(0, 0, 1) + position(5, 6, 7));
}

TEST_F(immediate, a_loop_is_closed_with_what_was_given_up_to_its_first_vertex) {
  const auto closing = [&](auto draw) {
    glBegin(GL_LINE_LOOP);
    draw(*gl->dispatch);
    // Leaves only what glEnd itself writes to close the loop.
    forget_all();
    glEnd();
    return take_writes(device());
  };
  ci->global_alpha = 0.5F;
  // The closing vertex goes out as floats whatever types were given, with the global alpha applied
  // once. The green set after the first vertex must not appear.
  EXPECT_EQ(closing([&](const ptab& t) {
              t.color3ub(gl, 255, 0, 0);
              t.normal3s(gl, 0, 0, 32767);
              t.vertex2d(gl, 1, 2);
              t.color3f(gl, 0, 1, 0);
              t.vertex3f(gl, 3, 4, 5);
            }),
            color(1, 0, 0, 0.5F) + normal(0, 0, 1) + position(1, 2, 0));
  // No colour came before the first vertex, so none is sent at the close, although the second
  // vertex had one.
  EXPECT_EQ(closing([&](const ptab& t) {
              t.Normal3fVertex3f(gl, 0, 1, 0, 1, 2, 3);
              t.Color4fNormal3fVertex3f(gl, 1, 1, 1, 1, 1, 0, 0, 4, 5, 6);
            }),
            normal(0, 1, 0) + position(1, 2, 3));

  // An evaluated vertex comes back through the loop's own table, and counts as the loop's first.
  EXPECT_EQ(closing([&](const ptab& t) {
              t.evalcoord1f(gl, 2);
              t.vertex3f(gl, 4, 5, 6);
            }),
            position(2, 0, 0));
  take_faults();  // the host stand-in has no maps
}

TEST_F(immediate, header_writers_open_each_kind_of_primitive) {
  ci->cur_prim = GL_LINE_STRIP;
  EXPECT_EQ(sent(&tka_hxr_output_points_hdr), (stores{reserve(2), {0x100054c, 0x15754}, {0x1000420, 1}}));
  EXPECT_EQ(sent(&tka_hxr_output_line_hdr), (stores{reserve(3), {0x100054c, 0x15755}, {0x1000420, 1}}));
  ci->lines().stipple_word = 0xff;
  EXPECT_EQ(sent(&tka_hxr_output_line_hdr),
            (stores{reserve(3), {0x10000c3, 0xff}, {0x100054c, 0x15755}, {0x1000420, 1}}));
  // The filled strip ignores the stipple word that is still set, while the hollow one sends it
  // after the header; lines send it before theirs.
  ci->cur_prim = GL_QUAD_STRIP;
  EXPECT_EQ(sent(&tka_hxr_output_tri_strip_hdr), (stores{reserve(2), {0x100054c, 0x15757}, {0x1000420, 7}}));
  EXPECT_EQ(sent(&tka_hxr_output_hollow_tri_strip_hdr),
            (stores{reserve(3), {0x100054c, 0x15757}, {0x1000420, 7}, {0x10000c3, 0xff}}));
}

TEST_F(immediate, a_vertex_with_its_own_header_reloads_the_stipple_only_where_a_segment_starts) {
  const f32 v[] = {1, 2, 3};
  const auto vertex = [](u32 header, f32 z) {
    return stores{{0x1000420, header}, {0x1000401, 1.0F}, {0x1000402, 2.0F}, {0x1000483, z}};
  };
  // The forms with two coordinates send z as 0, although v has a third value.
  EXPECT_EQ(sent(&tka_hxr_output_vertex2fv_flag, v, 0x20), room(4) + vertex(0x20, 0));
  EXPECT_EQ(sent(&tka_hxr_output_vertex3fv_flag_lpat, v, 1), room(5) + vertex(1, 3));
  // Header 0 marks the start of a segment, so the stipple is stored, even as 0. With header 1 the
  // same 5 entries are reserved but no stipple is sent.
  EXPECT_EQ(sent(&tka_hxr_output_vertex2fv_flag_lpat, v, 0), room(5) + (stores{{0x10000c3, 0}}) + vertex(0, 0));
}

TEST_F(immediate, a_whole_vertex_of_four_coordinates_reaches_the_host_by_way_of_the_device) {
  glBegin(GL_POINTS);
  // The last store is the normal's z and not a coordinate: the attributes go to the device and are
  // read back from there, while the position goes to the host.
  EXPECT_EQ(sent(gl->dispatch->TexCoord4fColor4fNormal3fVertex4f, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 2, 4, 6, 2).back(),
            bus_event(0x1000c0a, 1.0F));
  ASSERT_EQ(gl->vertices.open.vertices.size(), 1U);
  EXPECT_THAT(gl->vertices.open.vertices[0].color, testing::ElementsAre(0, 1, 0, 1));
  EXPECT_THAT(gl->vertices.open.vertices[0].position, testing::ElementsAre(2, 4, 6, 2));
  glEnd();
}

}  // namespace
}  // namespace hxr::test
