/*
 * Turns elements of the application's arrays into source vertices, a block at a time. For each
 * block `feed` calls `read_geometry`, which settles the elements it holds and fills in positions,
 * texture coordinates and replacement codes; for a stage that draws, `read_shading` then adds
 * normals and colours. Both work through `read_each`, which relies on the count and element
 * numbers that `read_geometry` left in the block, so the two cannot change places.
 */
#include <cmath>

#include "tessellate/array_source.h"

namespace hxr {
namespace {

// Global alpha times a 32-bit component, rounded only once.
template <class T>
f32 wide_alpha(f32 alpha, T component) {
  constexpr int limb_bits = 32;
  // Zero, subnormal, infinite and NaN alphas take the plain product, because the steps below need
  // a fraction from 1/2 up to 1.
  if (!std::isnormal(alpha)) return alpha * normalized(component);

  // The factor takes in alpha first, and keeps its 96 bits.
  int exponent = 0;
  // An alpha of 0.75 gives exponent 0 and the mantissa 0xC0000000. The 24 significant bits of a
  // float fit in the word, so nothing is lost here.
  const u32 mantissa = to_u32(std::ldexp(std::frexp(std::fabs(alpha), &exponent), limb_bits));
  wide_factor factor = word_factor<T>;
  u64 high = 0;
  // Long multiplication from the least significant limb up, with the upper half of `high` as the
  // carry. Each word lands one limb further down, which divides the product by 2^32, and the
  // lowest word is dropped.
  for (usize limb = factor.limbs.size(); limb-- > 0;) {
    high = u64{mantissa} * word_factor<T>.limbs[limb] + (high >> limb_bits);
    if (limb + 1 < factor.limbs.size()) factor.limbs[limb + 1] = static_cast<u32>(high);
  }
  factor.limbs[0] = static_cast<u32>(high >> limb_bits);
  factor.unit = std::copysign(factor.unit, alpha);
  return std::ldexp(rounded_product(component, factor), exponent);
}

template <class T, usize N>
components<f32, 4> color_of(const components<T, N>& given, f32 global_alpha) {
  components<f32, 4> color = as_normalized<4>(given);
  // A float has too few bits for a 32-bit component, so normalizing first and multiplying after
  // would round twice.
  if constexpr (N == 4 && std::integral<T> && sizeof(T) == sizeof(u32))
    color[3] = wide_alpha(global_alpha, given[3]);
  else
    color[3] *= global_alpha;
  return color;
}

// Calls `use` with each place of the block and its element of the array, if that can be read.
template <class Array, class Use>
bool read_each(const Array& array, const element_block& block, Use use) {
  return array.with_layout([&](auto elements) {
    const usize count = block.count;
    if (const std::optional<s64> first = block.first) {
#pragma GCC unroll 2
      for (usize i = 0; i < count; ++i) use(i, elements[*first + static_cast<s64>(i)]);
    } else {
      for (usize i = 0; i < count; ++i) use(i, elements[block.numbers[i]]);
    }
  });
}

// No vertex of an incomplete quad is read.
s32 usable_count(const ctx_info& ci, s32 count) {
  // With quads 10 elements become 8, and with a quad strip 7 become 6.
  return ci.drawing(GL_QUADS) ? count & ~3 : ci.drawing(GL_QUAD_STRIP) ? count & ~1 : count;
}

}  // namespace

// `sources_` is built from `arrays_`, which therefore has to stay declared before it.
array_source::array_source(const gl_context* gl, const vertex_array_state& state, s32 first, s32 count)
    : arrays_(arrays_of(state)),
      sources_(*gl, arrays_.texcoord.enabled),
      global_alpha_(context_of(gl).global_alpha),
      first_(first),
      count_(usable_count(context_of(gl), count)) {}

array_source::array_source(const gl_context* gl, const vertex_array_state& state, s32 count, u32 index_type,
                           const void* indices)
    : array_source(gl, state, 0, count) {
  index_type_ = index_type;
  indices_ = indices;
}

bool array_source::read_geometry(s32 done, element_block& block) const {
  // 100 elements come as blocks of 48, 48 and 4.
  block.count = static_cast<usize>(std::min(count_ - done, element_block::capacity));
  if (indices_ == nullptr) {
    // Added in 64 bits, since `first_ + done` may exceed an s32.
    block.first = s64{first_} + done;
  } else {
    with_indices(index_type_, indices_, [&block, done](auto numbers) {
      for (usize i = 0; i < block.count; ++i) block.numbers[i] = numbers[done + static_cast<s32>(i)];
    });
  }

  const auto place = [&](usize i, auto given) { block.vertices[i].attributes.position = as_floats<3>(given); };
  if (!read_each(arrays_.position, block, place)) return false;

  // Neither r nor q is read.
  const auto map = [&block, sources = sources_](usize i, auto given) {
    const auto [s, t] = as_floats<2>(given);
    sources.map({s, t, 0, 1}, block.vertices[i]);
  };
  const auto transform = [&block, sources = sources_](usize i, auto given) {
    const auto [s, t] = as_floats<2>(given);
    block.vertices[i].st = sources.transformed({s, t, 0, 1});
  };
  // Without a readable array each vertex is mapped from s = t = 0. Positions are already in place,
  // as `map` is handed the whole vertex.
  if (!(sources_.data_only() ? read_each(arrays_.texcoord, block, transform) : read_each(arrays_.texcoord, block, map)))
    for (usize i = 0; i < block.count; ++i) map(i, components<f32, 2>{});

  block.coded = read_each(arrays_.replacement_code, block, [&](usize i, auto code) { block.codes[i] = code[0]; });
  return true;
}

void array_source::read_shading(element_block& block) const {
  const auto attributes = [&](usize i) -> vertex_attributes& { return block.vertices[i].attributes; };
  read_each(arrays_.normal, block, [&](usize i, auto given) { attributes(i).normal = as_normalized<3>(given); });
  read_each(arrays_.color, block, [&](usize i, auto given) { attributes(i).color = color_of(given, global_alpha_); });
}

}  // namespace hxr
