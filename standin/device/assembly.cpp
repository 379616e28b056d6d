/*
 * Assembles a stream of vertices into points, lines, triangles and quads, and presents the
 * vertices held so far as readback words. A vertex that arrives when the set is full first pushes
 * out old ones, as its header directs, and a primitive is returned whenever the set is full again.
 * The winding and fan state carried between vertices decides the order of corners and which header
 * bit hides which edge.
 */
#include "standin/device/assembly.h"

#include <algorithm>

#include "device/numbers.h"

namespace hxr::standin {
namespace {

using replacement = vertex_header::replacement;

u32 leading_hidden(const engine_vertex& v) { return (v.header & vertex_header::hide_leading_edge) != 0 ? 1 : 0; }
u32 closing_hidden(const engine_vertex& v) { return (v.header & vertex_header::hide_closing_edge) != 0 ? 1 : 0; }

ge_readback::vertex_record record_of(const engine_vertex& vertex) {
  constexpr f32 color_one = 4095 << 2;
  constexpr f32 normal_one = 16383;
  ge_readback::vertex_record record{};
  record.header = vertex.header;
  std::copy(vertex.position.begin(), vertex.position.end(), record.position);
  for (usize i = 0; i < vertex.color.size(); ++i) record.color[i] = to_s32(clamp_unit(vertex.color[i]) * color_one);

  // A normal that is too long for the format keeps its direction.
  const auto& [x, y, z] = vertex.normal;
  // The floor of 1 leaves shorter normals unscaled and avoids dividing by zero: (0, 0, 2) is
  // stored as (0, 0, 16383).
  const f32 longest = std::max({1.0F, std::abs(x), std::abs(y), std::abs(z)});
  for (usize i = 0; i < vertex.normal.size(); ++i)
    record.normal[i] = static_cast<u16>(to_s32(vertex.normal[i] / longest * normal_one));
  return record;
}

}  // namespace

usize assembly::corners() const { return regs_.field<prim_code::shape>(reg::prim_code) + 1; }

std::optional<engine_primitive> assembly::take(const engine_vertex& vertex) {
  // For lines, a vertex without the draw bit starts a new chain.
  if (corners() == 2 && (vertex.header & vertex_header::draw) == 0) held_.clear();
  // Old vertices stay until the next one arrives, since its header says which to drop and readback
  // may still ask for them.
  if (held_.size() == corners()) make_room(vertex.header);
  if (held_.empty()) {
    reversed_ = (vertex.header & vertex_header::reverse_winding) != 0;
    fanned_ = false;
  }
  held_.push_back(vertex);

  if (held_.size() < corners()) return std::nullopt;
  if (corners() == 3) return triangle();
  if (corners() == 4) return quad();
  return engine_primitive{held_, held_.size() - 1};
}

void assembly::make_room(u32 header) {
  const u32 how = header & replacement::mask;
  if (corners() <= 2) {
    held_.erase(held_.begin());
  } else if (how == replacement::restart) {
    held_.clear();
  } else if (corners() == 4) {
    held_.erase(held_.begin(), held_.begin() + 2);
  } else {
    // After 0, 1, 2 a fan goes on with 0, 2, 3. A strip goes on with 1, 2, 3 and flips the
    // winding, or alternate triangles would face the other way.
    fanned_ = how == replacement::middle;
    held_.erase(held_.begin() + (fanned_ ? 1 : 0));
    if (!fanned_) reversed_ = !reversed_;
  }
}

engine_primitive assembly::triangle() const {
  const engine_vertex &a = held_[0], &b = held_[1], &c = held_[2];
  // In a fan, b was the newest vertex of the previous triangle and this edge closed that one, so
  // b's closing bit applies.
  const u32 ab = fanned_ ? closing_hidden(b) : leading_hidden(b);
  const u32 bc = leading_hidden(c);
  const u32 ca = closing_hidden(c);
  const bool by_first = (regs_[reg::shade_mode] & shade_mode::first_vertex_color) != 0;
  // Swapping a and b moves the edges too: bit n is the edge leaving corner n, so the order becomes
  // ab, ca, bc. Corner a is now at index 1.
  if (reversed_) return {{b, a, c}, by_first ? 1U : 2U, ab | ca << 1 | bc << 2};
  return {{a, b, c}, by_first ? 0U : 2U, ab | bc << 1 | ca << 2};
}

// The vertices of a strip come in pairs across it, not round the quad.
engine_primitive assembly::quad() const {
  const engine_vertex &a = held_[0], &b = held_[1], &c = held_[2], &d = held_[3];
  // A fourth vertex marked restart means a separate quad, already listed round its outline.
  // Otherwise c and d are exchanged, which puts the newest vertex at index 2.
  if ((d.header & replacement::mask) == replacement::restart)
    return {held_, 3, leading_hidden(b) | leading_hidden(c) << 1 | leading_hidden(d) << 2 | closing_hidden(d) << 3};
  return {
      {a, b, d, c}, 2, leading_hidden(b) | closing_hidden(d) << 1 | leading_hidden(d) << 2 | closing_hidden(c) << 3};
}

// The newest vertex is named by byte 2, or by byte 3 when it is the fourth.
u32 assembly::slot_word() const {
  const usize first_byte = held_.size() < 3 ? 3 - held_.size() : 0;
  u32 word = 0;
  // The slot number goes in the high half of its byte: three held vertices give 0x201000, and a
  // fourth makes it 0x30201000.
  for (u32 slot = 0; slot < held_.size(); ++slot) word |= slot << (8 * (first_byte + slot) + 4);
  return word;
}

u32 assembly::status() const {
  if (held_.empty()) return ge_readback::nothing_held;
  if (corners() == 2) return held_.size() == 1 ? ge_readback::segment_open : 0;
  return static_cast<u32>(corners() - held_.size());
}

u32 assembly::readback_word(usize offset, const engine_vertex& current) const {
  if (offset == ge_readback::slot_word) return slot_word();
  if (offset == ge_readback::assembly_status) return status();
  if (offset < ge_readback::vertex_records) return 0;

  constexpr usize record_words = sizeof(ge_readback::vertex_record) / sizeof(u32);
  const usize word = (offset - ge_readback::vertex_records) / sizeof(u32);
  const usize slot = word / record_words;
  // The current vertex can be read at any time; a slot that holds nothing reads as 0.
  if (slot != ge_readback::current_slot && slot >= held_.size()) return 0;
  const auto record = record_of(slot == ge_readback::current_slot ? current : held_[slot]);
  return std::bit_cast<std::array<u32, record_words>>(record)[word % record_words];
}

}  // namespace hxr::standin
