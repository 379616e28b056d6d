/*
 * Draws a whole collected primitive by calling the pipeline's begin slot, handing over the
 * vertices and calling the end slot. The render level of the mode's class and the kind of call
 * choose the slots, and a begin may change that level, so draw_encoded picks its route only
 * afterwards: vertex by vertex to the device, as an encoded list to the engine, or through
 * draw_below_engine. The context's stale mask links one primitive to the next by recording which
 * attributes the engine lacks.
 */
#include "standin/host/drawing.h"

#include "standin/faults.h"
#include "standin/host/attributes.h"

namespace hxr::standin {
namespace {

constexpr u32 engine_attributes = attr_bit::color | attr_bit::normal | attr_bit::edge_flag | attr_bit::index;

constexpr u32 source_stamp(call_kind kind) {
  if (kind == call_kind::arrays) return vertex_source_bit::arrays;
  return kind == call_kind::immediate ? 0 : 1;
}

void replay_to_device(host_context& gl, const collected_primitive& primitive, u32 attributes) {
  // The first vertex sends all the chosen attributes, later ones only those given anew. The
  // position goes last because it completes the vertex.
  for (u32 first = attributes; const collected_vertex& vertex : primitive.vertices) {
    for (const attribute kind : all_attributes)
      if (((vertex.given | first) & attributes & bit_of(kind)) != 0) send_to_device(gl, value_in(vertex, kind));
    send_to_device(gl, {attribute::position, vertex.position, primitive.coordinates});
    first = 0;
  }
}

}  // namespace

bool can_draw(host_context& gl, u32 mode) {
  // begin_primitive indexes a table with the mode unchecked, so a bad one has to stop here.
  if (mode >= prim_mode_count) {
    gl.set_error(GL_INVALID_ENUM);
    return false;
  }
  if (gl.draw_drawable->not_window == 0) return true;
  fault("the host stand-in does not draw into pixmaps");
  return false;
}

render_level begin_primitive(host_context& gl, u32 mode, call_kind kind) {
  const class_settings& settings = gl.settings(render_class_of(mode));
  gl.vertex_source = source_stamp(kind);
  gl.prim_type = tkaPrimModeToType[mode];
  // Cleared before the slot runs, so that a set flag afterwards can only come from this begin.
  gl.vertices.handed_over = false;
  gl.dp_procs.begin_slots[slot_index(settings.level, kind)](&gl, mode);
  return settings.level;
}

void send_stale_attributes(host_context& gl, u32 supplied) {
  // With colour and normal stale and a primitive that brings normals, only colour is sent, and
  // afterwards only normal is stale.
  const u32 missing = gl.vertices.stale & engine_attributes & ~supplied;
  const u32 no_materials = 0;
  if (missing != 0) gl.dp_procs.update_prim_state(&gl, &missing, &no_materials);
  gl.vertices.stale = supplied;
}

u32 usable_attributes(const host_context& gl, u32 mode) {
  // Colour and index exclude each other: the context is either in RGBA mode or in index mode.
  u32 usable = attr_bit::normal | host_attr_bit::texcoord | (gl.rgba_mode != 0 ? attr_bit::color : attr_bit::index);
  if (gl.tex_active[0] == nullptr) usable |= attr_bit::edge_flag;
  if (mode == triangle_list_mode) usable |= host_attr_bit::replacement_code;
  return usable;
}

void draw_collected(host_context& gl, const collected_primitive& primitive, call_kind kind) {
  draw_encoded(gl, primitive, encode(primitive, usable_attributes(gl, primitive.mode)), kind, nullptr);
}

void draw_encoded(host_context& gl, const collected_primitive& primitive, const vertex_buffer& buffer, call_kind kind,
                  list_rec* record) {
  const class_settings& settings = gl.settings(render_class_of(primitive.mode));
  const bool needs_buffer = settings.level == render_level::engine || settings.buffered || primitive.coordinates == 4;
  // Settled before the begin, because the kind selects the begin slot.
  if (kind == call_kind::immediate && needs_buffer) kind = call_kind::buffer;

  gl.buffer_format = buffer.format;
  gl.buffer_element_mask = buffer.element_mask;
  render_level level = begin_primitive(gl, primitive.mode, kind);

  if (level == render_level::engine && gl.lighting_enabled != 0 && !primitive.vertices.empty() &&
      primitive.vertices.front().materials)
    fault("the host stand-in cannot change a material in the middle of a primitive that it buffers");

  // An immediate begin that found its class back at level 0 has gone on in one of three ways.
  if (kind == call_kind::immediate && level == render_level::engine) {
    // This route ends through the dispatch table and must not reach end_primitive as well.
    if (gl.device_takes_vertices()) {
      send_stale_attributes(gl, buffer.attributes);
      replay_to_device(gl, primitive, buffer.attributes);
      return gl.aux_dispatch->end(&gl);
    }
    kind = call_kind::buffer;
    // A begin that handed the primitive over needs a second one of the buffer kind; otherwise the
    // first still stands.
    if (gl.vertices.handed_over) level = begin_primitive(gl, primitive.mode, kind);
  }

  if (level != render_level::engine) {
    draw_below_engine(gl, primitive, level);
  } else if (!primitive.vertices.empty()) {
    send_stale_attributes(gl, buffer.attributes);
    const auto bytes = static_cast<s32>(buffer.words.size() * sizeof(u32));
    gl.dp_procs.process_vertex_list(&gl, bytes, 0, buffer.words.data(), record);
  }
  // The level and kind must be those of the last begin, or the end slot would not match it. An
  // empty primitive still gets both.
  end_primitive(gl, level, kind);
}

}  // namespace hxr::standin
