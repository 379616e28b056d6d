#include "tests/tessellate/textured_rig.h"

namespace hxr::test {
namespace {

// A right triangle of so many pixels each way, over the whole texture: s, t, x and y of each vertex.
std::vector<f32> triangle(f32 pixels) { return {0, 0, 0, 0, 1, 0, pixels, 0, 0, 1, 0, pixels}; }

// The same as a quad, whose two triangles are alike.
std::vector<f32> square(f32 pixels) { return {0, 0, 0, 0, 1, 0, pixels, 0, 1, 1, pixels, pixels, 0, 1, 0, pixels}; }

std::vector<f32> operator+(std::vector<f32> first, const std::vector<f32>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The items of a tagged buffer that gives each vertex its own coordinates.
word_list tagged(const std::vector<f32>& vertices) {
  word_list items;
  for (usize i = 0; i + 3 < vertices.size(); i += 4)
    items = join({items, texcoord_item(vertices[i], vertices[i + 1]), vertex_item(vertices[i + 2], vertices[i + 3])});
  return items;
}

struct start_level : textured_test {
  void SetUp() override {
    textured_test::SetUp();
    glViewport(0, 0, 128, 128);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, 128, 0, 128, -1, 1);
    use(256, 256, 9);
  }

  void use(s32 width, s32 height, s32 count) {
    use_texture(width, height, count);
    levels = static_cast<u32>(count);
  }

  // The device is told how many levels lie below the start level.
  u32 take_level() { return levels - 1 - values_at(take_writes(device()), 0x10008d3).at(0); }

  // The same by all four parsers; the buffer of several holds each triangle in one of its own.
  u32 level_of(const std::vector<f32>& vertices) {
    host_buffer buffer{GL_TRIANGLES, 0x0b05, with_texcoord | with_position, {}};
    for (const f32 value : vertices) buffer.data.push_back(word_of(value));
    draw(buffer);
    const u32 level = take_level();

    const auto count = static_cast<s32>(vertices.size() / 4);
    const std::vector<u32> lengths(static_cast<usize>(count / 3), 48);
    bracket(gl, buffer, nullptr, [&] {
      gl->dp_procs.process_multi_vertex_list(gl, u32(lengths.size()), lengths.data(), 0, buffer.data.data(), nullptr);
    });
    EXPECT_EQ(take_level(), level);

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 16, vertices.data());
    glVertexPointer(2, GL_FLOAT, 16, &vertices[2]);
    glDrawArrays(GL_TRIANGLES, 0, count);
    EXPECT_EQ(take_level(), level);

    std::vector<u8> backward;
    for (s32 i = count; i-- > 0;) backward.push_back(static_cast<u8>(i));
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_BYTE, backward.data());
    EXPECT_EQ(take_level(), level);
    return level;
  }

  // Tagged buffers that lie back to back, as one call of several; a single one gives the same by itself.
  u32 tagged_level_of(u32 mode, const std::vector<word_list>& buffers) {
    host_buffer all{mode, 0, with_texcoord | with_position | (mode == triangle_list_mode ? with_code : 0), {}};
    std::vector<u32> lengths;
    for (const word_list& buffer : buffers) {
      all.data = join({all.data, buffer});
      lengths.push_back(static_cast<u32>(buffer.size() * sizeof(u32)));
    }
    bracket(gl, all, nullptr, [&] {
      gl->dp_procs.process_multi_vertex_list(gl, u32(lengths.size()), lengths.data(), 0, all.data.data(), nullptr);
    });
    const u32 level = take_level();
    if (buffers.size() == 1) {
      draw(all);
      EXPECT_EQ(take_level(), level);
    }
    return level;
  }

  u32 levels = 0;
};

// The ratio is 2 * (256 / pixels)^2.
TEST_F(start_level, is_that_of_the_least_minified_triangle) {
  EXPECT_EQ(level_of(triangle(64)), 2U);
  EXPECT_EQ(level_of(triangle(90)), 2U);
  EXPECT_EQ(level_of(triangle(91)), 1U);
  EXPECT_EQ(level_of(triangle(181)), 1U);
  EXPECT_EQ(level_of(triangle(182)), 0U);
  // Only s changes, by 1 over 128 pixels: (256 / 128)^2 = 4 exactly, which is 2 texels a pixel.
  EXPECT_EQ(level_of({0, 0, 0, 0, 1, 0, 128, 0, 0, 0, 0, 128}), 1U);
  EXPECT_EQ(level_of(triangle(32) + triangle(128) + triangle(64)), 1U);
  EXPECT_EQ(level_of(triangle(0) + triangle(32)), 3U);
  EXPECT_EQ(level_of(triangle(0.25F)), 0U);  // beyond what is measured

  glMatrixMode(GL_TEXTURE);
  glScalef(2, 2, 1);
  EXPECT_EQ(level_of(triangle(64)), 3U);
}

TEST_F(start_level, is_limited_by_the_tiles_and_the_levels_there_are) {
  EXPECT_EQ(level_of(triangle(2)), 4U);
  use(1024, 64, 11);
  EXPECT_EQ(level_of(triangle(8)), 2U);
  // Only the levels up to the one defined last count.
  const std::vector<u8> texels(4 * 512 * 32);
  glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA, 512, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  levels = 2;
  EXPECT_EQ(level_of(triangle(2)), 1U);
  // Nor those from a gap on: they have no trees to load. A host may call such a texture active.
  use(256, 256, 9);
  gl->textures.bound[1]->layouts[3].texels = nullptr;
  levels = 3;
  EXPECT_EQ(level_of(triangle(2)), 2U);

  // A texture narrower or lower than a tile is stretched over one. Texture coordinates allow for that at the base level
  // alone: a tile of level 1 would span two repeats of such a texture and hold one.
  for (const auto& [width, height] : {std::pair{8, 256}, {256, 8}}) {
    use(width, height, 9);
    EXPECT_EQ(level_of(triangle(2)), 0U) << width << " x " << height;
  }

  start_texturing({.environment = {"HXR_NO_LOD"}});
  use_texture(256, 256, 9);
  levels = 1;
  EXPECT_EQ(level_of(triangle(0.1F)), 0U);
}

// A tagged parser draws no part of a quad that lacks its last vertex, but the estimate measures its first half.
TEST_F(start_level, counts_the_first_half_of_a_quad_that_a_tagged_buffer_leaves_unfinished) {
  // Over the quad a pixel has 4 texels each way, 2 * 4^2 = 32, level 2; over the half after it 2, which gives 8,
  // level 1.
  EXPECT_EQ(tagged_level_of(GL_QUADS, {tagged(square(64) + triangle(128))}), 1U);
  // In a strip the half shares the quad's upper edge: the quad gives 2 * (256 / 80)^2 = 20.48, level 2, and the half,
  // over which only s changes, by 1 over 80 pixels, 10.24, level 1.
  const std::vector<f32> strip{0, 0, 0, 0, 1, 0, 80, 0, 0, 1, 0, 80, 1, 1, 80, 80, 0, 1, 0, 200};
  EXPECT_EQ(tagged_level_of(GL_QUAD_STRIP, {tagged(strip)}), 1U);
}

// The two triangles share the edge from (0, 0) to (128, 0). Over the first, s changes by 1 along it and t by 1 over the
// 32 pixels above it: 256^2 / 128^2 + 256^2 / 32^2 = 68, level 3. The second, which joins the fourth vertex to the two
// before, has 2 texels a pixel each way: 8, level 1.
TEST_F(start_level, follows_the_replacement_codes_of_a_triangle_list) {
  const word_list three = tagged({0, 1, 0, 32, 0, 0, 0, 0, 1, 0, 128, 0});
  const word_list fourth = tagged({0, 1, 0, 128});
  const struct {
    u32 in_force;
    word_list codes;  // ahead of the fourth vertex
    u32 level;
  } cases[] = {
      {RC_RESTART, {}, 3},  // the fourth begins a triangle of its own
      {RC_REPLACE_OLDEST, {}, 1},
      {RC_RESTART, code_item(RC_REPLACE_OLDEST), 1},
      {RC_REPLACE_OLDEST, code_item(RC_RESTART), 3},
      // The restart empties the list, so that the replacement that follows has no triangle to join: the estimate
      // measures what is drawn, where a decision kept from before the restart would join the fourth to the old two.
      {RC_REPLACE_OLDEST, join({code_item(RC_RESTART), code_item(RC_REPLACE_OLDEST)}), 3},
  };
  for (const auto& [in_force, codes, level] : cases) {
    gl->current_replacement_code = in_force;
    EXPECT_EQ(tagged_level_of(triangle_list_mode, {join({three, codes, fourth})}), level)
        << in_force << " " << testing::PrintToString(codes);
  }
}

// The first buffer's triangle has 16 texels a pixel each way: 2 * 16^2 = 512, level 4. The first vertex of the second
// has no texture coordinates. Where it takes the last ones given, (0, 4), only s changes, by 1.5 over 128 pixels:
// 256^2 * 1.5^2 / 128^2 = 9, level 1. From (0, 0), t changes too, by 4 over 128 pixels each way: 4 * (2.25 + 16 + 16)
// = 137, level 3.
TEST_F(start_level, carries_texture_coordinates_to_a_vertex_within_its_buffer_only) {
  const word_list first = tagged({0, 0, 0, 0, 1, 0, 16, 0, 0, 4, 0, 64});
  const word_list second = join({vertex_item(0, 0), tagged({1.5F, 4, 128, 0, 0, 4, 0, 128})});
  EXPECT_EQ(tagged_level_of(GL_TRIANGLES, {join({first, second})}), 1U);
  EXPECT_EQ(tagged_level_of(GL_TRIANGLES, {first, second}), 3U);
  EXPECT_EQ(tagged_level_of(GL_TRIANGLES, {}), 0U) << "a call of no buffers measures nothing";
}

TEST_F(start_level, under_perspective_is_that_of_the_nearest_corner) {
  // x and y are in pixels where w is 1, and w is 1 + slope * x.
  const auto level_at = [&](f32 slope, f32 size) {
    const f32 model_view[16] = {1, 0, -slope, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 1};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-32, 32, -32, 32, 0.5, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(model_view);
    return level_of(triangle(size));
  };
  EXPECT_EQ(level_at(0, 64), 2U);
  // The far corner makes the triangle look smaller, but at the origin a pixel still has 4 x 4 texels.
  EXPECT_EQ(level_at(15.0F / 64, 64), 2U);
  // Here the corner at x = 64 has w = 1/4: a pixel covers a quarter of a texel one way, and one texel the other.
  EXPECT_EQ(level_at(-0.75F / 64, 64), 0U);
}

TEST_F(start_level, scales_the_tiles_with_it) {
  // At level 2 a tile is a quarter of the texture, and half a base texel is 1/128 of a tile.
  const word_list corner = words(0.0F, 0.0F);
  const f32 near = 1.0F / 512;
  const f32 far = 1.0F / 8 + near;
  const auto sent =
      draw({GL_TRIANGLES, 0x0b05, with_texcoord | with_position,
            join({words(near, near), corner, words(far, near, 8.0F, 0.0F), words(near, far, 0.0F, 8.0F)})});
  ASSERT_EQ(sent.size(), 3U);
  EXPECT_EQ(take_level(), 2U);
  EXPECT_EQ(sent[1].texture, (std::array{0.5F, 0.0F}));
}

}  // namespace
}  // namespace hxr::test
