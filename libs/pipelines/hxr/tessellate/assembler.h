// The one assembler of textured triangles, for the estimate of their level of detail and for cutting them.
#pragma once

#include <span>

#include "tessellate/source_vertex.h"

namespace hxr {

// The three slots of the assembler at the moment when they hold a triangle.
template <class Vertex>
struct assembled_triangle {
  std::array<Vertex, 3>& slots;
  usize newest;
  bool in_order;            // the slots go round as the primitive does
  const Vertex& provoking;  // gives the colour and normal under flat shading
};

// Takes primitives from a source and hands their triangles to a stage, which has
//   vertex           its own form of a vertex,
//   convert(v, out)  which makes one from a source_vertex,
//   origin()         the s and t that it converts to 0,
//   begin_primitive(), triangle(assembled_triangle), and satisfied(), which ends the walk;
//   draws            whether the triangles are to be seen, and not only measured.
template <class Stage>
class assembler {
 public:
  using vertex = typename Stage::vertex;
  static constexpr bool draws = Stage::draws;

  // The current mode must form triangles.
  assembler(const ctx_info& ci, Stage& stage)
      : stage_(stage),
        table_(ci.cur_prim_seq),
        separate_(ci.drawing(GL_TRIANGLES)),
        triangle_list_(ci.drawing(triangle_list_mode)),
        quads_(ci.drawing(GL_QUADS) || ci.drawing(GL_QUAD_STRIP)),
        polygon_(ci.drawing(GL_POLYGON)) {}

  std::array<f32, 2> origin() const { return stage_.origin(); }
  bool satisfied() const { return stage_.satisfied(); }

  // Nothing carries over from the primitive before. `code` holds for a triangle list until another is given.
  void begin(u32 code) {
    entry_ = table_;
    half_quad_ = nullptr;
    code_ = code;
    restart_list();
    list_in_order_ = true;
    stage_.begin_primitive();
  }

  void set_replacement_code(u32 code) {
    code_ = code;
    if (code == RC_RESTART && list_count_ == 3) restart_list();
  }

  [[gnu::always_inline]] void add(const source_vertex& next) {
    if (triangle_list_)
      add_to_list(next);
    else
      add_by_table(next);
  }

  // The same for many. Separate triangles, which are the most common, need no table.
  void add(std::span<const source_vertex> vertices) {
    if (separate_ && entry_ == table_) {
      for (; vertices.size() >= 3; vertices = vertices.subspan(3)) {
#pragma GCC unroll 3
        for (usize slot = 0; slot < 3; ++slot) stage_.convert(vertices[slot], slots_[slot]);
        stage_.triangle({slots_, 2, true, slots_[2]});
      }
    }
    for (const source_vertex& next : vertices) add(next);
  }

  // The first triangle of a quad whose last vertex never came, if there is one.
  void emit_half_quad() {
    if (half_quad_ != nullptr) emit_half_quad(slots_[slot_of(*half_quad_)]);
  }

 private:
  static usize slot_of(const prim_seq_entry& entry) { return static_cast<usize>(entry.slot); }

  // The first triangle of a quad waits for the last vertex, which gives a flat quad its colour.
  [[gnu::always_inline]] void add_by_table(const source_vertex& next) {
    const prim_seq_entry& entry = *std::exchange(entry_, table_ + entry_->next);
    const bool ends_quad = half_quad_ != nullptr;
    if (ends_quad) {
      vertex last;
      stage_.convert(next, last);
      emit_half_quad(last);
    }

    const usize slot = slot_of(entry);
    stage_.convert(next, slots_[slot]);
    if (!entry.emit) return;
    if (quads_ && !ends_quad)
      half_quad_ = &entry;
    else
      stage_.triangle({slots_, slot, entry.flag, slots_[polygon_ ? 0 : slot]});
  }

  void emit_half_quad(const vertex& provoking) {
    const prim_seq_entry& entry = *std::exchange(half_quad_, nullptr);
    stage_.triangle({slots_, slot_of(entry), entry.flag, provoking});
  }

  void restart_list() {
    list_count_ = 0;
    by_age_ = {0, 1, 2};
  }

  // Vertices fill the first triangle whatever their codes. The winding alternates from vertex to vertex, counted from
  // the last one that restarts, as in a strip that begins there.
  void add_to_list(const source_vertex& next) {
    if (code_ < RC_RESTART || code_ > RC_REPLACE_OLDEST) return;
    if (code_ == RC_RESTART) {
      if (list_count_ == 3) restart_list();
      list_in_order_ = true;
    }
    const bool in_order = std::exchange(list_in_order_, !list_in_order_);

    if (list_count_ < 3) {
      stage_.convert(next, slots_[list_count_++]);
      if (list_count_ < 3) return;
    } else {
      const auto [oldest, middle, newest] = by_age_;
      by_age_ = code_ == RC_REPLACE_OLDEST ? std::array{middle, newest, oldest} : std::array{oldest, newest, middle};
      stage_.convert(next, slots_[by_age_.back()]);
    }
    stage_.triangle({slots_, by_age_.back(), in_order, slots_[by_age_.back()]});
  }

  Stage& stage_;
  const prim_seq_entry* table_;
  bool separate_, triangle_list_, quads_, polygon_;
  std::array<vertex, 3> slots_{};

  const prim_seq_entry* entry_ = nullptr;      // for the next vertex
  const prim_seq_entry* half_quad_ = nullptr;  // that completed a triangle which is still waiting

  u32 code_ = 0;
  usize list_count_ = 0;  // slots filled
  std::array<usize, 3> by_age_{};
  bool list_in_order_ = true;
};

}  // namespace hxr
