// The one reader of the application's vertex arrays and index lists, which may have any alignment.
#pragma once

#include "hxr/host_calls.h"
#include "vertex/components.h"

namespace hxr {

template <class T>
inline constexpr u32 gl_type_of = 0;
template <>
inline constexpr u32 gl_type_of<s8> = GL_BYTE;
template <>
inline constexpr u32 gl_type_of<u8> = GL_UNSIGNED_BYTE;
template <>
inline constexpr u32 gl_type_of<s16> = GL_SHORT;
template <>
inline constexpr u32 gl_type_of<u16> = GL_UNSIGNED_SHORT;
template <>
inline constexpr u32 gl_type_of<s32> = GL_INT;
template <>
inline constexpr u32 gl_type_of<u32> = GL_UNSIGNED_INT;
template <>
inline constexpr u32 gl_type_of<f32> = GL_FLOAT;
template <>
inline constexpr u32 gl_type_of<f64> = GL_DOUBLE;

// An array whose layout is known at compile time: element i is its N components of type T.
template <class T, usize N>
struct typed_array {
  const u8* first;
  u32 stride;

  components<T, N> operator[](s64 i) const { return load_components<T, N>(first + i * s64{stride}); }
};

// An array as the host describes it, which may have from MinSize to MaxSize components of one of the Types.
template <usize MinSize, usize MaxSize, class... Types>
struct host_array {
  bool enabled;
  const void* pointer;
  u32 stride;
  s32 size;
  u32 type;

  // Calls `use` with the typed_array that this one is. False, without a call, when it is disabled or has no such
  // layout. Choosing once and looping inside `use` keeps the choice out of the loop.
  template <class Use>
  bool with_layout(Use&& use) const {
    return enabled && ((type == gl_type_of<Types> && with_size<Types, MinSize>(use)) || ...);
  }

  // Calls `use` with the components of one element.
  template <class Use>
  bool read(s64 i, Use&& use) const {
    return with_layout([&](auto elements) { use(elements[i]); });
  }

  template <class T, usize N>
  bool holds() const {
    return enabled && type == gl_type_of<T> && size == N;
  }

  template <class T, usize N>
  typed_array<T, N> as() const {
    return {static_cast<const u8*>(pointer), stride};
  }

 private:
  template <class T, usize N, class Use>
  bool with_size(Use& use) const {
    if (size == N) {
      use(as<T, N>());
      return true;
    }
    if constexpr (N < MaxSize) return with_size<T, N + 1>(use);
    return false;
  }
};

struct array_set {
  host_array<2, 3, f32, f64, s16, s32> position;  // counts as enabled whatever the host says
  host_array<3, 3, f32, f64, s8, s16, s32> normal;
  host_array<3, 4, f32, u8, f64, s8, s16, u16, s32, u32> color;
  host_array<1, 1, f32, u8, f64, s8, s16, u16, s32, u32> index;
  host_array<1, 4, f32, f64, s16, s32> texcoord;
  host_array<1, 1, u8> edge_flag;
  host_array<1, 1, u32, u16, u8> replacement_code;
};

inline array_set arrays_of(const vertex_array_state& state) {
  const auto on = [&](u64 bits) { return (state.enabled_arrays & bits) != 0; };
  const auto& [position, normal, color, index, texcoord] =
      std::array{state.vertex_desc, state.normal_desc, state.color_desc, state.index_desc, state.texcoord_desc};
  const auto& strides = state.element_strides;
  return {
      .position = {true, position.pointer, strides.vertex, position.size, position.type},
      .normal = {on(array_bit::normal), normal.pointer, strides.normal, 3, normal.type},
      .color = {on(array_bit::color), color.pointer, strides.color, color.size, color.type},
      .index = {on(array_bit::index), index.pointer, strides.index, 1, static_cast<u32>(index.size)},
      .texcoord = {on(tkaVATexCoordBits), texcoord.pointer, texcoord.stride, texcoord.size, texcoord.type},
      .edge_flag = {on(array_bit::edge_flag), state.edge_flag_pointer, strides.edge_flag, 1, GL_UNSIGNED_BYTE},
      .replacement_code = {on(array_bit::replacement_code), state.rc_pointer, strides.replacement_code, 1,
                           state.rc_type},
  };
}

// Where the element numbers of a draw come from: the n-th is `numbers[n]`.

struct element_range {
  s64 first;

  s64 operator[](s32 n) const { return first + n; }
};

template <class Index>
struct index_list {
  const u8* indices;

  s64 operator[](s32 n) const { return load_native<Index>(indices + static_cast<usize>(n) * sizeof(Index)); }
};

// Calls `use` with the index_list of this GL type, read in place. An unknown type counts as 16 bits.
template <class Use>
auto with_indices(u32 type, const void* indices, Use&& use) {
  const auto* bytes = static_cast<const u8*>(indices);
  if (type == GL_UNSIGNED_INT) return use(index_list<u32>{bytes});
  if (type == GL_UNSIGNED_BYTE) return use(index_list<u8>{bytes});
  return use(index_list<u16>{bytes});
}

}  // namespace hxr
