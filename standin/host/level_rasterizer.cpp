// Render level 1: batches of device-coordinate vertices for the pipeline's renderers.
#include <algorithm>
#include <optional>
#include <utility>

#include "standin/host/context.h"
#include "standin/host/shapes.h"

namespace hxr::standin {
namespace {

using slot = dc_renderer dc_output_table::*;

// Names the renderers for one primitive mode as members of the output table, so the actual
// function is looked up in the context's table at each send.
struct mode_slots {
  slot plain;
  slot with_offsets;  // null where the host has to add them itself
  usize group;        // a batch holds a multiple of this many vertices
};

// Indexed by the mode number, so the rows have to stay in the order of the GL constants, from
// GL_POINTS at 0 to GL_POLYGON at 9, with the triangle list after them.
constexpr mode_slots slots_by_mode[prim_mode_count] = {
    {&dc_output_table::points, nullptr, 1},
    {&dc_output_table::lines, nullptr, 2},
    {&dc_output_table::line_loop, nullptr, 1},
    {&dc_output_table::line_strip, nullptr, 1},
    {&dc_output_table::triangles, nullptr, 3},
    {&dc_output_table::triangle_strip, &dc_output_table::triangle_strip_zoffset, 1},
    {&dc_output_table::triangle_fan, &dc_output_table::triangle_fan_zoffset, 1},
    {&dc_output_table::quads, nullptr, 4},
    {&dc_output_table::quad_strip, &dc_output_table::quad_strip_zoffset, 2},
    {&dc_output_table::polygon, nullptr, 1},
    {&dc_output_table::triangle_list, &dc_output_table::triangle_list_zoffset, 1},
};

struct outgoing_vertex {
  screen_vertex at;
  u32 code = RC_RESTART;
  std::optional<f32> offset{};  // of the polygon that it completes
};

// One primitive, as a renderer sees it.
struct run {
  std::vector<outgoing_vertex> vertices;
  bool restarts_stipple = true;
};

// Gathers batches for one renderer until they are sent.
class renderer_call {
 public:
  renderer_call(host_context& gl, u32 class_code, slot renderer) : gl_(gl), renderer_(renderer) {
    const bool colored = (gl.settings(class_code).stages & swp_stage::dc_color) != 0;
    // Colours take no floats if the pipeline does not want them in device coordinates, four in
    // RGBA mode and one for an index. The same number gives the stride in send.
    color_floats_ = !colored ? 0 : gl.rgba_mode ? 4 : 1;
  }

  void add_batch(std::span<const outgoing_vertex> batch, u32 flag) {
    arrays_.counts.push_back(static_cast<s32>(batch.size()));
    arrays_.flags.push_back(flag);
    for (const auto& [at, code, offset] : batch) {
      arrays_.vertices.push_back({static_cast<f32>(at.x * gl_.dc_transform.scale_x),
                                  static_cast<f32>(at.y * gl_.dc_transform.scale_y), static_cast<f32>(at.z), 1});
      const std::array color{at.color.x, at.color.y, at.color.z, at.color.w};
      arrays_.colors.insert(arrays_.colors.end(), color.begin(), color.begin() + color_floats_);
      arrays_.codes.push_back(code);
      // Offsets are packed per polygon and not per vertex. If each of the three triangles in a
      // five-vertex strip has one, five vertices go out with three offsets.
      if (offset) arrays_.offsets.push_back(*offset);
    }
  }

  void send() {
    // Moving the arrays out leaves the object empty for the next batch and keeps the data alive
    // during the call. A further send with nothing gathered does nothing.
    const auto [counts, flags, vertices, colors, codes, offsets] = std::exchange(arrays_, {});
    if (counts.empty()) return;
    const dc_buffer buffer{codes.data(), sizeof(u32), offsets.data()};
    (gl_.dc_table->*renderer_)(&gl_, static_cast<s32>(counts.size()), counts.data(), vertices.data(), colors.data(),
                               color_floats_ * s32{sizeof(f32)}, flags.data(), &buffer);
  }

 private:
  host_context& gl_;
  slot renderer_;
  s32 color_floats_;
  struct {
    std::vector<s32> counts;
    std::vector<u32> flags;
    std::vector<dc_vertex> vertices;
    std::vector<f32> colors;
    std::vector<u32> codes;
    std::vector<f32> offsets;
  } arrays_;
};

// Each batch is a call of its own. Without a batch size, each run is one batch and all go in one call.
void send_runs(host_context& gl, u32 class_code, slot renderer, usize group, const std::vector<run>& runs) {
  renderer_call out(gl, class_code, renderer);
  const bool limited = gl.dc_batch_size > 0;
  for (const run& one : runs) {
    std::span<const outgoing_vertex> rest = one.vertices;
    // The limit is rounded down to whole groups, but never below one group. For quads, a limit of
    // 10 gives 8 vertices, and a limit of 3 still gives 4.
    const usize size = limited ? std::max(static_cast<usize>(gl.dc_batch_size) / group * group, group) : rest.size();
    // Only the first batch of a run carries the start and stipple flags. An empty run adds no
    // batch at all.
    for (u32 flag = buf_flag::start | (one.restarts_stipple ? buf_flag::reset_lstip : 0); !rest.empty(); flag = 0) {
      const auto batch = rest.first(std::min(size, rest.size()));
      rest = rest.subspan(batch.size());
      // The flag says that more of the run follows. Twenty vertices in batches of 8 go out as 8
      // and 8 with it, then 4 without it.
      out.add_batch(batch, flag | (rest.empty() ? 0 : buf_flag::continued));
      if (limited) out.send();
    }
  }
  out.send();
}

void send_whole(host_context& gl, const collected_primitive& primitive, const shaped_primitive& shaped, bool offset) {
  const mode_slots& slots = slots_by_mode[primitive.mode];
  run all;
  // The shaped vertices match the original ones index by index, which is how each finds its
  // replacement code.
  for (usize i = 0; i < shaped.whole.size(); ++i) {
    all.vertices.push_back({shaped.whole[i], defined_code(primitive.vertices[i].replacement_code)});
  }
  if (offset) {
    // Has to come before the cut below, since last_vertex counts in the uncut primitive.
    for (const shape& one : shaped.shapes) all.vertices[one.last_vertex].offset = static_cast<f32>(one.depth_offset);
  }
  // Drops an incomplete group at the end: seven vertices of GL_QUADS leave four.
  all.vertices.resize(all.vertices.size() / slots.group * slots.group);
  send_runs(gl, render_class_of(primitive.mode), offset ? slots.with_offsets : slots.plain, slots.group, {all});
}

// Shapes that are all drawn in one way. Segments that join go on as a strip.
void send_alike(host_context& gl, u32 mode, std::span<const shape> shapes) {
  std::vector<run> runs;
  for (const shape& one : shapes) {
    const std::vector<screen_vertex> corners = offset_corners(one);
    if (!one.joins) runs.push_back({{}, one.restarts_stipple});
    // A joined segment starts where the last one ended, so its first corner is left out. Segments
    // A-B and B-C become the run A B C.
    for (usize i = one.joins ? 1 : 0; i < corners.size(); ++i) runs.back().vertices.push_back({corners[i]});
  }
  const u32 drawn_as = shapes.front().drawn_as;
  const u32 segments = mode == GL_LINES ? GL_LINES : GL_LINE_STRIP;
  // Filled shapes each go out as a polygon of their own, whatever the primitive was. The corners
  // already include any depth offset, so the plain renderer is enough.
  const mode_slots& slots = slots_by_mode[drawn_as == GL_FILL   ? GL_POLYGON
                                          : drawn_as == GL_LINE ? segments
                                                                : GL_POINTS];
  send_runs(gl, render_class_of(mode), slots.plain, slots.group, runs);
}

}  // namespace

// Sends the primitive in one piece if it is still whole and any polygon offset can go along with
// it. Otherwise its shapes are sent in stretches that are drawn alike.
void send_to_renderers(host_context& gl, const collected_primitive& primitive, const shaped_primitive& shaped) {
  // The begin has prepared the rasterizer for the front face's polygon mode.
  const bool polygons = render_class_of(primitive.mode) == render_class::polygons;
  u32 prepared = gl.polygon_mode_front;
  const auto prepare_for = [&](const shape& one) {
    // face_output is called only when the way of drawing differs from what the rasterizer is set
    // up for. Points and lines never need it.
    if (polygons && std::exchange(prepared, one.drawn_as) != one.drawn_as) gl.dc_table->face_output(&gl, one.face);
  };

  const bool offset = polygons && gl.poly_offset_enables.fill;
  // With fill offset enabled, a mode without an offset renderer, such as GL_QUADS, is sent shape
  // by shape, where the host adds the offset to the corners.
  if (!shaped.whole.empty() && (!offset || slots_by_mode[primitive.mode].with_offsets != nullptr)) {
    prepare_for(shaped.shapes.front());
    return send_whole(gl, primitive, shaped, offset);
  }
  for (auto first = shaped.shapes.begin(); first != shaped.shapes.end();) {
    // Only neighbours are grouped, which keeps the drawing order. Shapes drawn as fill, fill,
    // line, fill make three stretches.
    const auto end =
        std::find_if(first, shaped.shapes.end(), [&](const shape& one) { return one.drawn_as != first->drawn_as; });
    prepare_for(*first);
    send_alike(gl, primitive.mode, {first, end});
    first = end;
  }
}

}  // namespace hxr::standin
