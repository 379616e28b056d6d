// Render level 2: the host's rasterizer. It stores fragments into the wide view, and the device does the rest.
#include <algorithm>

#include "device/bytes.h"
#include "device/layout.h"
#include "device/numbers.h"
#include "standin/host/context.h"
#include "standin/host/shapes.h"
#include "standin/imaging/rows.h"

namespace hxr::standin {
namespace {

// An emulated overlay must never be given the index that stands for "transparent".
u32 visible_index(const host_context& gl, u8 index) {
  const xnp_device_info& planes = gl.window().system.device_info;
  return gl.window().emulates_overlay() && index == planes.sov_transparent ? planes.sov_substitute : index;
}

u32 color_word(const host_context& gl, vec4 color) {
  // Adding a half rounds the interpolated index to the nearest whole one.
  if (!gl.rgba_mode) return pack_index(visible_index(gl, static_cast<u8>(to_u32(color.x + 0.5))));
  // At a scale of 1, a component of 0.5 gives 128, and 1.0 gives 256, which is held at 255.
  const auto byte = [&](f64 component) { return std::min(to_u32(component * gl.color_scale * 256), 255U); };
  return pack_bytes(byte(color.x), byte(color.y), byte(color.z), byte(color.w));
}

void store_fragment(host_context& gl, const scan_fragment& fragment) {
  constexpr usize bytes = fb_wide_view.pixel_bytes;
  const row_writer pixel(gl.wide_pixel(fragment.x, fragment.y), bytes);
  // A pixel of the wide view is stored as the depth word followed by the colour word. The depth is
  // a quarter of the fragment's z, held at the largest value that the depth buffer takes.
  store_big_endian(pixel.data(), std::min(to_u32(fragment.z / 4), gl.dc_transform.depth_max));
  store_big_endian(pixel.data() + sizeof(u32), color_word(gl, fragment.color));
  ++gl.owner().host_fragments;
}

// The pattern starts at the window's bottom left corner.
bool passes_polygon_stipple(const host_context& gl, const scan_fragment& fragment) {
  if (!gl.polygon_stipple_enabled) return true;
  const screen_box& window = gl.draw_drawable->win_rect;
  const s32 column = (fragment.x - window.x) % 32;
  // Screen lines count downwards and pattern rows upwards, so the window's lowest line, at
  // window.y + window.height - 1, gets row 0.
  const s32 row = (window.y + window.height - 1 - fragment.y) % 32;
  // The leftmost column is the highest bit of its byte: column 10 is in byte 1, shifted down by 5.
  return (gl.polygon_stipple[row][column / 8] >> (7 - column % 8) & 1) != 0;
}

void scan_once(host_context& gl, const std::vector<shape>& shapes) {
  // Fragments are kept within both the window and the screen, so a window partly off the screen is
  // not drawn outside the frame buffer.
  const clip_rect bounds = intersection(bounds_of(gl.draw_drawable->win_rect), whole_screen);
  const scan_target plain{bounds, [&](const scan_fragment& fragment) { store_fragment(gl, fragment); }};
  const scan_target filled{bounds, [&](const scan_fragment& fragment) {
                             if (passes_polygon_stipple(gl, fragment)) store_fragment(gl, fragment);
                           }};
  line_stipple stipple;
  if (gl.line_stipple_enabled) stipple = {gl.line_stipple_pattern, static_cast<u32>(gl.line_stipple_factor)};

  for (const shape& one : shapes) {
    const std::vector<screen_vertex> corners = offset_corners(one);
    // The counter otherwise runs on from shape to shape, so the pattern continues round the
    // corners of a strip.
    if (one.restarts_stipple) stipple.counter = 0;
    if (one.drawn_as == GL_POINT) scan_point(plain, corners[0], gl.point_size);
    if (one.drawn_as == GL_LINE) scan_line(plain, corners[0], corners[1], stipple, gl.line_width);
    // Fills the shape as a fan round its first corner: five corners give 0 1 2, 0 2 3 and 0 3 4.
    // With fewer than three corners the loop does nothing.
    for (usize i = 2; i < corners.size(); ++i) scan_triangle(filled, corners[0], corners[i - 1], corners[i]);
  }
}

}  // namespace

void scan_convert(host_context& gl, const shaped_primitive& shaped) {
  // Zero passes means one plain scan without the callback. Otherwise the callback prepares each
  // pass, and all shapes are scanned again with the line stipple started anew.
  if (gl.software_passes == 0) return scan_once(gl, shaped.shapes);
  for (u32 pass = 0; pass < gl.software_passes; ++pass) {
    gl.before_software_pass(&gl, pass);
    scan_once(gl, shaped.shapes);
  }
}

}  // namespace hxr::standin
