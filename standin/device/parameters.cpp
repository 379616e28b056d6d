/*
 * Keeps the geometry engine's parameter packets as raw words and decodes them when asked. load
 * checks the length and stores the words under their id; packets that belong to a table are also
 * kept by the offset in their first word. The accessors turn words into matrices, planes, lights
 * and materials, each with the number format that its packet uses. Nothing decoded is cached, so a
 * new packet shows in the next call.
 */
#include "standin/device/parameters.h"

#include <algorithm>
#include <bit>
#include <string>

#include "device/layout.h"
#include "standin/faults.h"

namespace hxr::standin {
namespace {

using words_view = std::span<const u32>;
using enum geparam_id;

// How far apart the entries of each table lie, and how many it has.
constexpr u32 light_stride = 12, local_light_stride = 15, plane_stride = 4;
// These bound the loops below, whatever count a packet claims.
constexpr u32 most_lights = 32, most_planes = 16;

// The count leaves out the id. An id comes straight from a stored word and may match no
// enumerator; it then falls through to the last return.
bool has_length(geparam_id id, usize count) {
  switch (id) {
    case stereo:
    case color_material:
    case lighting_mode:
    case clip_planes_enabled:
    case clip_plane_count:
    case start_up:
    case point_size:
    case filter_split:
    case two_side:
    case cull:
    case two_side2:
    case perspective:
    case infinite_viewer:
    case align_x:
    case align_y:
    case fp_lighting:
      return count == 1;
    case line_width:
    case tex_header:
      return count == 2;
    case scene_ambient:
    case polygon_offset:
      return count == 3;
    case front_term:
    case back_term:
      return count == 4;
    case eye_vector_fit:
    case light_list:
    case clip_plane:
      return count == 5;
    case viewport:
    case eye_direction:
    case eye:
      return count == 6;
    case index_material:
      return count == 7;
    case normal_matrix:
      return count == 9;
    case front_material:
    case back_material:
      return count == 12;
    case light:
    case fp_light:
      return count == 13;
    case mc_to_cc:
    case clip_to_eye:
    case local_light:
      return count == 16;
    case front_exponents:
    case back_exponents:
      return count == 17 || count == 2;
  }
  return false;
}

// Reading past the end gives 0, which lets the decoders work on slots and entries that were never
// loaded.
u32 word_at(words_view words, usize i) { return i < words.size() ? words[i] : 0; }

// The number formats.
f64 from_float(u32 word) { return std::bit_cast<f32>(word); }
// 0x3fff0000 stands for 1 and 0x1fff8000 for 0.5.
f64 from_color(u32 word) { return word / f64{0x3fff0000}; }
// The upper half is a signed number with 14 fraction bits: 0x4000 there is 1 and 0xc000 is -1.
f64 from_direction(u32 word) { return static_cast<s16>(word >> 16) / 16384.0; }
// The top 13 bits are the mantissa and the next three the exponent. For 0x80070000 these are 4096
// and 7, which gives 4096 * 2^(7 - 13) = 64.
f64 from_power(u32 word) { return std::ldexp(word >> 19, static_cast<int>(word >> 16 & 7) - 13); }

vec4 triple(words_view words, usize first, f64 (*format)(u32), f64 w = 0) {
  return {format(word_at(words, first)), format(word_at(words, first + 1)), format(word_at(words, first + 2)), w};
}

vec4 four_floats(words_view words, usize first) {
  return triple(words, first, from_float, from_float(word_at(words, first + 3)));
}

// Its ambient light is part of the scene's.
light_source distant_light(words_view record) {
  light_source source;
  // Word 0 is the table offset, so the data start at 1. The w of 0 marks a direction; make_local
  // replaces it with a point whose w is 1.
  source.position = triple(record, 1, from_direction);
  source.diffuse = triple(record, 7, from_color);
  source.specular = triple(record, 10, from_color);
  return source;
}

void make_local(light_source& source, words_view record) {
  constexpr u32 spot_kind = 3;
  source.spot = word_at(record, 1) == spot_kind;
  // The packet holds the direction reversed, hence the sign.
  source.spot_direction = -triple(record, 2, from_float);
  source.position = triple(record, 5, from_float, 1);
  source.constant_attenuation = from_float(word_at(record, 8));
  source.linear_attenuation = from_float(word_at(record, 9));
  source.quadratic_attenuation = from_float(word_at(record, 10));
  source.cos_cutoff = from_float(word_at(record, 11));
  source.spot_exponent = from_power(word_at(record, 12));
  source.ambient = triple(record, 13, from_float);
}

}  // namespace

void engine_parameters::load(geparam_id id, words_view words) {
  if (!has_length(id, words.size()))
    return fault("no packet " + std::to_string(static_cast<u32>(id)) + " has " + std::to_string(words.size()) +
                 " words");
  // Reached only with a known length, so the table packets below are sure to have a words[0].
  slots_[id].assign(words.begin(), words.end());
  if (id == light || id == fp_light || id == local_light || id == clip_plane)
    entries_[{id == fp_light ? light : id, words[0]}] = slots_[id];
}

words_view engine_parameters::words(geparam_id id) const {
  const auto found = slots_.find(id);
  // The view lasts until the next load with this id, which may move the words; loads with other
  // ids leave it valid.
  return found == slots_.end() ? words_view{} : found->second;
}

words_view engine_parameters::entry(geparam_id id, u32 offset) const {
  const auto found = entries_.find({id, offset});
  return found == entries_.end() ? words_view{} : found->second;
}

u32 engine_parameters::word(geparam_id id, usize index) const { return word_at(words(id), index); }
f64 engine_parameters::number(geparam_id id, usize index) const { return from_float(word(id, index)); }

mat4 engine_parameters::matrix(geparam_id id) const {
  const words_view m = words(id);
  return {{four_floats(m, 0), four_floats(m, 4), four_floats(m, 8), four_floats(m, 12)}};
}

viewport_map engine_parameters::viewport() const {
  // The packet gives z as a fraction of the depth range, which is scaled here to depth-buffer
  // steps.
  const vec4 to_planes{1, 1, depth_stencil::depth_mask + 1.0, 0};
  const words_view map = words(geparam_id::viewport);
  return {triple(map, 0, from_float) * to_planes, triple(map, 3, from_float) * to_planes};
}

std::vector<vec4> engine_parameters::clip_planes() const {
  const u32 count = word(clip_planes_enabled) != 0 ? std::min(word(clip_plane_count), most_planes) : 0;
  std::vector<vec4> planes;
  // The third plane has offset 8, and its four numbers follow the offset word. An entry that was
  // never loaded gives a plane of zeros.
  for (u32 i = 0; i < count; ++i) planes.push_back(four_floats(entry(clip_plane, i * plane_stride), 1));
  return planes;
}

// The list gives the distant lights first.
light_scene engine_parameters::lights() const {
  // The list gives its size in table words: 36 means three lights.
  const u32 count = std::min(word(light_list, 1) / light_stride, most_lights);
  const u32 distant = word(light_list, 4);
  light_scene scene{triple(words(scene_ambient), 0, from_float), word(infinite_viewer) == 0, {}};
  for (u32 i = 0; i < count; ++i) {
    scene.lights.push_back(distant_light(entry(light, i * light_stride)));
    // Local records are numbered from the first local light. With one distant light, light 2 takes
    // its colours from offset 24 and the rest from local offset 15.
    if (i >= distant) make_local(scene.lights.back(), entry(local_light, (i - distant) * local_light_stride));
  }
  return scene;
}

vec4 engine_parameters::eye_normal(vec4 normal) const {
  constexpr u32 normalising_modes = 4 | 8;
  const words_view m = words(normal_matrix);
  const vec4 turned = triple(m, 0, from_direction) * normal.x + triple(m, 3, from_direction) * normal.y +
                      triple(m, 6, from_direction) * normal.z;
  // Either bit asks for a unit normal; otherwise the matrix's own scaling stays in.
  return (word(lighting_mode) & normalising_modes) != 0 ? unit(turned) : turned;
}

surface_material engine_parameters::material(bool back, vec4 color) const {
  const words_view record = words(back ? back_material : front_material);
  std::array terms{triple(record, 0, from_color), triple(record, 3, from_color), triple(record, 6, from_color),
                   triple(record, 9, from_color)};

  // Two bits name the faces and two the term. Faces in the term's place stand for ambient and diffuse together.
  const u32 code = word(color_material) >> 12 & 0xf;
  const u32 face = back ? 2 : 1;
  // For code 0xe the face bits are 3 and the term is 2, so the colour replaces terms[2] on both
  // faces.
  if ((code >> 2 & face) != 0) terms[code % 4] = color;
  // Code 3 has no bits in the upper pair, so the line above does nothing and both faces get the
  // colour in terms 1 and 2. Code 0 changes nothing.
  if (code < 4 && (code & face) != 0) terms[1] = terms[2] = color;
  return {terms[0], terms[1], terms[2], terms[3], from_power(word(back ? back_term : front_term, 3))};
}

}  // namespace hxr::standin
