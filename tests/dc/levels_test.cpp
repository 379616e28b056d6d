// The three render levels draw the same picture from the same calls.
#include <functional>

#include "tests/pixel/pixel_rig.h"

namespace hxr::test {
namespace {

// Draws each scene under several environments, which pick the render level, and compares the
// pixels with those of the geometry engine. `drawn_with` starts the library, sets a projection in
// which one unit is one pixel of this extent, runs the scene and reads the picture back;
// `unlike_pixels` counts the pixels that differ by more than rounding. A last test draws an index
// ramp into an emulated overlay, where the transparent index must not appear.
constexpr s32 extent = 64;

using picture = std::vector<u32>;

struct scene_case {
  const char* name;
  std::function<void()> draw;
};

void PrintTo(const scene_case& scene, std::ostream* out) { *out << scene.name; }

// A ribbon that runs counter-clockwise as a strip. No pixel centre lies on an edge.
void ribbon(u32 mode, f32 z = 0, bool colored = true) {
  constexpr f32 corners[][2] = {{4.2F, 50.3F}, {6.3F, 5.2F},   {25.1F, 58.7F},
                                {31.8F, 9.3F}, {52.3F, 47.2F}, {59.2F, 3.7F}};
  constexpr u32 codes[] = {RC_RESTART, RC_RESTART, RC_RESTART, RC_REPLACE_OLDEST, RC_REPLACE_OLDEST, RC_REPLACE_MIDDLE};
  glBegin(mode);
  for (u32 i = 0; i < 6; ++i) {
    // The bits of i + 1 are red, green and blue, so the corners run from 1, pure red, to 6, green
    // with blue, and no two match.
    if (colored) glColor4f(f32((i + 1) & 1), f32((i + 1) >> 1 & 1), f32((i + 1) >> 2), 0.25F);
    if (mode == GL_TRIANGLE_LIST_ZEQ) glReplacementCodeuiZEQ(codes[i]);
    glVertex3f(corners[i][0], corners[i][1], z + corners[i][0] / 200);
  }
  glEnd();
}

// The second ribbon shows only by its offset.
void decal(u32 mode) {
  glEnable(GL_DEPTH_TEST);
  glColor3f(1, 1, 1);
  ribbon(mode, 0.001F, false);
  glDepthMask(0);  // or its own triangles would fight where they overlap
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The first ribbon lies 0.001 nearer, which is 0.0005 in window depth. The slope of 1/200 makes
  // 0.0025 of depth a pixel, so a factor of -1 brings this ribbon in front.
  glPolygonOffset(-1, -1);
  glShadeModel(GL_FLAT);
  ribbon(mode);
}

void constant_alpha(u32 shade_model, u32 mode) {
  glShadeModel(shade_model);
  // This differs from the vertex alpha of 0.25, so the picture shows which of the two was blended.
  glBlendColor(0, 0, 0, 0.75F);
  glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
  glEnable(GL_BLEND);
  ribbon(mode);
}

// A smooth primitive goes first, and leaves its last colour in the channel registers.
void exponential_fog(bool colored) {
  ribbon(GL_TRIANGLE_STRIP);
  glEnable(GL_FOG);
  glShadeModel(colored ? GL_FLAT : GL_SMOOTH);
  glColor3f(1, 0, 0);
  // The distance from the eye falls from 0.479 to 0.204 along the ribbon, so the fog changes
  // across it even where the colour is constant.
  ribbon(GL_TRIANGLE_STRIP, -0.5F, colored);
}

const scene_case scenes[] = {
    {"offset_strip", [] { decal(GL_TRIANGLE_STRIP); }},
    {"offset_fan", [] { decal(GL_TRIANGLE_FAN); }},
    {"offset_list", [] { decal(GL_TRIANGLE_LIST_ZEQ); }},
    {"offset_quad_strip", [] { decal(GL_QUAD_STRIP); }},
    {"offset_triangles", [] { decal(GL_TRIANGLES); }},
    {"constant_alpha_smooth", [] { constant_alpha(GL_SMOOTH, GL_TRIANGLE_STRIP); }},
    {"constant_alpha_flat", [] { constant_alpha(GL_FLAT, GL_TRIANGLE_STRIP); }},
    {"constant_alpha_points", [] { constant_alpha(GL_SMOOTH, GL_POINTS); }},
    {"exponential_fog_flat", [] { exponential_fog(true); }},
    {"exponential_fog_constant", [] { exponential_fog(false); }},
    {"culled_list",
     [] {
       glEnable(GL_CULL_FACE);
       ribbon(GL_TRIANGLE_LIST_ZEQ);
     }},
    {"two_polygon_modes",
     [] {
       glPolygonMode(GL_FRONT, GL_LINE);
       // Corners 0 to 2 run counter-clockwise and are drawn as lines; 3 to 5 run clockwise, and
       // the back face stays filled.
       ribbon(GL_TRIANGLES, 0, false);
     }},
    {"clipped_stippled_loop",
     [] {
       // Keeps y up to 54, and so cuts the two segments that meet at corner 2, where y is 58.7.
       const f64 plane[] = {0, -1, 0, 54};
       glClipPlane(GL_CLIP_PLANE0, plane);
       glEnable(GL_CLIP_PLANE0);
       glLineStipple(2, 0x3f0f);
       glEnable(GL_LINE_STIPPLE);
       glShadeModel(GL_FLAT);
       ribbon(GL_LINE_LOOP);
     }},
};

struct render_levels : bare_test, testing::WithParamInterface<scene_case> {
  picture drawn_with(std::vector<std::string> environment) {
    start({.environment = std::move(environment), .record = false});
    glViewport(0, 0, extent, extent);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, extent, 0, extent, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GetParam().draw();
    picture pixels;
    for (s32 i = 0; i < extent * extent; ++i) pixels.push_back(color_at(i % extent, i / extent));
    return pixels;
  }
};

// Each level rounds its colours in its own way.
s32 unlike_pixels(const picture& a, const picture& b) {
  s32 count = 0;
  for (usize i = 0; i < a.size(); ++i) {
    // A difference of 2 is allowed in each of the low three bytes; the top byte is not compared.
    const auto unlike = [&](u32 shift) { return std::abs(s32(a[i] >> shift & 0xff) - s32(b[i] >> shift & 0xff)) > 2; };
    count += unlike(0) || unlike(8) || unlike(16);
  }
  return count;
}

TEST_P(render_levels, agree_with_the_geometry_engine) {
  const picture engine = drawn_with({});
  // Blank pictures would agree at each level, so the scene must show. Six is what the points scene
  // gives, one pixel for each corner.
  ASSERT_GE(unlike_pixels(engine, picture(engine.size())), 6);
  EXPECT_LE(unlike_pixels(drawn_with({"HXR_NO_MC"}), engine), 2);
  EXPECT_LE(unlike_pixels(drawn_with({"HXR_NO_MC", "HXR_DC_BATCH_SIZE=1"}), engine), 2);
  EXPECT_LE(unlike_pixels(drawn_with({"HXR_NO_MC", "HXR_NO_DC"}), engine), 2);
}

INSTANTIATE_TEST_SUITE_P(scenes, render_levels, testing::ValuesIn(scenes), testing::PrintToStringParamName());

using software_level = pixel_test;

TEST_F(software_level, keeps_the_transparent_index_out_of_an_emulated_overlay) {
  start(emulated_overlay());
  // The index rises by one every 16 pixels.
  const auto draw_ramp = [] {
    glBegin(GL_QUADS);
    for (const auto& [x, y] : {std::pair{-1.0F, -1.0F}, {1.0F, -1.0F}, {1.0F, 1.0F}, {-1.0F, 1.0F}}) {
      glIndexf(8 + 8 * x);
      glVertex2f(x, y);
    }
    glEnd();
  };
  draw_ramp();
  // Pixel 112 has index 112 / 16 = 7, which is transparent here and becomes 200; 6 and 8 pass
  // unchanged.
  EXPECT_THAT((std::array{x_plane_at(96, 9), x_plane_at(112, 9), x_plane_at(128, 9)}), testing::ElementsAre(6, 200, 8));

  // Only the low three bits get through, so a pixel's final index depends on the bits it already
  // holds.
  glIndexMask(7);
  draw_ramp();
  EXPECT_EQ(take_faults(), 1U) << "the host cannot know what the masked write leaves";
}

}  // namespace
}  // namespace hxr::test
