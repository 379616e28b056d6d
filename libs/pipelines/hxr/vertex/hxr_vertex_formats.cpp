/*
 * Sends a whole vertex from a single call. Each entry of the format list expands to a values form
 * and a pointer form, which wrap their arguments as `components` and pass them to `send` of the
 * variant that the entry names. Texture coordinates go to the context first; then output_vertex
 * stores colour, normal and position in one reservation, with the position last because its z
 * launches the vertex. A position of four coordinates goes to the host instead.
 */
#include "vertex/vertex_formats.h"
#include "vertex/whole_vertex.h"

namespace hxr {
namespace {

template <ptab_kind Kind, bool Colored>
struct format_variant {
  template <usize T, class C, usize Colors, usize N, usize P>
  [[gnu::always_inline]] static void send(gl_context* gl, const components<f32, T>& texcoord,
                                          const components<C, Colors>& color, const components<f32, N>& normal,
                                          const components<f32, P>& position) {
    // Unlike glTexCoord2f, these calls leave r and q as they are.
    if constexpr (T > 0) std::copy(texcoord.begin(), texcoord.end(), context_of(gl).cur_texcoord.begin());
    if constexpr (Colored) {
      output_vertex<Kind>(gl, color, normal, position);
    } else {
      // The caller's colour is dropped here, so no entries are reserved for it and the port keeps
      // the colour it holds.
      output_vertex<Kind>(gl, absent, normal, position);
    }
  }
};

using output = format_variant<ptab_kind::general, true>;
using output_lines = format_variant<ptab_kind::lines, true>;
using output_lloop = format_variant<ptab_kind::lloop, true>;
using output_index = format_variant<ptab_kind::general, false>;
using output_lines_index = format_variant<ptab_kind::lines, false>;
using output_lloop_index = format_variant<ptab_kind::lloop, false>;

}  // namespace

// clang-format off
#define GIVEN(T, n, name) components<T, n>{HXR_ARGUMENTS(n, name)}
// For a count of 0 the pointer form has no parameter of this name, so HXR_IF_0 must remove the
// load and leave an empty `components`.
#define LOADED(T, n, name) components<T, n>{HXR_IF_##n(load_components<T, n>(name))}
#define BODY(from, variant, name, t, C, c, n, p) \
  { variant::send(gl, from(f32, t, texcoord), from(C, c, color), from(f32, n, normal), from(f32, p, position)); }
#define MEMBER(...) \
  HXR_FORMAT_VALUES_FORM(__VA_ARGS__) BODY(GIVEN, __VA_ARGS__) \
  HXR_FORMAT_POINTER_FORM(__VA_ARGS__) BODY(LOADED, __VA_ARGS__)

HXR_ALL_VERTEX_FORMATS(MEMBER)
// clang-format on

}  // namespace hxr
