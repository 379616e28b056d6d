// The host's side of the bargain: whichever road a primitive takes, it is drawn with the state that OpenGL gives it.
#include <thread>

#include "tests/support/fixture.h"

namespace hxr::test {
namespace {

using testing::ElementsAre;

// Red is in the lowest byte, as color_at gives it.
constexpr u32 black = 0, red = 0x0000ff, green = 0x00ff00, blue = 0xff0000;

// Makes one unit one pixel, with y upwards from the bottom of a 256 by 192 window. glOrtho
// multiplies the current matrix, so this is meant for a fresh context, once.
void use_window_coordinates() {
  glMatrixMode(GL_PROJECTION);
  glOrtho(0, 256, 0, 192, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glShadeModel(GL_FLAT);
}

// Ten pixels square; at y = 0 it lies in the checkerboard's first square for x up to 30.
void corners(s32 x, s32 y = 0) {
  glVertex2i(x, y);
  glVertex2i(x + 10, y);
  glVertex2i(x + 10, y + 10);
  glVertex2i(x, y + 10);
}

void square(s32 x, s32 y = 0) {
  glBegin(GL_QUADS);
  corners(x, y);
  glEnd();
}

struct road {
  const char* name;
  std::vector<std::string> environment;
  bool covered = false;
};

struct on_every_road : bare_test, testing::WithParamInterface<road> {
  // The environment goes in with start(), and a covered window gets its checkerboard of visible
  // squares before anything is drawn.
  void SetUp() override {
    start({.environment = GetParam().environment});
    if (GetParam().covered) window->set_visible(checkerboard());
    use_window_coordinates();
  }

  u32 color_of_square(s32 x, s32 y = 0) { return color_at(x + 5, y + 5); }
};

// The name becomes part of the test's name, where GoogleTest takes letters, digits and underscores
// but no spaces.
INSTANTIATE_TEST_SUITE_P(host, on_every_road,
                         testing::Values(road{"immediate", {}}, road{"buffered", {"HXR_USE_BP"}},
                                         road{"passes", {"HXR_NO_WID_CLIP"}, true}, road{"rasterizer", {"HXR_NO_MC"}},
                                         road{"software", {"HXR_NO_MC", "HXR_NO_DC"}}),
                         [](const auto& tested) { return tested.param.name; });

TEST_P(on_every_road, a_colour_after_the_last_vertex_belongs_to_the_next_primitive) {
  glColor3f(1, 0, 0);
  glBegin(GL_QUADS);
  corners(0);
  glColor3f(0, 1, 0);
  glEnd();
  // Sets no colour itself, so it shows what the first primitive left behind.
  square(10);
  EXPECT_EQ(color_of_square(0), red);
  EXPECT_EQ(color_of_square(10), green);
}

TEST_P(on_every_road, a_list_starts_with_the_current_colour_and_leaves_its_last) {
  constexpr s32 last_column = 215, top_row = 144;  // drawn in the last pass
  glNewList(1, GL_COMPILE);
  glBegin(GL_QUADS);
  corners(last_column, top_row);
  glColor3f(0, 1, 0);
  corners(10);
  glEnd();
  glEndList();
  // GL_COMPILE records without drawing, so the screen must still be black.
  EXPECT_EQ(color_of_square(10), black);

  // The list's first quad has no colour of its own and takes the blue that is current at the call,
  // not the colour from when it was compiled. Green, set inside the list, stays current afterwards
  // and colours square(20).
  glColor3f(0, 0, 1);
  glCallList(1);
  square(20);
  EXPECT_EQ(color_of_square(last_column, top_row), blue);
  EXPECT_EQ(color_of_square(10), green);
  EXPECT_EQ(color_of_square(20), green);
}

TEST_P(on_every_road, the_current_colour_outlasts_an_array_of_colours) {
  // Three floats of colour, then three of position. The triangle (0, 0), (20, 0), (0, 20) covers
  // the sample at (5, 5) and stays clear of the square at 20.
  const f32 records[] = {0, 1, 0, 0, 0, 0, 0, 1, 0, 20, 0, 0, 0, 1, 0, 0, 20, 0};
  glColor3f(1, 0, 0);
  square(30);
  glInterleavedArrays(GL_C3F_V3F, 0, records);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  square(20);
  EXPECT_EQ(color_of_square(0), green);
  EXPECT_EQ(color_of_square(20), red);
}

TEST_P(on_every_road, a_loop_closes_in_a_colour_from_before_its_begin) {
  glColor3f(1, 0, 0);
  glBegin(GL_LINE_LOOP);
  glVertex2f(2.5F, 20.5F);
  glColor3f(0, 1, 0);
  glVertex2f(15.5F, 40.5F);
  glVertex2f(30.5F, 20.5F);
  glEnd();
  square(0);
  // Under flat shading a line takes the colour of its second vertex. The closing line runs from
  // (30.5, 20.5) back to the first vertex, so it is red although green is current by then.
  EXPECT_EQ(color_at(15, 20), red);
  EXPECT_EQ(color_of_square(0), green);
}

TEST_P(on_every_road, a_material_changes_between_quads_and_keeps_the_colour_that_it_followed) {
  const f32 green_light[] = {0, 1, 0, 1}, none[] = {0, 0, 0, 1};
  glEnable(GL_LIGHTING);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
  // The tracked parameter is chosen before tracking is enabled; otherwise the current colour would
  // first go into the default, ambient and diffuse. No light is on and the ambient light is zero,
  // so emission alone is seen.
  glColorMaterial(GL_FRONT, GL_EMISSION);
  glEnable(GL_COLOR_MATERIAL);
  glColor3f(1, 0, 0);
  glDisable(GL_COLOR_MATERIAL);
  // Tracking is off by now, so blue must not replace the red emission.
  glColor3f(0, 0, 1);
  glBegin(GL_QUADS);
  corners(0);
  glMaterialfv(GL_FRONT, GL_EMISSION, green_light);
  corners(10);
  glEnd();
  EXPECT_EQ(color_of_square(0), red);
  EXPECT_EQ(color_of_square(10), green);
}

TEST_P(on_every_road, lines_follow_their_class_to_the_rasterizer_and_back) {
  const auto line = [](f32 width, f32 y) {
    glLineWidth(width);
    glBegin(GL_LINES);
    glColor3f(0, 0, 1);
    glVertex2f(2, y);
    glVertex2f(30, y);
    glEnd();
  };
  line(3, 10.5F);
  line(1, 20.5F);
  line(3, 30.5F);
  for (s32 y = 5; y < 35; ++y) {
    // Width 3 covers rows 9 to 11 and 29 to 31, width 1 just row 20. The change from wide to
    // narrow and back makes the class switch roads twice.
    const bool drawn = std::abs(y - 10) <= 1 || y == 20 || std::abs(y - 30) <= 1;
    EXPECT_EQ(color_at(15, y), drawn ? blue : black) << y;
  }
}

TEST_P(on_every_road, drawing_follows_a_window_that_has_moved) {
  glColor3f(1, 0, 0);
  square(0);
  window->system.move({700, 900, 256, 192});
  square(10);
  // The first square stayed at the old place on the screen, and color_at reads at the new one.
  EXPECT_EQ(color_of_square(0), black);
  EXPECT_EQ(color_of_square(10), red);
}

TEST_P(on_every_road, a_strip_that_is_handed_back_keeps_its_winding) {
  glEnable(GL_CULL_FACE);
  glColor3f(1, 0, 0);
  // One odd and one even vertex, because triangles of a strip alternate in winding: a restart with
  // the wrong parity would have its triangles culled.
  for (const s32 homogeneous : {3, 4}) {
    // Both rounds draw the same strip, so the red of the first would hide a failure in the second.
    color_at(25, 5) = black;
    glBegin(GL_TRIANGLE_STRIP);
    for (s32 i = 0; i < 8; ++i) {
      const s32 x = i / 2 * 10, y = i % 2 == 0 ? 10 : 0;
      // (2x, 2y, 0, 2) is the same point as (x, y) after the division by w, so the picture does
      // not change.
      i == homogeneous ? glVertex4i(2 * x, 2 * y, 0, 2) : glVertex2i(x, y);
    }
    glEnd();
    EXPECT_EQ(color_of_square(20), red) << "at vertex " << homogeneous;
  }
}

TEST_P(on_every_road, a_material_changes_in_the_middle_of_a_strip) {
  const auto strip = [](s32 x) {
    // Red has to be set anew for each strip, since the one before leaves green.
    glMaterialfv(GL_FRONT, GL_EMISSION, std::array{1.0F, 0.0F, 0.0F, 1.0F}.data());
    glBegin(GL_QUAD_STRIP);
    for (const s32 column : {0, 10, 20, 30}) {
      if (column == 20) glMaterialfv(GL_FRONT, GL_EMISSION, std::array{0.0F, 1.0F, 0.0F, 1.0F}.data());
      glVertex2i(x + column, 10);
      glVertex2i(x + column, 0);
    }
    glEnd();
  };
  glShadeModel(GL_SMOOTH);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, std::array<f32, 4>{}.data());
  glEnable(GL_LIGHTING);
  glNewList(1, GL_COMPILE);
  strip(40);
  glEndList();
  strip(0);
  glCallList(1);
  if (GetParam().covered || GetParam().name == std::string("buffered")) {
    EXPECT_EQ(take_faults(), 2U) << "a buffer holds no materials";
    return;
  }
  for (const s32 x : {0, 40}) {
    EXPECT_EQ(color_of_square(x), red);
    // The pixel's centre is 5.5 of 10 units into the quad, so 9/20 of the red is left: 0.45 * 255
    // is about 115.
    EXPECT_NEAR(color_of_square(x + 10) & red, 115, 2) << "11/20 of the way from red to green";
    EXPECT_EQ(color_of_square(x + 20), green);
  }
}

using host_stand_in = pipeline_test;

TEST_F(host_stand_in, says_so_when_it_cannot_serve) {
  glEnable(0x1234);
  EXPECT_EQ(take_faults(), 1U);

  glEnable(GL_LINE_SMOOTH);
  glBegin(GL_LINES);
  glVertex2f(0, 0);
  glVertex2f(1, 1);
  glEnd();
  // The first fault was taken above, so this counts the smooth line alone.
  EXPECT_EQ(take_faults(), 1U) << "antialiasing";
}

TEST_F(host_stand_in, a_list_is_packed_only_where_its_vertices_are_alike) {
  std::vector<u64> formats;
  for (const bool alike : {true, false}) {
    glNewList(1, GL_COMPILE_AND_EXECUTE);
    glBegin(GL_TRIANGLES);
    for (s32 i = 0; i < 3; ++i) {
      // With a normal for each vertex the list has one format, codes 6 and 9 from the lowest byte
      // up: 0x0906. With a normal on the first vertex alone the format is 0. The mask is 0x240,
      // bits 6 and 9, both times.
      if (alike || i == 0) glNormal3f(0, 0, 1);
      glVertex3i(i, i % 2, 0);
    }
    glEnd();
    glEndList();
    formats.push_back(gl->buffer_format);
    EXPECT_EQ(gl->buffer_element_mask, 0x240U);
    EXPECT_EQ(take_vertices(device()).size(), 3U);
  }
  EXPECT_THAT(formats, ElementsAre(0x0906, 0));
}

TEST_F(host_stand_in, changes_made_on_a_pixmap_reach_the_next_window) {
  host_window pixmap(*host, {.pixmap = true});
  ASSERT_EQ(gl->make_current(pixmap), GL_NO_ERROR);
  use_window_coordinates();
  glEnable(GL_DEPTH_TEST);
  // Set while the pixmap is current. If the window missed the change, the square would appear in
  // GL's initial white.
  glDepthFunc(GL_NEVER);
  ASSERT_EQ(gl->make_current(*window), GL_NO_ERROR);
  square(0);
  EXPECT_EQ(color_at(5, 5), black);
}

TEST_F(host_stand_in, threads_draw_a_shared_textured_list_into_their_own_windows) {
  start({.threads = 256, .record = false});
  const std::vector<u8> texels(8 * 8 * 4, 0xff);
  glNewList(1, GL_COMPILE);
  square(0);
  glEndList();

  constexpr s32 count = 4;
  std::array<u32, count> drawn{};
  std::vector<std::jthread> threads;
  for (s32 i = 0; i < count; ++i)
    threads.emplace_back([&, i] {
      // Windows start 300 apart and are 256 wide, so no thread draws over another's pixels.
      host_window own_window(*host, {.box = {300 * i, 1000, 256, 192}});
      host_context own_context(*host, gl);
      ASSERT_EQ(own_context.make_current(own_window), GL_NO_ERROR);
      use_window_coordinates();
      glBindTexture(GL_TEXTURE_2D, 2 + i);
      // GL's default minifying filter needs mipmaps, and without them this texture would be
      // incomplete and not applied.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
      glEnable(GL_TEXTURE_2D);
      glColor3f(i % 2, 1 - i % 2, 0);
      for (s32 frame = 0; frame < 20; ++frame) glCallList(1);
      const auto lock = hardware->pixels.lock();
      // Screen rows count down from the window's top: y = 5 from the bottom is row 1000 + 191 - 5.
      drawn[i] = hardware->pixels.color(standin::color_buffer::b, 300 * i + 5, 1000 + 191 - 5);
    });
  // Destroying a jthread joins it, so the results are complete before they are compared.
  threads.clear();
  EXPECT_THAT(drawn, ElementsAre(green, red, green, red));
}

}  // namespace
}  // namespace hxr::test
