// The same geometry by every road to the geometry engine.
#include <functional>
#include <numeric>

#include "tests/primitive/slots.h"

namespace hxr::test {
namespace {

constexpr s32 vertex_count = 38;  // two bursts and a tail in every fixed-shape loop

// Bits, so that one layout can combine them; a position is present in any case.
enum attribute : u32 { normal = 1, rgb = 2, rgba = 4, flat = 8 };  // flat: z is left out

struct corner {
  std::array<f32, 4> color;
  std::array<f32, 3> normal, position;
};

// Steps of 1 / 64 and 1 / 128 are exact in floats, so results can be compared for equality. Vertex
// 3 has x = 0.046875, y = 1 and z = 0.0234375. The alternating y keeps the triangles of a strip
// from collapsing into a line.
corner corner_at(s32 i) {
  const auto n = static_cast<f32>(i);
  return {{n / 64, 0.25F, 1 - n / 64, 0.5F}, {n, -n, 2}, {n / 64, static_cast<f32>(i % 2), n / 128}};
}

// A triangle list starts afresh now and then, and otherwise replaces one vertex or the other.
u32 code_at(s32 i) { return i % 13 == 0 ? RC_RESTART : i % 2 != 0 ? RC_REPLACE_OLDEST : RC_REPLACE_MIDDLE; }
bool is_list(u32 mode) { return mode == triangle_list_mode; }

// One choice of attributes, with its names on the different roads: the format of a packed buffer
// and that of interleaved arrays, both without and with a replacement code in front.
struct layout {
  u32 attributes;
  u64 format;
  u32 interleaved;
  u64 list_format;       // the same behind a replacement code
  u32 list_interleaved;  // none for a position of two coordinates

  bool has(u32 any) const { return (attributes & any) != 0; }
  // Layouts take a prefix of the corner's values: three colors leave out alpha, and two
  // coordinates leave out z.
  s32 colors() const { return has(rgba) ? 4 : has(rgb) ? 3 : 0; }
  s32 coordinates() const { return has(flat) ? 2 : 3; }
  s32 floats() const { return colors() + (has(normal) ? 3 : 0) + coordinates(); }
  s32 codes(u32 mode) const { return is_list(mode) ? 1 : 0; }
  s32 words(u32 mode) const { return codes(mode) + floats(); }
};

constexpr layout layouts[] = {{0, 0x06, GL_V3F, 0x0e06, GL_R1UI_V3F_ZEQ},
                              {flat, 0x05, GL_V2F, 0x0e05, 0},
                              {normal, 0x0906, GL_N3F_V3F, 0x0e0906, GL_R1UI_N3F_V3F_ZEQ},
                              {rgb, 0x0106, GL_C3F_V3F, 0x0e0106, GL_R1UI_C3F_V3F_ZEQ},
                              {rgba | normal, 0x020906, GL_C4F_N3F_V3F, 0x0e020906, GL_R1UI_C4F_N3F_V3F_ZEQ}};

// The elements of every vertex in order, each behind its tag.
std::vector<std::vector<u32>> items_of(u32 mode, const layout& form) {
  std::vector<std::vector<u32>> items;
  const auto add = [&](u32 tag, const f32* values, s32 count) {
    items.push_back({tag});
    for (s32 i = 0; i < count; ++i) items.back().push_back(word_of(values[i]));
  };
  for (s32 i = 0; i < vertex_count; ++i) {
    const corner c = corner_at(i);
    // The order is code, color, normal, position. The position must come last, because it
    // completes the vertex with whatever has been set before it.
    if (is_list(mode)) items.push_back({16, code_at(i)});
    if (form.colors() != 0) add(form.has(rgba) ? 4 : 3, c.color.data(), form.colors());
    if (form.has(normal)) add(11, c.normal.data(), 3);
    add(form.has(flat) ? 7 : 8, c.position.data(), form.coordinates());
  }
  return items;
}

std::vector<u32> records_of(const layout& form, u32 mode = GL_POINTS) {
  std::vector<u32> records;
  // Drops the leading tag of each item, and what remains is the packed record. A list record with
  // four colors and a normal has 1 + 4 + 3 + 3 = 11 words, as layout::words counts.
  for (const auto& item : items_of(mode, form)) records.insert(records.end(), item.begin() + 1, item.end());
  return records;
}

// Each road draws the same vertices in one mode and layout, and all have one signature so that a
// table can hold them. Callers draw by some road and then take the primitives made.
struct roads : slot_test {
  using road = void (roads::*)(u32 mode, const layout&);

  // The plainest road, and the one whose results the others are measured against.
  void immediate(u32 mode, const layout& form) {
    glBegin(mode);
    for (s32 i = 0; i < vertex_count; ++i) {
      const corner c = corner_at(i);
      if (is_list(mode)) glReplacementCodeuiZEQ(code_at(i));
      if (form.colors() != 0) (form.has(rgba) ? glColor4fv : glColor3fv)(c.color.data());
      if (form.has(normal)) glNormal3fv(c.normal.data());
      (form.has(flat) ? glVertex2fv : glVertex3fv)(c.position.data());
    }
    glEnd();
  }
  void tagged_buffer(u32 mode, const layout& form) { draw(mode, tagged(items_of(mode, form))); }
  void packed_buffer(u32 mode, const layout& form) {
    draw(mode, packed(is_list(mode) ? form.list_format : form.format, records_of(form, mode)));
  }
  void interleaved_arrays(u32 mode, const layout& form) {
    const u32 format = is_list(mode) ? form.list_interleaved : form.interleaved;
    if (format == 0) return separate_arrays(mode, form);  // no interleaved format has a code and two coordinates
    glInterleavedArrays(format, 0, odd_copy(mode, form));
    // Vertex 0 is the filler record in front of the data, so drawing starts at 1.
    draw_arrays(mode, 1, vertex_count);
  }
  void separate_arrays(u32 mode, const layout& form) {
    point_at(mode, form);
    draw_arrays(mode, 1, vertex_count);
  }
  // Index 0 is left out, as it names the filler record. The last index is 38, which fits even the
  // 8-bit type.
  template <class Index, u32 Type>
  void elements(u32 mode, const layout& form) {
    std::vector<Index> indices(vertex_count);
    std::iota(indices.begin(), indices.end(), Index{1});
    point_at(mode, form);
    draw_elements(mode, vertex_count, Type, indices.data());
  }

  // At an odd address, behind one record that is not to be drawn.
  const u8* odd_copy(u32 mode, const layout& form) {
    const std::vector<u32> records = records_of(form, mode);
    // With a normal and a position a record is 24 bytes. Data then start at byte 25, and the
    // returned address is byte 1, so vertex 1 lies at 1 + 24. All the floats are misaligned, which
    // a plain aligned load may not survive.
    const usize skipped = 1 + 4 * static_cast<usize>(form.words(mode));
    // Arrays are read when drawn, so the bytes live in a member beyond this call. The new block
    // replaces the old one and leaves earlier pointers stale; callers must point the arrays at it
    // again.
    memory = std::vector<u8>(skipped + 4 * records.size());
    std::memcpy(&memory[skipped], records.data(), 4 * records.size());
    return &memory[1];
  }

  void point_at(u32 mode, const layout& form) {
    // The position ends the record and is found from its end. For a list with four colors and a
    // normal the stride is 44 bytes, with colors at 4, normals at 20 and the position at 44 - 12 =
    // 32.
    const u8* first = odd_copy(mode, form);
    const s32 stride = 4 * form.words(mode);
    only_vertex_array(form.coordinates(), GL_FLOAT, stride, first + stride - 4 * form.coordinates());
    if (is_list(mode))
      glEnableClientState(GL_REPLACEMENT_CODE_ARRAY_ZEQ), glReplacementCodePointerZEQ(GL_UNSIGNED_INT, stride, first);
    const u8* colors = first + 4 * form.codes(mode);
    if (form.colors() != 0)
      glEnableClientState(GL_COLOR_ARRAY), glColorPointer(form.colors(), GL_FLOAT, stride, colors);
    if (form.has(normal))
      glEnableClientState(GL_NORMAL_ARRAY), glNormalPointer(GL_FLOAT, stride, colors + 4 * form.colors());
  }

  // Headers differ from road to road, but not what they make. Attributes that the layout lacks are anyone's.
  std::vector<standin::engine_primitive> take_drawn(const layout& form) {
    auto drawn = take_primitives(device());
    for (auto& primitive : drawn) {
      for (auto& vertex : primitive.vertices) {
        vertex.header = 0;
        if (form.colors() == 0) vertex.color = {};
        if (!form.has(normal)) vertex.normal = {};
      }
    }
    // Removes what else was recorded, so that the next draw is judged on its own.
    forget_all();
    return drawn;
  }

  static constexpr road all[] = {&roads::immediate,
                                 &roads::tagged_buffer,
                                 &roads::packed_buffer,
                                 &roads::interleaved_arrays,
                                 &roads::separate_arrays,
                                 &roads::elements<u8, GL_UNSIGNED_BYTE>,
                                 &roads::elements<u16, GL_UNSIGNED_SHORT>,
                                 &roads::elements<u32, GL_UNSIGNED_INT>};

  // Backs the client arrays from one draw to the next.
  std::vector<u8> memory;
};

TEST_F(roads, give_the_engine_the_same_primitives_in_any_order) {
  glViewport(0, 0, 4, 4);  // the pixels are of no interest, and take the model long

  // Of 38 vertices, by mode; the triangle list starts afresh at 0, 13 and 26.
  constexpr usize primitives[] = {38, 19, 38, 37, 12, 36, 36, 9, 18, 36, 11 + 11 + 10};
  std::vector<standin::engine_primitive> expected[std::size(primitives)][std::size(layouts)];
  // The modes are numbered from 0 for points to 9 for polygons, with the triangle list at 10, so
  // the number serves as the index. Vertices left over make nothing: 38 / 3 gives 12 triangles,
  // and 38 / 4 gives 9 quads.
  for (u32 mode = 0; mode < std::size(primitives); ++mode) {
    for (usize form = 0; form < std::size(layouts); ++form) {
      immediate(mode, layouts[form]);
      expected[mode][form] = take_drawn(layouts[form]);
      ASSERT_EQ(expected[mode][form].size(), primitives[mode]);
    }
  }

  // Each step changes one of the three, so that whatever is kept for the other two is put to the test.
  const s64 allocations = allocations_tried();
  u32 mode = 0, form = 0, way = 0, random = 1;
  for (int step = 0; step < 4000; ++step) {
    // A fixed start makes each run take the same path, and unsigned overflow simply wraps. The
    // choice uses the upper half, because the low bits of such a generator repeat after a few
    // steps.
    random = random * 1664525 + 1013904223;
    const u32 pick = random >> 16;
    if (step % 3 == 0) mode = pick % std::size(primitives);
    if (step % 3 == 1) form = pick % std::size(layouts);
    if (step % 3 == 2) way = pick % std::size(all);
    std::invoke(all[way], this, mode, layouts[form]);
    ASSERT_EQ(take_drawn(layouts[form]), expected[mode][form])
        << "step " << step << ": mode " << mode << ", layout " << form << ", road " << way;
  }
  EXPECT_EQ(allocations_tried(), allocations);
}

TEST_F(roads, draw_again_in_each_clip_pass) {
  // This window needs three clip passes, so a road has to send its 36 triangles three times. One
  // that used up its data or its state in the first pass would fall short of 108.
  start({.environment = {"HXR_NO_WID_CLIP"}, .visible = checkerboard()});
  for (const road way : all) {
    (this->*way)(GL_TRIANGLE_STRIP, layouts[2]);
    EXPECT_EQ(values_at(take_writes(device()), 0x1000088).size(), 3U);
    EXPECT_EQ(take_drawn(layouts[2]).size(), 3U * 36);
  }
}

// Between two draws of the same data nothing changes but the state: no call tells the pipeline of new arrays.
struct kept_choices : slot_test {
  // Hands the check a function that draws, once for a packed buffer and once for arrays on the
  // same records. The arrays are set before the check, so that no pointer call falls between its
  // draws. The restart in between keeps state changed by the first check away from the second.
  void each_streaming_road(u32 mode, const layout& form, const std::function<void(std::function<void()>)>& check) {
    const host_buffer buffer = packed(form.format, records_of(form));
    check([&] { draw(mode, buffer); });
    start();
    glInterleavedArrays(form.interleaved, 0, buffer.data.data());
    check([&] { draw_arrays(mode, 0, vertex_count); });
  }
};

TEST_F(kept_choices, follow_the_global_alpha) {
  each_streaming_road(GL_TRIANGLE_STRIP, layouts[4], [&](auto draw_it) {
    draw_it();
    // Makes sure that the first draw really streamed; otherwise the second would prove nothing
    // about leaving the stream.
    EXPECT_FALSE(take_stream_bytes(device()).empty());
    glEnable(GL_GLOBAL_ALPHA_ZEQ), glGlobalAlphaFactorfZEQ(0.5F);
    draw_it();
    // The records hold an alpha of 0.5, and the factor halves it to 0.25. Copying them unchanged
    // would still give 0.5.
    EXPECT_EQ(take_vertices(device()).back().color[3], 0.25F);
  });
}

TEST_F(kept_choices, follow_the_polygon_mode) {
  each_streaming_road(GL_POLYGON, layouts[0], [&](auto draw_it) {
    draw_it();
    // The third vertex of a polygon is the first to close a triangle. Its edge back to the start
    // is a diagonal, which must be hidden once only outlines are drawn: 0x40 is added to 0xb.
    EXPECT_EQ(take_headers()[2], 0xbU);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    draw_it();
    EXPECT_EQ(take_headers()[2], 0x4bU);
  });
}

TEST_F(kept_choices, follow_the_line_stipple_which_restarts_with_each_segment) {
  each_streaming_road(GL_LINES, layouts[0], [&](auto draw_it) {
    draw_it();
    glLineStipple(2, 0x0f0f), glEnable(GL_LINE_STIPPLE);
    forget_all();
    draw_it();
    // One store comes from the changed state and one from each of the 19 segments, 20 in all.
    // Sending the lines as one unbroken stream would let the pattern run on from segment to
    // segment.
    EXPECT_EQ(values_at(take_writes(device()), LINE_PATTERN), std::vector<u32>(1 + vertex_count / 2, 0x200f0f));
  });
}

TEST_F(kept_choices, do_not_carry_a_block_copy_into_a_triangle_list) {
  const host_buffer list = packed(0x0e06, words(1, 0.F, 0.F, 0.F, 2, 1.F, 0.F, 0.F, 3, 1.F, 1.F, 0.F));
  // Points have no use for the codes, so the records may go out as they are. A triangle list in
  // the same format must turn codes 1, 2 and 3 into headers 3, 0xb and 7, which a plain copy would
  // not do.
  draw(GL_POINTS, list);
  forget_all();
  draw(triangle_list_mode, list);
  EXPECT_EQ(take_headers(), words(3, 0xb, 7));
}

}  // namespace
}  // namespace hxr::test
