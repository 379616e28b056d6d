// The vertices of host buffers, for an assembler.
#pragma once

#include <cstdio>
#include <optional>

#include "tessellate/source_vertex.h"
#include "vertex/buffer_walk.h"

namespace hxr {

// The context's current values that a vertex has taken for want of its own.
struct inherited_values {
  std::optional<std::array<f32, 4>> color;
  std::optional<std::array<f32, 3>> normal;
  std::optional<u32> replacement_code;

  bool still_current(const gl_context& gl) const {
    return (!color || *color == std::to_array(gl.current_color)) &&
           (!normal || *normal == std::to_array(gl.current_normal)) &&
           (!replacement_code || *replacement_code == gl.current_replacement_code);
  }
};

// Buffers of the context's format that lie back to back, each a primitive of its own.
class buffer_source {
 public:
  buffer_source(const gl_context* gl, const void* first, std::span<const u32> lengths)
      : gl_(*gl), first_(static_cast<const u8*>(first)), lengths_(lengths) {}

  const void* first() const { return first_; }
  std::span<const u32> lengths() const { return lengths_; }
  tex_coord_sources coordinates() const { return {gl_, (gl_.buffer_element_mask & element_mask::texcoord) != 0}; }

  template <class Assembler>
  inherited_values feed(Assembler& out) const {
    inherited_values inherited;
    std::optional<tex_coord_sources::coordinates> texcoord;
    usize offset = 0;
    for (const u32 length : lengths_) {
      if (out.satisfied()) break;
      if constexpr (!Assembler::draws) texcoord.reset();
      feed_one(buffer_bytes(first_ + offset, length), out, texcoord, inherited);
      offset = next_buffer_offset(offset, length);
    }
    return inherited;
  }

 private:
  template <class Item>
  static std::array<f32, 4> color_of(Item item) {
    std::array<f32, 4> color = as_floats<4>(item.values());
    if constexpr (Item::code == ELEM_COLOR4UB)
      for (f32& component : color) component = static_cast<f32>(static_cast<f64>(component) * (1.0 / 255));
    return color;
  }

  // `given` has the bits of the elements that came before a buffer's first vertex.
  void note_inherited(u64 given, inherited_values& inherited) const {
    const auto lacks = [&](u64 kind) { return (gl_.buffer_element_mask & kind) != 0 && (given & kind) == 0; };
    if (lacks(element_mask::color)) inherited.color = std::to_array(gl_.current_color);
    if (lacks(element_mask::normal)) inherited.normal = std::to_array(gl_.current_normal);
    if (context_of(&gl_).drawing(triangle_list_mode) && (given & element_bits(ELEM_REPLACEMENT_CODE)) == 0)
      inherited.replacement_code = gl_.current_replacement_code;
  }

  // An attribute holds until the next of its kind. Only texture coordinates outlast their buffer, and only for drawing.
  template <class Assembler>
  void feed_one(std::span<const u8> bytes, Assembler& out, std::optional<tex_coord_sources::coordinates>& texcoord,
                inherited_values& inherited) const {
    const tex_coord_sources sources = coordinates();
    const bool takes_codes = !Assembler::draws || !draws_strip_runs(gl_);
    source_vertex vertex{};
    vertex.attributes.color = std::to_array(gl_.current_color);
    vertex.attributes.normal = std::to_array(gl_.current_normal);
    vertex.st = out.origin();
    u64 given = 0;
    bool started = false;

    out.begin(gl_.current_replacement_code);
    const std::optional<u32> refused = walk_buffer(gl_.buffer_format, bytes, [&]<class Item>(Item item) {
      given |= element_bits(Item::code);
      if constexpr (Item::is_position) {
        if (!std::exchange(started, true)) note_inherited(given, inherited);
        vertex.attributes.position = as_floats<3>(item.values());
        if (texcoord || !sources.data_only())
          sources.map(texcoord.value_or(tex_coord_sources::coordinates{0, 0, 0, 1}), vertex);
        out.add(vertex);
        return out.satisfied() ? walk::stop : walk::next;
      } else if constexpr (Item::is_texcoord) {
        texcoord = as_floats<4>(item.values());
      } else if constexpr (Item::is_color) {
        if constexpr (Assembler::draws) vertex.attributes.color = color_of(item);
      } else if constexpr (Item::code == ELEM_NORMAL3F) {
        if constexpr (Assembler::draws) vertex.attributes.normal = item.values();
      } else if constexpr (Item::code == ELEM_REPLACEMENT_CODE) {
        if (!takes_codes) return walk::refuse;
        out.set_replacement_code(item.values()[0]);
      } else {
        return walk::refuse;
      }
      return walk::next;
    });

    if constexpr (Assembler::draws) {
      if (refused) std::fprintf(stderr, "Can't handle point type %d\n", static_cast<s32>(*refused));
    } else if (gl_.buffer_format == 0) {
      out.emit_half_quad();  // never drawn, but in a tagged stream it counts toward the level of detail
    }
  }

  const gl_context& gl_;
  const u8* first_;
  std::span<const u32> lengths_;
};

}  // namespace hxr
