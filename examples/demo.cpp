// Draws one picture in plain OpenGL calls, through libhxr_sim.so and the device model, and writes it as a PNG file.
#include <png.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "standin/host/gl.h"
#include "standin/host/hxr_host.h"

namespace {

using namespace hxr;
using vec3 = std::array<f32, 3>;
using rgba = std::array<f32, 4>;

constexpr s32 width = 960, height = 540;
constexpr f32 turn = 2 * std::numbers::pi_v<f32>;
constexpr rgba haze{0.96F, 0.62F, 0.45F, 1};
constexpr rgba night{0.07F, 0.08F, 0.24F, 1};

vec3 plus_times(vec3 a, vec3 b, f32 k) { return {a[0] + k * b[0], a[1] + k * b[1], a[2] + k * b[2]}; }
vec3 cross(vec3 a, vec3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
vec3 unit(vec3 a) { return plus_times({}, a, 1 / std::hypot(a[0], a[1], a[2])); }

// A gradient, in a quad strip that fills the window.
void draw_sky() {
  constexpr f32 horizon = 0.1F;
  glBegin(GL_QUAD_STRIP);
  const auto band = [](f32 y, const rgba& color) {
    glColor4fv(color.data());
    glVertex2f(-1, y);
    glVertex2f(1, y);
  };
  band(-1, haze);
  band(horizon, haze);
  band(0.45F, {0.48F, 0.28F, 0.44F, 1});
  band(1, night);
  glEnd();
}

// An image, blended over the sky.
void draw_sun() {
  constexpr s32 size = 240;
  std::vector<u8> pixels;
  for (s32 y = 0; y < size; ++y)
    for (s32 x = 0; x < size; ++x) {
      const f64 radius = std::hypot(x - size / 2, y - size / 2) / (size / 2.0);
      const f64 glow = 0.6 * std::pow(std::max(1 - radius, 0.0) / 0.65, 2);
      const f64 cover = std::min(std::max(glow, (0.35 - radius) * size / 3), 1.0);
      pixels.insert(pixels.end(), {255, 236, 190, static_cast<u8>(255 * cover)});
    }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glWindowPos2i(670, 270);
  glDrawPixels(size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glDisable(GL_BLEND);
}

void set_up_the_view() {
  glMatrixMode(GL_PROJECTION);
  glFrustum(-1.2, 1.2, -0.675, 0.675, 2, 60);
  glMatrixMode(GL_MODELVIEW);
  glRotatef(4, 1, 0, 0);
  glTranslatef(0, -2.4F, -9);
  glEnable(GL_DEPTH_TEST);

  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 8);
  glFogf(GL_FOG_END, 48);
  glFogfv(GL_FOG_COLOR, haze.data());
  glEnable(GL_FOG);

  glLightfv(GL_LIGHT0, GL_POSITION, rgba{-0.5F, 0.8F, 0.7F, 0}.data());
  glLightfv(GL_LIGHT0 + 1, GL_POSITION, rgba{1, 0.3F, -0.5F, 0}.data());
  glLightfv(GL_LIGHT0 + 1, GL_DIFFUSE, haze.data());
  glLightfv(GL_LIGHT0 + 1, GL_SPECULAR, haze.data());
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT0 + 1);
  glMaterialfv(GL_FRONT, GL_SPECULAR, rgba{0.8F, 0.8F, 0.7F, 1}.data());
  glMaterialf(GL_FRONT, GL_SHININESS, 40);
}

// A mipmapped texture, on a display list of quads.
void draw_floor() {
  constexpr std::array<u8, 3> light{226, 206, 186}, dark{44, 40, 72}, mean{135, 123, 129};
  glBindTexture(GL_TEXTURE_2D, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  for (s32 level = 0, size = 128; size > 0; ++level, size /= 2) {
    std::vector<u8> texels;
    for (s32 i = 0; i < size * size; ++i) {
      const auto& color = size == 1 ? mean : (i % size < size / 2) == (i / size < size / 2) ? light : dark;
      texels.insert(texels.end(), color.begin(), color.end());
    }
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
  }

  constexpr s32 side = 3;
  glNewList(1, GL_COMPILE);
  glColor3f(1, 1, 1);
  for (s32 z = 6; z > -42; z -= side) {
    glBegin(GL_QUAD_STRIP);
    for (s32 x = -33; x <= 33; x += side)
      for (const s32 edge : {z - side, z}) {
        glTexCoord2i(x / side, edge / side);
        glVertex3i(x, 0, edge);
      }
    glEnd();
  }
  glEndList();

  glEnable(GL_TEXTURE_2D);
  glCallList(1);
  glDisable(GL_TEXTURE_2D);
}

// A lit tube around a closed curve, from an array of normals and vertices.
template <class Curve>
void draw_tube(Curve curve, f32 radius, u32 rings) {
  constexpr u32 sides = 32;
  std::vector<vec3> records;
  std::vector<u32> quads;
  for (u32 ring = 0; ring < rings; ++ring) {
    const f32 t = turn * static_cast<f32>(ring) / static_cast<f32>(rings);
    const vec3 along = plus_times(curve(t + 0.01F), curve(t - 0.01F), -1);
    const vec3 out = unit(cross(along, {0, 0, 1})), up = unit(cross(along, out));
    for (u32 side = 0; side < sides; ++side) {
      const f32 angle = turn * static_cast<f32>(side) / sides;
      const vec3 normal = plus_times(plus_times({}, out, std::cos(angle)), up, std::sin(angle));
      records.insert(records.end(), {normal, plus_times(curve(t), normal, radius)});
      const u32 here = ring * sides, ahead = (ring + 1) % rings * sides, next = (side + 1) % sides;
      quads.insert(quads.end(), {here + side, here + next, ahead + next, ahead + side});
    }
  }
  glEnable(GL_LIGHTING);
  glInterleavedArrays(GL_N3F_V3F, 0, records.data());
  glDrawElements(GL_QUADS, static_cast<s32>(quads.size()), GL_UNSIGNED_INT, quads.data());
  glDisable(GL_LIGHTING);
}

// Rings that recede into the fog.
void draw_rings() {
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, rgba{0.85F, 0.25F, 0.3F, 1}.data());
  for (s32 i = 0; i < 5; ++i) {
    glPushMatrix();
    glTranslatef(-5.2F, 1.2F, -2 - 6.5F * static_cast<f32>(i));
    draw_tube([](f32 t) { return vec3{std::cos(t), std::sin(t), 0}; }, 0.2F, 64);
    glPopMatrix();
  }
}

// The knot, and orbits in wide lines, which the host transforms for the device's rasterizer.
void draw_knot() {
  glTranslatef(0.4F, 2.4F, 0);
  glRotatef(-20, 0.3F, 1, 0.4F);
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, rgba{0.1F, 0.62F, 0.66F, 1}.data());
  draw_tube(
      [](f32 t) {
        const f32 reach = 1.1F + 0.5F * std::cos(3 * t);
        return vec3{reach * std::sin(2 * t), reach * std::cos(2 * t), 0.55F * std::sin(3 * t)};
      },
      0.3F, 300);

  constexpr s32 segments = 120;
  glLineWidth(3);
  for (const f32 radius : {2.5F, 2.75F}) {
    glBegin(GL_LINE_LOOP);
    for (s32 i = 0; i < segments; ++i) {
      const f32 t = turn * static_cast<f32>(i) / segments;
      glColor3f(1, 0.8F + 0.15F * std::cos(t), 0.45F + 0.35F * std::cos(t));
      glVertex3f(radius * std::cos(t), -0.25F * radius * std::sin(t), radius * std::sin(t));
    }
    glEnd();
  }
}

// Bitmaps, one for each letter, in which every dot of the design is a byte wide and eight rows high.
void draw_name() {
  using letter = std::array<const char*, 7>;
  constexpr letter letters[] = {{"#    ", "#    ", "#### ", "#   #", "#   #", "#   #", "#   #"},
                                {"     ", "     ", "#   #", " # # ", "  #  ", " # # ", "#   #"},
                                {"     ", "     ", "# ###", "##   ", "#    ", "#    ", "#    "}};
  constexpr std::array<u8, 8> dot{0,          0b01111100, 0b11111110, 0b11111110,
                                  0b11111110, 0b11111110, 0b11111110, 0b01111100};
  glDisable(GL_FOG);
  glDisable(GL_DEPTH_TEST);
  glColor3f(1, 0.93F, 0.8F);
  glWindowPos2i(40, height - 96);
  for (const letter& design : letters) {
    std::vector<u8> rows;
    for (auto line = design.rbegin(); line != design.rend(); ++line)
      for (const u8 bits : dot)
        for (s32 column = 0; column < 5; ++column) rows.push_back((*line)[column] == '#' ? bits : 0);
    glBitmap(40, 56, 0, 0, 50, 0, rows.data());
  }
}

bool save_window(const char* path) {
  std::vector<u8> pixels(usize{3} * width * height);
  glReadBuffer(GL_FRONT);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = width;
  png.height = height;
  png.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&png, path, 0, pixels.data(), -3 * width, nullptr) != 0) return true;  // bottom row first
  std::fprintf(stderr, "cannot write %s: %s\n", path, png.message);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: demo OUT.png\n", stderr);
    return 2;
  }
  if (hxr_host_open(width, height) != 0) {
    std::fputs("cannot open the device\n", stderr);
    return 1;
  }
  std::printf("device:  %s, version %s\n", glGetString(GL_RENDERER), glGetString(GL_VERSION));

  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw_sky();
  draw_sun();
  set_up_the_view();
  draw_floor();
  draw_rings();
  draw_knot();
  draw_name();
  hxr_host_swap();
  const bool saved = save_window(argv[1]);

  hxr_host_counts counts{};
  hxr_host_counters(&counts);
  hxr_host_close();
  if (saved) std::printf("picture: %s\n", argv[1]);
  std::printf("counts:  %" PRIu64 " engine vertices, %" PRIu64 " rasterizer vertices, %" PRIu64
              " host fragments, %" PRIu64 " faults\n",
              counts.engine_vertices, counts.rasterizer_vertices, counts.host_fragments, counts.faults);
  return saved && counts.faults == 0 ? 0 : 1;
}
