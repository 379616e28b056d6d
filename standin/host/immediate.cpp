/*
 * Follows a primitive from glBegin to glEnd, whether the device takes its vertices or the host has
 * to collect them. Attributes and vertices go through submit, which sends them on and notes them,
 * or hands them to collect. The device can give a primitive back half way through tkaNewBegin;
 * collecting then takes over, and end_collected draws what is left. The vertex state in the
 * context ties this together: given holds the attributes set since the last vertex, and stale
 * those that have to be sent again before a later primitive.
 */
#include "standin/host/immediate.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "standin/call_log.h"
#include "standin/host/command.h"
#include "standin/host/display_list.h"
#include "standin/host/drawing.h"
#include "standin/host/gl.h"

namespace hxr {
namespace standin {
namespace {

// In a triangle list the first vertex has to carry its replacement code even if none is set after
// glBegin, so its bit is there from the start.
void start_collecting(host_context& gl, u32 mode) {
  gl.vertices.collecting = true;
  gl.vertices.open = {.mode = mode, .vertices = {}};
  gl.vertices.given = mode == triangle_list_mode ? host_attr_bit::replacement_code : 0;
}

void draw_open_primitive(host_context& gl) {
  vertex_state& state = gl.vertices;
  // An attribute set after the last vertex is no longer what the vertices had, so they must carry it.
  if (!state.open.vertices.empty()) state.open.vertices.front().given |= state.given;
  draw_collected(gl, state.open, call_kind::immediate);
}

// After an odd number of triangles, the first vertex that comes back is doubled: the empty triangle turns the rest
// round.
bool resumes_reversed_strip(const vertex_state& state) {
  // Five vertices taken make three triangles, so the next one must wind the other way. Doubling
  // the first returned vertex v gives v v w x: v v w is empty, and v w x falls on the reversed
  // place.
  return state.handing_back && state.open.mode == GL_TRIANGLE_STRIP && state.open.vertices.size() == 1 &&
         state.vertices_taken > 2 && state.vertices_taken % 2 == 1;
}

// The device reports an index as the channel that carries it.
attribute_value as_handed_back(const host_context& gl, const attribute_value& given) {
  if (given.kind != attribute::color || gl.rgba_mode != 0) return given;
  // An overlay has its index in the fourth channel, other planes in the first. A channel of 0.2
  // comes back as index 51.
  const f32 channel = given.value[gl.window().planes == window_planes::overlay ? 3 : 0];
  return {attribute::index, {std::round(channel * 255), 0, 0, 1}, 1};
}

// The pipeline closes a loop with the colour and normal that were given between glBegin and the first vertex. Whatever
// else has changed since that vertex is the host's to put back.
void restore_loop_start(host_context& gl) {
  // Has to run before the end call, while the device can still take attributes for the closing
  // segment. The caller makes sure that loop_start is set.
  vertex_state& state = gl.vertices;
  const u32 saved = state.loop_start->given & (attr_bit::color | attr_bit::normal);
  const u32 changed = state.given & usable_attributes(gl, GL_LINE_LOOP);
  // If a colour was first given after the first vertex, that vertex's own colour is sent again
  // here. If one was also given between glBegin and that vertex, the pipeline restores it and
  // nothing is sent.
  for (const attribute kind : {attribute::color, attribute::index, attribute::normal})
    if ((changed & ~saved & bit_of(kind)) != 0) send_to_device(gl, value_in(*state.loop_start, kind));
  // The device is left with the first vertex's values instead of the current ones, so the current
  // ones have to be sent before the next primitive.
  state.stale |= changed;
}

}  // namespace

void begin_immediate(host_context& gl, u32 mode) {
  vertex_state& state = gl.vertices;
  const class_settings& settings = gl.settings(render_class_of(mode));
  // This comes before the question of who takes vertices, since the answer is only wanted once the
  // primitive has begun. Buffered classes and the lower levels skip it and begin when the
  // collected vertices are drawn.
  if (settings.level == render_level::engine && !settings.buffered) begin_primitive(gl, mode, call_kind::immediate);
  if (!gl.device_takes_vertices()) return start_collecting(gl, mode);

  state.open.mode = mode;
  // Attributes left over from before go out first. The two resets after it make given and
  // vertices_taken count from this glBegin.
  send_stale_attributes(gl, 0);
  state.given = 0;
  state.vertices_taken = 0;
}

void end_immediate(host_context& gl) {
  if (gl.device_takes_vertices() && gl.vertices.loop_start) restore_loop_start(gl);
  gl.aux_dispatch->end(&gl);
  // Cleared only after the end call, because end_collected may still need it to close a loop.
  gl.vertices.loop_start.reset();
}

void collect(host_context& gl, const attribute_value& given) {
  vertex_state& state = gl.vertices;
  if (given.kind == attribute::position) {
    // A position outside a primitive is dropped, while the other attributes below still change the
    // current values.
    if (!state.collecting) return;
    collected_vertex vertex = current_attributes(gl);
    vertex.given = std::exchange(state.given, 0);
    append(state.open, vertex, given);
    // The test looks for exactly one collected vertex, so it has to follow the first append. It
    // also has to precede the next line, which can clear handing_back.
    if (resumes_reversed_strip(state)) append(state.open, vertex, given);
    if (given.count == 4) state.handing_back = false;
    return;
  }

  const attribute_value taken = state.handing_back ? as_handed_back(gl, given) : given;
  set_current(gl, taken);
  // While vertices are being handed back, a replacement code that directly follows a vertex
  // belongs to that vertex, which is already stored. Once another attribute has come in between,
  // it counts towards the next vertex.
  if (state.handing_back && taken.kind == attribute::replacement_code && state.given == 0 &&
      !state.open.vertices.empty()) {
    set_in(state.open.vertices.back(), taken);
  } else {
    state.given |= bit_of(taken.kind);
  }
  state.stale |= bit_of(taken.kind);
}

void note_sent(host_context& gl, const attribute_value& given) {
  vertex_state& state = gl.vertices;
  if (!gl.device_takes_vertices()) return;  // it was handed back, and is collected already
  set_current(gl, given);
  state.given |= bit_of(given.kind);
  // The count goes up only for positions, because the test stops at the first condition for
  // anything else. Only the first vertex of a line loop gets past this line.
  if (given.kind != attribute::position || state.vertices_taken++ != 0 || state.open.mode != GL_LINE_LOOP) return;
  state.loop_start = current_attributes(gl);
  // The saved vertex keeps the bits set between glBegin and itself, and given starts again from
  // zero. restore_loop_start needs the two sets apart.
  state.loop_start->given = std::exchange(state.given, 0);
}

void submit(host_context& gl, const attribute_value& given) {
  if (!gl.device_takes_vertices()) return collect(gl, given);
  // An attribute that the present state cannot use is not sent, but it is still noted as current.
  // Comparing with the full mask also lets through a kind whose mask is zero.
  if ((usable_attributes(gl, gl.vertices.open.mode) & bit_of(given.kind)) == bit_of(given.kind))
    send_to_device(gl, given);
  note_sent(gl, given);
}

void before_material_change(host_context& gl) {
  collected_primitive& open = gl.vertices.open;
  // A primitive that can be split is drawn up to here with the old materials. Only its vertices
  // are cleared, so the rest goes on in the same mode.
  if (can_split(open)) {
    if (!open.vertices.empty()) draw_open_primitive(gl);
    return open.vertices.clear();
  }
  // One shared copy serves all vertices given since the last change. The walk goes backwards and
  // stops at the first vertex that already has materials, since everything before it was dealt
  // with by an earlier change.
  const auto kept = std::make_shared<const face_materials>(std::to_array(gl.host_material));
  for (auto vertex = open.vertices.rbegin(); vertex != open.vertices.rend() && !vertex->materials; ++vertex)
    vertex->materials = kept;
}

void end_collected(gl_context* context) {
  host_context& gl = host_context::of(context);
  vertex_state& state = gl.vertices;
  // Clearing the flag in the test means that a second glEnd without a glBegin ends in the error
  // too.
  if (!std::exchange(state.collecting, false)) return gl.set_error(GL_INVALID_OPERATION);
  state.handing_back = false;
  // The device has already drawn the start of this loop, so the rest is an open strip that ends at
  // the first vertex. With C and D collected and A kept, the strip is C D A.
  if (state.loop_start) {
    state.open.mode = GL_LINE_STRIP;
    state.open.vertices.push_back(*std::exchange(state.loop_start, std::nullopt));
  }
  draw_open_primitive(gl);
}

}  // namespace standin

using namespace standin;

void glBegin(u32 mode) {
  host_context* gl = context_outside_primitive();
  if (gl == nullptr) return;
  if (mode == GL_TRIANGLE_LIST_ZEQ) mode = triangle_list_mode;
  if (!can_draw(*gl, mode)) return;
  // While a list is being compiled, the primitive goes to the list and the immediate state is not
  // touched.
  if (gl->vertices.compiling) return gl->vertices.compiling->begin(mode);
  begin_immediate(*gl, mode);
}

void glEnd() {
  host_context* gl = needed_context();
  if (gl == nullptr) return;
  if (gl->vertices.compiling) return gl->vertices.compiling->end();
  end_immediate(*gl);
}

void tkaPuntToSwp(gl_context* gl, u32 mode) {
  log_call(__func__, mode);
  host_context::of(gl).vertices.handed_over = true;
}

void tkaBpBegin(gl_context* gl, u32 mode) {
  log_call(__func__, mode);
  host_context::of(gl).vertices.handed_over = true;
}

// From here on the primitive is the host's: the dispatch table is taken back first, so that the
// vertices which follow are collected.
void tkaNewBegin(gl_context* context, u32 mode, u32 afresh, const u32* attr_mask, const u32*, const f32* position,
                 const host_vertex_state* attributes, u32, u32) {
  host_context& gl = host_context::of(context);
  vertex_state& state = gl.vertices;
  gl.take_dispatch_back();
  // A mode outside the known range becomes points, so that the mode stays a valid index into
  // tables by mode.
  start_collecting(gl, mode < prim_mode_count ? mode : GL_POINTS);
  state.handing_back = true;
  // When the primitive starts afresh, its first vertex comes with the others and the loop can be
  // drawn as a loop. The mask, position and attributes are not read in this case.
  if (afresh != 0) {
    log_call(__func__, mode, afresh);
    return state.loop_start.reset();
  }

  // What the mask leaves out was not set before the first vertex, which therefore has it from before glBegin.
  log_call(__func__, mode, afresh, *attr_mask, position[0], position[1], position[2], position[3]);
  collected_vertex first = state.loop_start.value_or(current_attributes(gl));
  std::copy_n(position, first.position.size(), first.position.begin());
  if ((*attr_mask & attr_bit::color) != 0) first.color = std::to_array(attributes->color);
  if ((*attr_mask & attr_bit::normal) != 0) first.normal = std::to_array(attributes->normal);
  // The closing vertex follows others with values of their own, so it has to carry its colour,
  // index and normal explicitly.
  first.given = attr_bit::color | attr_bit::index | attr_bit::normal;
  state.loop_start = first;
}

}  // namespace hxr
