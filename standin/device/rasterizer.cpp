/*
 * Assembles points, lines and triangles from vertices stored in registers and scans them into
 * fragments for the pixel processor. Storing the x of a vertex register pair is the trigger: the
 * vertex is read from the bank, joins up to two held ones, and is drawn once `draw_op` has enough
 * corners. Its y, depth and colour must therefore be in the bank before its x.
 */
#include "standin/device/rasterizer.h"

#include "standin/faults.h"

namespace hxr::standin {
namespace {

screen_vertex on_screen(const raster_vertex& v) {
  constexpr f64 pixel = 1 << 16;
  // Four units make one depth step, so a z of 10 becomes 2.5; x and y carry 16 fraction bits, so
  // 98304 is pixel 1.5.
  constexpr f64 depth_step = 4;
  constexpr f64 full_channel = channel_full_scale * (1 << 22);
  const auto channel = [&](usize i) { return v.color[i] / full_channel; };
  return {v.x / pixel, v.y / pixel, v.z / depth_step, {channel(0), channel(1), channel(2), channel(3)}};
}

// 0 for an operation that takes no vertices.
usize corners_of(u32 operation) {
  if (operation == draw_op::points) return 1;
  if (operation == draw_op::lines || operation == draw_op::smooth_lines) return 2;
  return operation == draw_op::triangles ? 3 : 0;
}

}  // namespace

void rasterizer::register_stored(reg r) {
  // For the window's first register this wraps to a huge value, which matches no pair.
  const u32 pair = words_past(reg::dc2d_window, r) - 1;  // when this is the x of one
  if (pair == dc_word::restart || pair == dc_word::replace_oldest || pair == dc_word::replace_middle) take_vertex(pair);
}

void rasterizer::take_vertex(u32 pair) {
  ++board_.rasterizer_vertices;
  if (pair == dc_word::restart) held_.clear();
  // At most three are kept. With A, B, C held, `replace_middle` leaves A and C, which makes a fan;
  // the other way leaves B and C, a strip.
  if (held_.size() == 3) held_.erase(held_.begin() + (pair == dc_word::replace_middle ? 1 : 0));
  const auto word = [this](u32 index) { return regs_[reg::dc3d_window + index]; };
  held_.push_back({static_cast<s32>(word(pair + 1)),
                   static_cast<s32>(word(pair)),
                   word(dc_word::z),
                   {word(dc_word::red), word(dc_word::green), word(dc_word::blue), word(dc_word::alpha)}});

  const usize corners = corners_of(regs_[reg::draw_op]);
  if (corners == 0) return fault("a vertex under a draw_op that takes none");
  // Only the latest corners count, so a line joins the last two vertices.
  if (held_.size() >= corners) draw(std::span(held_).last(corners));
}

void rasterizer::draw(std::span<const raster_vertex> vertices) {
  // Recorded before `pixels_.draw`, so a board that does not draw still leaves a trace.
  if (board_.config.record)
    seen_.raster_primitives.push_back({{vertices.begin(), vertices.end()}, regs_[reg::const_color]});
  pixels_.draw([&] {
    if (regs_[reg::draw_op] == draw_op::smooth_lines) return fault("the model does not antialias");
    const scan_target target{whole_screen, [this](const scan_fragment& f) { pixels_.write(to_fragment(f)); }};
    const auto corner = [&](usize i) { return on_screen(vertices[i]); };
    if (vertices.size() == 1) scan_point(target, corner(0));
    if (vertices.size() == 2) scan_line(target, corner(0), corner(1), pixels_.stipple());
    if (vertices.size() == 3) scan_triangle(target, corner(0), corner(1), corner(2));
  });
}

}  // namespace hxr::standin
