/*
 * Copies vertices and current attributes out of the geometry engine's memory, and either reports
 * them in a host state record or replays them into the host. For an open primitive, the host first
 * begins it, then the engine's assembly status and slot word together pick the vertices to replay,
 * and the current attributes go last. Both entry points wait until the device is idle before the
 * first read, because commands still in the queue could change what is read.
 */
#include <cmath>
#include <optional>

#include "hxr/host_calls.h"
#include "vertex/components.h"
#include "vertex/hand_back.h"
#include "window/lock.h"

namespace hxr {
namespace {

using ge_readback::vertex_record;

// Reads the record as 64-bit words and reinterprets the copy. The cast compiles only while the
// record's size is a multiple of eight bytes.
vertex_record read_vertex(const gl_context* gl, u32 slot) {
  const u8* at = gl->dev_base + ge_readback::vertex_records + slot * sizeof(vertex_record);
  std::array<u64, sizeof(vertex_record) / sizeof(u64)> words{};
  for (usize i = 0; i < words.size(); ++i) words[i] = bus::load<u64>(at + i * sizeof(u64));
  return std::bit_cast<vertex_record>(words);
}

std::optional<u32> replacement_code_of(const vertex_record& vertex) {
  using replacement = vertex_header::replacement;
  const u32 bits = vertex.header & replacement::mask;
  if (bits == replacement::restart) return RC_RESTART;
  if (bits == replacement::oldest) return RC_REPLACE_OLDEST;
  if (bits == replacement::middle) return RC_REPLACE_MIDDLE;
  return std::nullopt;
}

// Which bytes of the slot word name a vertex that the host needs to go on; they are replayed from the lowest up.
using held_bytes = u32;

// One bit for each byte number: bytes(0, 2) is 0b101.
template <class... Bytes>
constexpr held_bytes bytes(Bytes... numbers) {
  return ((1U << numbers) | ...);
}

// The engine shifts each new vertex in at byte 2.
constexpr held_bytes newest(u32 count) { return bytes(0, 1, 2) & ~(bytes(0, 1, 2) >> count); }

// The vertices a primitive still owes tell how many have arrived. A triangle that owes one holds
// two: newest(2) is 7 & ~(7 >> 2) = 6, so bytes 1 and 2 are replayed, the older first.
constexpr held_bytes vertices_held(s32 mode, u32 status) {
  if ((status & ge_readback::state_mask) == ge_readback::nothing_held) return 0;
  const u32 owed = status & ge_readback::owed_mask;
  switch (static_cast<u32>(mode)) {
    case GL_POINTS:
      return 0;
    case GL_LINES:
      // Separate segments share no vertex, so one is needed only while its segment is unfinished.
      return (status & ge_readback::segment_open) != 0 ? newest(1) : 0;
    case GL_LINE_LOOP:
    case GL_LINE_STRIP:
      return newest(1);
    case GL_TRIANGLES:
      return owed != 0 ? newest(3 - owed) : 0;
    case GL_TRIANGLE_STRIP:
      // Once a triangle is complete, the next one builds on the last two vertices. One that still
      // owes two has only a single vertex to give.
      return newest(owed != 0 ? 3 - owed : 2);
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
      // Every later triangle needs the first vertex as well as the newest, so byte 1 is left out.
      return owed != 0 ? newest(3 - owed) : bytes(0, 2);
    case GL_QUADS:
      return owed != 0 ? newest(4 - owed) : 0;
    case GL_QUAD_STRIP:
      if (owed != 0) return newest(4 - owed);
      return (status & ge_readback::half_pair) != 0 ? bytes(0, 1, 2) : bytes(2, 3);
    default:
      return newest(owed);
  }
}

// Colours lose their low six bits to fit a byte: 16380 >> 6 is 255. Normals are doubled to fill
// the range of a short, and are left alone while lighting is off.
void replay_attributes(gl_context* gl, const vertex_record& vertex) {
  const auto byte = [&](usize i) { return static_cast<u8>(vertex.color[i] >> 6); };
  gl->dispatch->color4ub(gl, byte(0), byte(1), byte(2), byte(3));
  if (gl->lighting_enabled == 0) return;
  const auto component = [&](usize i) { return static_cast<s16>(vertex.normal[i] << 1); };
  gl->dispatch->normal3s(gl, component(0), component(1), component(2));
}

void replay_replacement_code(gl_context* gl, const vertex_record& vertex) {
  if (const std::optional<u32> code = replacement_code_of(vertex)) gl->dispatch->replacementcodeui(gl, *code);
}

void replay_held_vertices(gl_context* gl, s32 mode) {
  const held_bytes held = vertices_held(mode, bus::load<u32>(gl->dev_base + ge_readback::assembly_status));
  if (held == 0) return;
  const u32 slots = bus::load<u32>(gl->dev_base + ge_readback::slot_word);
  for (u32 byte = 0; byte < sizeof slots; ++byte) {
    // The upper four bits of each byte are the slot number, so 0x30 names slot 3. Numbers beyond
    // the current slot are skipped.
    const u32 slot = static_cast<u8>(slots >> 8 * byte) / 16U;
    if ((held & bytes(byte)) == 0 || slot > ge_readback::current_slot) continue;
    const vertex_record vertex = read_vertex(gl, slot);
    // A vertex call takes the attributes current at that moment, so they must go first.
    replay_attributes(gl, vertex);
    gl->dispatch->vertex3f(gl, vertex.position[0], vertex.position[1], vertex.position[2]);
    replay_replacement_code(gl, vertex);
  }
}

// The engine has long dropped a loop's first vertex, which the host needs to close it.
void restart_loop_in_host(gl_context* gl, const ctx_info& ci) {
  // Parts that were not saved come from the context's current values, and their attribute bits
  // stay clear.
  const auto& saved = ci.lloop_save;
  const bool has_color = saved.saved_mask.has(lloop_part::color);
  const bool has_normal = saved.saved_mask.has(lloop_part::normal);
  host_vertex_state first{};
  std::copy_n(has_color ? saved.saved_color.data() : gl->current_color, std::size(first.color), first.color);
  std::copy_n(has_normal ? saved.saved_normal.data() : gl->current_normal, std::size(first.normal), first.normal);

  const u32 attributes = (has_color ? attr_bit::color : 0) | (has_normal ? attr_bit::normal : 0);
  const u32 no_materials = 0;
  tkaNewBegin(gl, GL_LINE_LOOP, 0, &attributes, &no_materials, as_floats<4>(saved.saved_position).data(), &first, 0, 0);
}

void read_normal(const vertex_record& vertex, f32 (&normal)[3]) {
  for (usize i = 0; i < 3; ++i) normal[i] = static_cast<f32>(static_cast<s16>(vertex.normal[i])) * (1.0F / 16383);
  const f32 squared = normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2];
  // A zero normal has no direction and stays zero, which also avoids dividing by zero.
  if (squared <= 0) return;
  const auto scale = static_cast<f32>(1.0 / std::sqrt(static_cast<f64>(squared)));
  for (f32& component : normal) component *= scale;
}

}  // namespace

void tka_hxr_get_prim_state(gl_context* gl, u32, u32, host_vertex_state* state) {
  fifo_of(gl).idle_wait();
  const vertex_record vertex = read_vertex(gl, ge_readback::current_slot);
  if (is_rgba(gl)) {
    for (usize i = 0; i < 4; ++i) state->color[i] = static_cast<f32>(vertex.color[i] >> 2) * (1.0F / 4095);
  } else {
    state->index = static_cast<f32>(vertex.color[window_of(gl).overlay ? 3 : 0] >> 6);
  }
  read_normal(vertex, state->normal);
  // A vertex without a replacement code leaves the host's value as it was.
  state->replacement_code = replacement_code_of(vertex).value_or(state->replacement_code);
}

void tka_hxr_handle_punt(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  const s32 mode = ci.cur_prim;
  fifo_of(gl).idle_wait();
  unlock_draw_drawable(gl);
  ci.traps.resume(fp_bracket::primitive);  // no end of ours follows this begin
  ci.bp_flags |= bp_flag::buffering;
  tkaEnableBufferPrim(gl, &gl->dp_procs, ci.cur_class->class_code);

  // With a single vertex so far, the first is also the newest and the engine still holds it, so
  // the replay below supplies it. Restarting from the saved copy would give it twice.
  if (ci.drawing(GL_LINE_LOOP) && ci.prim_vertex_count > 1) {
    restart_loop_in_host(gl, ci);
  } else {
    tkaNewBegin(gl, static_cast<u32>(mode), 1, nullptr, nullptr, nullptr, nullptr, 0, 0);
  }
  replay_held_vertices(gl, mode);

  // The replay left the last held vertex's attributes current in the host. These overwrite them
  // with what was set since, for the vertices to come.
  const vertex_record current = read_vertex(gl, ge_readback::current_slot);
  replay_attributes(gl, current);
  replay_replacement_code(gl, current);
}

}  // namespace hxr
