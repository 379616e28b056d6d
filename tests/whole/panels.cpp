/*
 * Paints one emblem of four coloured squares into a row of panels, by textures, meshes, and reads,
 * draws and copies of pixels, then compares the window with it pixel by pixel. The textures and
 * the display list must be defined before the picture is drawn. The pixel panels each take their
 * picture from the panel to their left, so the panels are painted from left to right and an error
 * travels on to later ones. The check draws the picture once more, on a window filled with a
 * marker colour, to tell hidden rows from painted ones.
 */
#include "tests/whole/panels.h"

#include "standin/host/drawing.h"

namespace hxr::test {
namespace {

constexpr s32 half = panel_size / 2;
constexpr s32 texture_size = 64;
constexpr u32 square_list = 1;
enum texture_name : u32 { untiled = 1, tiled, narrowed };

// The textured panels come first, and the last is only cleared.
constexpr s32 textured_panels = 3, painted_panels = 8;
// Neither is a colour of the emblem. Blank is put in before drawing and must survive in hidden
// rows; background is the clear colour of draw_panels, red and blue at full.
constexpr u32 blank = 0x123456, background = 0xff00ff;

// Four squares, as 0x00BBGGRR. No texel format or reduction changes these colours.
u32 emblem(s32 x, s32 y, s32 size) {
  // Row 0 is the bottom one. With size 32, y from 0 to 15 selects the first row and 16 to 31 the
  // second. At size 1 only the first square is left.
  constexpr u32 squares[2][2] = {{0x0000ff, 0x00ff00}, {0xff0000, 0x00ffff}};
  return squares[2 * y / size][2 * x / size];
}

std::vector<u8> emblem_image(s32 size) {
  std::vector<u8> rgba;
  for (s32 y = 0; y < size; ++y)
    for (s32 x = 0; x < size; ++x)
      for (const s32 shift : {0, 8, 16, 24})
        rgba.push_back(static_cast<u8>((emblem(x, y, size) | 0xff000000) >> shift));
  return rgba;
}

void define_texture(texture_name name, s32 format, u32 min_filter) {
  glBindTexture(GL_TEXTURE_2D, name);
  // Goes down through 64, 32 and so on to 1, seven levels in all. The mipmap filters need the full
  // set, or OpenGL treats the texture as incomplete.
  for (s32 level = 0, size = texture_size; size > 0; ++level, size /= 2)
    glTexImage2D(GL_TEXTURE_2D, level, format, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, emblem_image(size).data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<s32>(min_filter));
}

void go_to_panel(s32 panel) {
  // Starts from the identity each time, so panels do not add up. The unit square then covers the
  // panel, and the raster position, which no matrix affects, is set to the same corner.
  glLoadIdentity();
  glOrtho(0, panels_box.width, 0, panels_box.height, -1, 1);
  glTranslatef(static_cast<f32>(panel * panel_size), 0, 0);
  glScalef(panel_size, panel_size, 1);
  glWindowPos2i(panel * panel_size, 0);
}

void draw_textured_panels() {
  // White leaves the texels as they are when they are multiplied by the current colour.
  glColor3f(1, 1, 1);
  glEnable(GL_TEXTURE_2D);
  for (s32 panel = 0; const texture_name name : {untiled, tiled, narrowed}) {
    go_to_panel(panel++);
    glBindTexture(GL_TEXTURE_2D, name);
    glCallList(square_list);
  }
  glDisable(GL_TEXTURE_2D);
}

// The host stand-in has no call for a mesh.
void draw_meshes(host_context& gl) {
  for (const s32 y : {0, 1}) {
    for (const s32 x : {0, 1}) {
      const f32 left = static_cast<f32>(x) / 2, bottom = static_cast<f32>(y) / 2, right = left + 0.5F,
                top = bottom + 0.5F;
      // The order of a strip. OpenGL keeps only the pointer to this array, so the mesh has to be
      // drawn before the iteration ends.
      const f32 corners[] = {left, bottom, right, bottom, left, top, right, top};
      const u32 color = emblem(x, y, 2);
      glColor3ub(static_cast<u8>(color), static_cast<u8>(color >> 8), static_cast<u8>(color >> 16));
      glInterleavedArrays(GL_V2F, 0, corners);

      const render_level level = standin::begin_primitive(gl, GL_TRIANGLE_STRIP, call_kind::arrays);
      standin::send_stale_attributes(gl, 0);
      gl.dp_procs.process_draw_mesh_arrays(&gl, GL_TRIANGLE_STRIP, 0, 4, 2);
      standin::end_primitive(gl, level, call_kind::arrays);
    }
  }
}

void invert_transfers(bool on) {
  // Scale -1 and bias 1 turn a colour c into 1 - c; alpha is left alone.
  for (const u32 scale : {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE}) glPixelTransferf(scale, on ? -1 : 1);
  for (const u32 bias : {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS}) glPixelTransferf(bias, on ? 1 : 0);
}

// Each takes the emblem from the panel before it.
void draw_pixel_panels(s32 panel) {
  std::vector<u8> image(4 * panel_size * panel_size);
  const auto read = [&](u32 format) {
    // Clears the picture of the read before, so a read that does nothing cannot pass for a good
    // one.
    std::ranges::fill(image, 0);
    glReadPixels((panel - 1) * panel_size, 0, panel_size, panel_size, format, GL_UNSIGNED_BYTE, image.data());
  };
  const auto draw = [&](u32 format) { glDrawPixels(panel_size, panel_size, format, GL_UNSIGNED_BYTE, image.data()); };
  const auto copy_from = [](s32 x) { glCopyPixels(x, 0, panel_size, panel_size, GL_COLOR); };

  // Half a panel too far, and back over itself.
  read(GL_RGB);
  // Covers the right half of this panel and the left half of the next. The copy then moves it 16
  // pixels to the left, so source and target overlap; the next panel paints over what is left
  // there.
  glWindowPos2i(panel * panel_size + half, 0);
  draw(GL_RGB);
  go_to_panel(panel);
  copy_from(panel * panel_size + half);

  go_to_panel(++panel);
  copy_from((panel - 1) * panel_size);

  invert_transfers(true);
  go_to_panel(++panel);
  // Its result is thrown away by the read that follows.
  read(GL_STENCIL_INDEX);
  read(GL_RGBA);
  // The read has inverted the colours and the draw inverts them again, so the emblem comes out
  // unchanged.
  draw(GL_RGBA);
  invert_transfers(false);

  // The pipeline keeps a copy only while its transfer changes next to nothing.
  glPixelTransferf(GL_ALPHA_BIAS, 0.005F);
  go_to_panel(++panel);
  copy_from((panel - 1) * panel_size);
  // The picture is drawn more than once in a context, so the transfer state must go back to its
  // defaults.
  glPixelTransferf(GL_ALPHA_BIAS, 0);
}

// A filter blends the squares where they meet, and across the edges of the texture.
bool is_blended(s32 x, s32 y) {
  // True for two pixels on either side of each multiple of 16: 14 to 17 give 0 to 3, and 18 gives
  // 4.
  const auto near_edge = [](s32 at) { return (at + 2) % half < 4; };
  return x < textured_panels * panel_size && (near_edge(x) || near_edge(y));
}

}  // namespace

std::vector<window_rect> stripes_with_two_holes() {
  // The two halves of a stripe meet without a gap, so only rows 10 and 21 are hidden.
  constexpr s32 split = 70;
  std::vector<window_rect> rects;
  for (const s32 y : {0, 11, 22})
    rects.insert(rects.end(), {{0, y, split, 10}, {split, y, panels_box.width - split, 10}});
  return rects;
}

std::vector<window_rect> stripes_for_two_passes() {
  std::vector<window_rect> rects;
  // Eight stripes of three rows, with every fourth row hidden.
  for (s32 y = 0; y < panel_size; y += 4) rects.push_back({0, y, panels_box.width, 3});
  return rects;
}

void define_panels() {
  define_texture(untiled, GL_RGBA, GL_LINEAR);
  define_texture(tiled, GL_RGB5_A1, GL_LINEAR_MIPMAP_LINEAR);
  define_texture(narrowed, GL_RGB4, GL_LINEAR_MIPMAP_LINEAR);

  constexpr f32 corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  glNewList(square_list, GL_COMPILE);
  glBegin(GL_QUADS);
  for (const f32* corner : corners) {
    glTexCoord2fv(corner);
    glVertex2fv(corner);
  }
  glEnd();
  glEndList();
}

void draw_panels() {
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  draw_textured_panels();
  go_to_panel(textured_panels);
  draw_meshes(*standin::current_context());
  draw_pixel_panels(textured_panels + 1);
  // The check reads the pixels directly, so the drawing has to be complete by then.
  glFinish();
}

testing::AssertionResult draws_the_panels(standin::screen& pixels, const std::vector<window_rect>& visible) {
  const host_window& window = standin::current_context()->window();
  const screen_box& box = window.system.box();
  const auto buffer = window.drawable_info_ptr->back_mpg != 0 ? standin::color_buffer::b : standin::color_buffer::a;
  const auto color_at = [&](s32 x, s32 y) -> u32& {
    // Turns y round: row 0 of the emblem is the lowest line of the window on the screen.
    return pixels.color(buffer, box.x + x, box.y + box.height - 1 - y);
  };

  // No lock: nobody else has any business with this window's pixels.
  for (s32 y = 0; y < box.height; ++y)
    for (s32 x = 0; x < box.width; ++x) color_at(x, y) = blank;
  draw_panels();

  for (s32 y = 0; y < box.height; ++y) {
    const bool shows =
        std::ranges::any_of(visible, [y](const window_rect& r) { return y >= r.y && y < r.y + r.height; });
    for (s32 x = 0; x < box.width; ++x) {
      const u32 painted = x < painted_panels * panel_size ? emblem(x % panel_size, y, panel_size) : background;
      const u32 expected = shows ? painted : blank;
      // Only pixels that show may differ by blending; a hidden one must still be blank, even at
      // the edge of a square.
      if (color_at(x, y) == expected || (shows && is_blended(x, y))) continue;
      return testing::AssertionFailure() << (testing::Message()
                                             << "panel " << x / panel_size << " has at (" << x % panel_size << ", " << y
                                             << ") " << std::hex << color_at(x, y) << " for " << expected);
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace hxr::test
