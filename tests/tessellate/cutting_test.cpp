#include <cmath>
#include <random>

#include "tessellate/parsers.h"
#include "tessellate/tessellate.h"
#include "tests/support/fixture.h"

namespace hxr::test {
namespace {

using point = std::array<s32, 2>;
using triangle = std::array<point, 3>;

// A vertex of a piece. Every triangle lies at (0, 0), (1, 0), (0, 1) in the model, whatever its shape in the texture,
// and its normal carries its texel coordinates, so that a new vertex tells where on both it belongs.
struct cut_vertex {
  u32 header;
  f32 x, y, z;
  f32 u, v, unused;
  f32 s, t;
};

struct cut_piece {
  u32 tile;
  std::vector<cut_vertex> vertices;
};

struct cutting : pipeline_test {
  static constexpr s32 tiles_each_way = 64;

  std::vector<cut_piece> cut(const triangle& corners, bool reversed = false, u32 level = 0) {
    tex_private tex;
    tex.tiles_across = tex.tiles_down = tiles_each_way << level;
    tex.tex_width = tex.tex_height = 16 * tex.tiles_across;

    std::array<tess_vertex, 3> p{};
    for (usize i = 0; i < 3; ++i) {
      const auto [u, v] = corners[i];
      p[i] = {{{f32(i == 1), f32(i == 2), 0}, {}, {f32(u), f32(v), 0}}, f32(u), f32(v), u, v};
    }
    const tess_func_set& funcs = *tess_funcs_for(false, true);
    tile_caches caches(gl, tex, level, funcs.flush);
    funcs.tessellate_tri(p[0], p[1], p[2], reversed, caches);

    std::vector<cut_piece> pieces;
    const tile_vertices all = caches.take();
    for (const tile_cache& cache : all.tiles) {
      for (u32 at = 0; at < cache.words; at += 9) {
        const auto vertex = load_native<cut_vertex>(&all.words[cache.first + at]);
        if ((vertex.header & 0xc) == 0) pieces.push_back({cache.tile, {}});
        pieces.back().vertices.push_back(vertex);
      }
    }
    return pieces;
  }

  // Each piece as its tile, and then the u, v and header of each vertex.
  std::vector<std::vector<s64>> outline(const triangle& corners, bool reversed = false) {
    std::vector<std::vector<s64>> all;
    for (const cut_piece& piece : cut(corners, reversed)) {
      std::vector<s64>& numbers = all.emplace_back(1, piece.tile);
      for (const cut_vertex& at : piece.vertices)
        numbers.insert(numbers.end(), {std::lround(at.u), std::lround(at.v), at.header});
    }
    return all;
  }
};

// Twice the area of each triangle that the device forms of a piece; negative where it faces the other way.
std::vector<f64> areas_of(const cut_piece& piece) {
  std::vector<f64> areas;
  cut_vertex oldest = piece.vertices.at(0);
  cut_vertex middle = piece.vertices.at(1);
  f64 sign = (oldest.header & 0x10) != 0 ? -1 : 1;
  for (usize i = 2; i < piece.vertices.size(); ++i) {
    const cut_vertex& newest = piece.vertices[i];
    if (i > 2 && (newest.header & 0xc) == 4) {
      oldest = middle;
      sign = -sign;
    }
    middle = piece.vertices[i - 1];
    areas.push_back(
        sign * (f64(middle.x - oldest.x) * (newest.y - oldest.y) - f64(middle.y - oldest.y) * (newest.x - oldest.x)));
  }
  return areas;
}

using outlines = std::vector<std::vector<s64>>;

TEST_F(cutting, leaves_a_triangle_whole_that_at_most_touches_the_next_tile) {
  EXPECT_EQ(outline({{{300, 90}, {512, 256}, {256, 0}}}), (outlines{{1, 300, 90, 0, 512, 256, 8, 256, 0, 8}}));
  EXPECT_EQ(outline({{{-9, 9}, {-5, 1}, {-1, 5}}}, true), (outlines{{63, -9, 9, 0x10, -5, 1, 0x18, -1, 5, 0x18}}));
}

TEST_F(cutting, makes_fans_and_strip_steps_of_rows_and_columns) {
  EXPECT_EQ(outline({{{10, 10}, {600, 20}, {300, 200}}}),
            (outlines{{0, 256, 171, 0, 10, 10, 8, 256, 14, 8},
                      {1, 256, 171, 0, 256, 14, 8, 512, 19, 8, 300, 200, 8, 512, 73, 0x14},
                      {2, 512, 73, 0, 512, 19, 8, 600, 20, 8}}));
  EXPECT_EQ(outline({{{10, 10}, {200, 20}, {100, 700}}}),
            (outlines{{0, 42, 256, 0, 10, 10, 8, 200, 20, 8, 165, 256, 8},
                      {64, 75, 512, 0, 42, 256, 8, 165, 256, 8, 128, 512, 8},
                      {128, 100, 700, 0, 75, 512, 8, 128, 512, 8}}));
}

TEST_F(cutting, adds_the_crossings_of_a_bent_side_to_both_chains_of_a_row) {
  EXPECT_EQ(outline({{{10, 10}, {400, 100}, {100, 400}}}),
            (outlines{{0, 67, 256, 0, 10, 10, 8, 256, 67, 8, 244, 256, 8, 256, 244, 0x14},
                      {1, 256, 244, 0, 256, 67, 8, 400, 100, 8},
                      {64, 100, 400, 0, 67, 256, 8, 244, 256, 8}}));
  // Bent on the left, over three rows, with points inside from the planes.
  EXPECT_EQ(outline({{{300, 10}, {20, 300}, {600, 700}}}),
            (outlines{{0, 62, 256, 0x10, 256, 56, 0x18, 256, 256, 0x18},
                      {1, 256, 256, 0x10, 256, 56, 0x18, 300, 10, 0x18, 407, 256, 0x18},
                      {64, 256, 463, 0x10, 20, 300, 0x18, 62, 256, 0x18, 256, 256, 0x18},
                      {65, 256, 463, 0x10, 256, 256, 0x18, 407, 256, 0x18, 512, 498, 0x18, 327, 512, 0x18, 512, 512, 4},
                      {66, 512, 498, 0, 512, 512, 8, 518, 512, 8},
                      {129, 512, 639, 0x10, 327, 512, 0x18, 512, 512, 0x18},
                      {130, 512, 639, 0x10, 512, 512, 0x18, 518, 512, 0x18, 600, 700, 0x18}}));
}

// The middle vertex lies straight above the left end of a line, and the left side crossed u = 256 below that line: the
// crossing belongs to the row below, and must not join the middle vertex in the row above.
TEST_F(cutting, keeps_the_points_of_a_row_out_of_the_row_above) {
  const outlines all = outline({{{258, 555}, {1105, 630}, {255, 215}}});
  const auto above =
      std::find_if(all.begin(), all.end(), [](const std::vector<s64>& piece) { return piece[0] == 129; });
  ASSERT_NE(above, all.end());
  EXPECT_EQ(*above, (std::vector<s64>{129, 512, 577, 0x10, 258, 555, 0x18, 258, 512, 0x18, 512, 512, 0x18}));
}

TEST_F(cutting, gives_the_same_pieces_in_any_order_of_the_corners_but_for_their_winding) {
  const auto unwound = [&](const triangle& corners) {
    outlines all = outline(corners);
    for (std::vector<s64>& piece : all)
      for (usize header = 3; header < piece.size(); header += 3) piece[header] &= ~s64{0x10};
    return all;
  };
  for (triangle corners : {triangle{{{10, 10}, {600, 20}, {300, 200}}}, triangle{{{300, 10}, {20, 300}, {600, 700}}},
                           triangle{{{10, 10}, {400, 100}, {100, 400}}}}) {
    const outlines first = unwound(corners);
    std::sort(corners.begin(), corners.end());
    do {
      EXPECT_EQ(unwound(corners), first) << testing::PrintToString(corners);
    } while (std::next_permutation(corners.begin(), corners.end()));
  }
}

TEST_F(cutting, textures_a_triangle_along_a_tile_line_from_before_it_unless_the_line_is_0) {
  const auto tiles = [&](const triangle& corners) {
    std::vector<u32> all;
    for (const cut_piece& piece : cut(corners)) all.push_back(piece.tile);
    return all;
  };
  EXPECT_THAT(tiles({{{256, 10}, {256, 20}, {256, 300}}}), testing::ElementsAre(0, 64));
  EXPECT_THAT(tiles({{{0, 10}, {0, 20}, {0, 300}}}), testing::ElementsAre(0, 64));
  EXPECT_THAT(tiles({{{10, 512}, {20, 512}, {300, 512}}}), testing::ElementsAre(64, 65));
  EXPECT_THAT(tiles({{{10, 0}, {20, 0}, {300, 0}}}), testing::ElementsAre(0, 1));
}

// The sliver is so long that its determinant is 0 in single precision. It crosses v = 0 from u = -1, half way along its
// longest edge, to its corner at u = 3, so the tiles meet a quarter of the way from (0, 0.5) to (1, 0) in the model.
TEST_F(cutting, finds_a_tile_corner_inside_a_sliver_that_has_no_planes) {
  constexpr s32 far = 1 << 26;
  usize at_corner = 0;
  for (const cut_piece& piece : cut({{{-far - 1, -64}, {3, 0}, {far - 1, 64}}}, false, 4)) {
    for (const cut_vertex& at : piece.vertices) {
      ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
      if (at.x == 0.25F && at.y == 0.375F) ++at_corner;
    }
  }
  EXPECT_EQ(at_corner, 4U) << "once in each of the tiles that meet there";
}

// Corners anywhere, on tile lines, next to them and level with each other; and triangles that are lines.
triangle random_triangle(std::mt19937& random, s32 tile) {
  const auto between = [&](s32 low, s32 high) { return low + static_cast<s32>(random() % u32(high - low + 1)); };
  const s32 reach = between(1, 5);
  triangle corners{};
  for (usize i = 0; i < 3; ++i) {
    for (usize axis = 0; axis < 2; ++axis) {
      const s32 line = between(-reach, reach) * tile;
      const std::array choices{line,
                               line + between(-1, 1),
                               line + between(0, tile),
                               line + between(0, tile),
                               corners[0][axis] + between(-1, 1),
                               corners[i == 0 ? 0 : i - 1][axis]};
      corners[i][axis] = choices[random() % choices.size()];
    }
  }
  if (random() % 8 == 0) {
    const s32 steps = between(-2, 2);
    for (usize axis = 0; axis < 2; ++axis)
      corners[2][axis] = corners[0][axis] + steps * (corners[1][axis] - corners[0][axis]);
  }
  return corners;
}

TEST_F(cutting, pieces_lie_in_their_tiles_keep_the_winding_and_make_up_the_triangle) {
  std::mt19937 random(7);
  for (int n = 0; n < 60000 && !HasFailure(); ++n) {
    const u32 level = n % 3 == 0 ? 2 : 0;
    const s32 tile = 256 << level;
    const bool reversed = n % 2 == 0;
    const triangle corners = random_triangle(random, tile);
    const auto described = [&] { return testing::PrintToString(corners) + " at level " + std::to_string(level); };

    // A point is rounded to a unit, and a triangle along a line is moved by one.
    const auto check_place = [&](f32 coordinate, f32 local, u32 index) {
      const s32 unwrapped = static_cast<s32>(index + tiles_each_way / 2) % tiles_each_way - tiles_each_way / 2;
      const f64 within = f64(coordinate) - unwrapped * tile;
      if (within < -1.1 || within > tile + 1.1) ADD_FAILURE() << "outside its tile: " << described();
      if (std::abs(std::min(within, 0.995 * tile) - f64(local) * tile) > 1.1) ADD_FAILURE() << "askew: " << described();
    };

    f64 total = 0;
    for (const cut_piece& piece : cut(corners, reversed, level)) {
      for (const cut_vertex& at : piece.vertices) {
        check_place(at.u, at.s, piece.tile % tiles_each_way);
        check_place(at.v, at.t, piece.tile / tiles_each_way);
      }
      for (const f64 area : areas_of(piece)) {
        if ((reversed ? -area : area) < -1e-4) ADD_FAILURE() << "faces the other way: " << described();
        total += std::abs(area);
      }
    }
    if (!(std::abs(total - 1) < 1e-3)) ADD_FAILURE() << "area " << total << ": " << described();
  }
}

}  // namespace
}  // namespace hxr::test
