#include "tessellate/tile_caches.h"

#include "tessellate/cutting_stage.h"
#include "tessellate/parsers.h"
#include "tests/tessellate/textured_rig.h"
#include "texture/residency.h"

namespace hxr::test {
namespace {

using by_tile = textured_test;
using testing::ElementsAre;

// Three triangles, each at one point of the texture, in that order; vertex n has x = n.
host_buffer triangles_at(std::initializer_list<f32> s_of_each) {
  host_buffer buffer{GL_TRIANGLES, 0x0b05, with_texcoord | with_position, {}};
  f32 x = 1;
  for (const f32 s : s_of_each)
    for (s32 corner = 0; corner < 3; ++corner) buffer.data = join({buffer.data, words(s, 0.5F, x++, 0.0F)});
  return buffer;
}

// A tile goes to the device once, in the order in which the batch first reached it, with all its vertices behind it
// in the order in which they were cut.
TEST_F(by_tile, each_tile_is_loaded_once_in_the_order_first_reached_and_followed_by_all_its_vertices) {
  constexpr u8 left = 0x11, right = 0x22;
  std::vector<u8> texels(4 * 32 * 16);
  for (usize i = 0; i < texels.size(); ++i) texels[i] = i / 4 % 32 < 16 ? left : right;
  glBindTexture(GL_TEXTURE_2D, 99);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 32, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  set_parameter(GL_TEXTURE_MIN_FILTER, GL_LINEAR);

  // The right tile, the left one, and the right one again.
  const auto sent = draw(triangles_at({0.75F, 0.25F, 0.75F}));
  std::vector<f32> order;
  for (const standin::engine_vertex& vertex : sent) order.push_back(vertex.position[0]);
  EXPECT_THAT(order, ElementsAre(1, 2, 3, 7, 8, 9, 4, 5, 6));

  std::vector<u32> landmarks;  // the level's words, the start of each load and each vertex format
  for (const bus_event& store : take_writes(device()))
    if (store.word == 0x10008d3 || store.word == 0x1000d56 || store.word == 0x1000544) landmarks.push_back(store.word);
  EXPECT_THAT(landmarks, ElementsAre(0x10008d3, 0x1000d56, 0x1000544, 0x1000d56, 0x1000544));

  // An untiled load is 300 texels of 4 bytes, and a cached vertex 6 words.
  const std::vector<u8> stream = take_stream_bytes(device());
  ASSERT_EQ(stream.size(), 1200 + 6 * 24 + 1200 + 3 * 24U);
  EXPECT_EQ(stream[0], right);
  EXPECT_EQ(stream[1200 + 6 * 24], left);
}

// What a flush was given: for each tile, its number, how many words it has, and the words that differ from the one
// before them.
struct instalment {
  std::vector<u32> tiles, words;
  std::vector<std::vector<u32>> changes;
};

instalment instalment_of(const tile_vertices& vertices) {
  instalment seen;
  for (const tile_cache& cache : vertices.tiles) {
    seen.tiles.push_back(cache.tile);
    seen.words.push_back(cache.words);
    std::vector<u32>& changes = seen.changes.emplace_back();
    for (const u32 word : vertices.words.subspan(cache.first, cache.words))
      if (changes.empty() || changes.back() != word) changes.push_back(word);
  }
  return seen;
}

std::vector<instalment> flushed;

void keep_flush(gl_context* /*gl*/, const tex_private& /*tex*/, const tile_vertices& vertices) {
  flushed.push_back(instalment_of(vertices));
}

// Past 2^23 words, what is held is drawn before the next piece. Each instalment is a flush of its own, which sends the
// level's words and loads each of its tiles: here the second tile twice. No strip goes on across the break.
TEST_F(by_tile, a_batch_too_large_to_hold_is_drawn_in_instalments) {
  tex_private* tex = bound_texture(gl);
  ASSERT_TRUE(tex != nullptr && make_resident(gl, *tex));
  flushed.clear();
  tile_caches caches(gl, *tex, 0, keep_flush);
  constexpr u32 quarter = tile_caches::max_words / 4;
  const auto cut = [&](tile_origin origin, u32 words, u32 mark) {
    u32* out = caches.append(origin, words);
    ASSERT_NE(out, nullptr);
    std::fill_n(out, words, mark);
  };
  constexpr tile_origin first{0, 0}, second{256, 0};  // tiles 0 and 1 of 4 x 4
  cut(first, quarter, 1);
  cut(second, quarter, 2);
  cut(first, quarter, 3);
  cut(second, quarter, 4);
  EXPECT_TRUE(flushed.empty());
  EXPECT_TRUE(caches.full());
  EXPECT_TRUE(caches.holds_whole_batch());

  cut(second, 6, 5);
  ASSERT_EQ(flushed.size(), 1U);
  EXPECT_THAT(flushed[0].tiles, ElementsAre(0, 1));
  EXPECT_THAT(flushed[0].words, ElementsAre(2 * quarter, 2 * quarter));
  EXPECT_THAT(flushed[0].changes, ElementsAre(ElementsAre(1, 3), ElementsAre(2, 4)));
  EXPECT_FALSE(caches.full());
  EXPECT_FALSE(caches.holds_whole_batch());

  const instalment rest = instalment_of(caches.take());
  EXPECT_THAT(rest.tiles, ElementsAre(1));
  EXPECT_THAT(rest.words, ElementsAre(6));
  EXPECT_THAT(rest.changes, ElementsAre(ElementsAre(5)));
}

// The header and x of each vertex that a flush sends for tile 0, in order.
using strip_vertex = std::pair<u32, f32>;
std::vector<std::vector<strip_vertex>> strip_flushed;

void keep_strip(gl_context* /*gl*/, const tex_private& /*tex*/, const tile_vertices& vertices) {
  constexpr u32 vertex_words = 6;  // header, x, y, z, s, t
  std::vector<strip_vertex>& seen = strip_flushed.emplace_back();
  for (const tile_cache& cache : vertices.tiles) {
    if (cache.tile != 0) continue;
    for (u32 at = 0; at < cache.words; at += vertex_words) {
      const u32* vertex = &vertices.words[cache.first + at];
      seen.emplace_back(vertex[0], std::bit_cast<f32>(vertex[1]));
    }
  }
}

// A smooth strip within a tile goes out as a run: three vertices that open it, the first restarting, and then one
// that replaces the oldest for each further triangle. Behind an instalment the device has loaded its tile again and
// holds no strip, so the run opens there anew with the last two vertices before the break and the next one; the first
// of them restarts with the winding of the triangle they make, reversed in the strip's second, fourth, ...
TEST_F(by_tile, a_strip_opens_again_behind_an_instalment) {
  using v = strip_vertex;
  struct {
    const char* where;
    u32 room;  // words left under 2^23 once the filler is in; a triangle that opens a run takes 18, one more 6
    std::vector<v> before, after;
  } const cases[] = {
      {"full after the first triangle", 18, {{0, 1}, {4, 2}, {4, 3}}, {{0x10, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}}},
      {"full after the second", 24, {{0, 1}, {4, 2}, {4, 3}, {4, 4}}, {{0, 3}, {4, 4}, {4, 5}, {4, 6}}},
      // Short of full, the second triangle still joins the run, and the caches go past 2^23 words.
      {"a word short after the first", 19, {{0, 1}, {4, 2}, {4, 3}, {4, 4}}, {{0, 3}, {4, 4}, {4, 5}, {4, 6}}},
  };
  tex_private* tex = bound_texture(gl);
  ASSERT_TRUE(tex != nullptr && make_resident(gl, *tex));
  // Six vertices of a strip in tile 0 of the 4 x 4; vertex n has x = n.
  std::vector<source_vertex> strip;
  for (s32 n = 1; n <= 6; ++n) strip.push_back({{{f32(n), 0, 0}, {}, {}}, {0.1F, 0.1F}});
  // The begin makes the strip the mode being drawn, which the assembler and the cutting stage follow.
  const host_buffer format{GL_TRIANGLE_STRIP, 0x0b05, with_texcoord | with_position, {}};

  for (const auto& one : cases) {
    SCOPED_TRACE(one.where);
    strip_flushed.clear();
    bracket(gl, format, nullptr, [&] {
      tile_caches caches(gl, *tex, 0, keep_strip);
      const u32 filler = tile_caches::max_words - one.room;
      u32* out = caches.append({256, 0}, filler);  // tile 1
      ASSERT_NE(out, nullptr);
      std::fill_n(out, filler, 0);
      cutting_stage stage(*gl, *tex, *tess_funcs_for(false, false), caches);
      assembler triangles(context_of(gl), stage);
      triangles.begin(0);
      triangles.add(strip);
      keep_strip(gl, *tex, caches.take());
    });
    ASSERT_EQ(strip_flushed.size(), 2U);
    EXPECT_EQ(strip_flushed[0], one.before);
    EXPECT_EQ(strip_flushed[1], one.after);
  }
}

}  // namespace
}  // namespace hxr::test
