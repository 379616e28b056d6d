/*
 * Encodes a collected primitive as a stream of 32-bit words. One element layout is chosen per
 * attribute for the whole primitive, and each vertex then writes its elements in that order,
 * position last. If all vertices carry the same attributes, a single format describes them;
 * otherwise a tag precedes each element.
 */
#include "standin/host/vertex_buffer.h"

#include <algorithm>

#include "standin/host/attributes.h"

namespace hxr::standin {
namespace {

struct element {
  attribute kind;
  element_code code;
  usize words;
};

// The shortest element that holds every vertex's value.
element element_for(attribute kind, const collected_primitive& primitive) {
  // One vertex with an alpha of 0.5 is enough to give every vertex a four-word colour.
  const auto all = [&](auto holds) { return std::all_of(primitive.vertices.begin(), primitive.vertices.end(), holds); };
  switch (kind) {
    case attribute::color:
      if (all([](const collected_vertex& v) { return v.color[3] == 1; })) return {kind, ELEM_COLOR3F, 3};
      return {kind, ELEM_COLOR4F, 4};
    case attribute::texcoord:
      if (all([](const collected_vertex& v) { return v.texcoord[2] == 0 && v.texcoord[3] == 1; }))
        return {kind, ELEM_TEXCOORD2F, 2};
      return {kind, ELEM_TEXCOORD4F, 4};
    case attribute::normal:
      return {kind, ELEM_NORMAL3F, 3};
    case attribute::edge_flag:
      return {kind, ELEM_EDGE_FLAG, 1};
    case attribute::index:
      return {kind, ELEM_INDEXF, 1};
    case attribute::replacement_code:
      return {kind, ELEM_REPLACEMENT_CODE, 1};
    default:
      // Relies on consecutive codes for two, three and four coordinates.
      return {kind, static_cast<element_code>(ELEM_VERTEX2F + primitive.coordinates - 2), primitive.coordinates};
  }
}

// Floats are stored by their bits, while the edge flag and the replacement code go in as integers.
void write(std::vector<u32>& words, const element& layout, const collected_vertex& vertex) {
  if (layout.kind == attribute::edge_flag) return words.push_back(vertex.edge_flag ? 1 : 0);
  if (layout.kind == attribute::replacement_code) return words.push_back(vertex.replacement_code);
  const gl_vector value = value_in(vertex, layout.kind).value;
  for (usize i = 0; i < layout.words; ++i) words.push_back(std::bit_cast<u32>(value[i]));
}

}  // namespace

vertex_buffer encode(const collected_primitive& primitive, u32 wanted) {
  vertex_buffer buffer;
  buffer.attributes = attributes_of(primitive) & wanted;

  std::vector<element> elements;
  for (const attribute kind : all_attributes)
    if ((buffer.attributes & bit_of(kind)) != 0) elements.push_back(element_for(kind, primitive));
  elements.push_back(element_for(attribute::position, primitive));

  // The first vertex counts as having every attribute in the buffer, even those it was not given
  // itself.
  const auto given = [&](usize i) { return i == 0 ? buffer.attributes : primitive.vertices[i].given & wanted; };
  bool packed = true;
  for (usize i = 0; i < primitive.vertices.size(); ++i) packed = packed && given(i) == buffer.attributes;
  for (const element& layout : elements) {
    buffer.element_mask |= element_bits(layout.code);
    // Each element takes one byte, the first one ending up highest: codes A, B and C give A << 16
    // | B << 8 | C. A tagged buffer keeps format 0.
    if (packed) buffer.format = buffer.format << 8 | layout.code;
  }

  for (usize i = 0; i < primitive.vertices.size(); ++i)
    for (const element& layout : elements) {
      // Comparing with the bit itself, not with zero, lets through a kind that has no bit.
      if ((given(i) & bit_of(layout.kind)) != bit_of(layout.kind)) continue;
      if (!packed) buffer.words.push_back(tag_of(layout.code));
      write(buffer.words, layout, primitive.vertices[i]);
    }
  return buffer;
}

}  // namespace hxr::standin
