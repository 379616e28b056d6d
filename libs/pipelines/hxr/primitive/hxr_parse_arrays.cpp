// The parsers that send vertex arrays element by element, as the immediate-mode calls would.
#include "primitive/arrays.h"
#include "primitive/vertex_headers.h"
#include "vertex/array_reader.h"
#include "vertex/headers.h"
#include "vertex/immediate.h"
#include "vertex/port.h"

namespace hxr {
namespace {

// The arrays that count in this drawable: colours or indexes, never both.
array_set drawn_arrays(const gl_context* gl, const vertex_array_state& state) {
  // An RGBA drawable drops the index array and a colour index drawable drops the colour array, so
  // later code can test the enabled flags without asking about the drawable again.
  array_set arrays = arrays_of(state);
  (is_rgba(gl) ? arrays.index.enabled : arrays.color.enabled) = false;
  return arrays;
}

template <class T>
void send_array_index(gl_context* gl, T index) {
  // A u32 such as 3000000000 does not fit a signed 32-bit integer but is exact as an f64, so it
  // takes the floating-point path. The narrower integer types go through the integer path.
  if constexpr (std::floating_point<T> || std::same_as<T, u32>) {
    tka_hxr_output_indexd(gl, static_cast<f64>(index));
  } else {
    tka_hxr_output_indexi(gl, index);
  }
}

// Sends everything but the position, so that a caller can still put a header in between. The edge
// flag and the texture coordinate are just stored in the context here, while the others go on
// towards the device.
void send_attributes(gl_context* gl, const array_set& arrays, s64 i) {
  ctx_info& ci = context_of(gl);
  const fifo queue = fifo_of(gl);
  arrays.edge_flag.read(i, [&](auto flag) { ci.edge_flags.current = flag[0]; });
  arrays.texcoord.read(i, [&](auto coordinates) { ci.cur_texcoord = as_floats<4>(coordinates); });
  arrays.color.read(i, [&](auto color) { send_color(queue, color, ci.global_alpha); });
  arrays.index.read(i, [&](auto index) { send_array_index(gl, index[0]); });
  arrays.normal.read(i, [&](auto normal) { send_normal(queue, normal); });
  arrays.replacement_code.read(i, [&](auto code) { send_replacement_code(queue, code[0], ci); });
}

void send_array_position(gl_context* gl, const array_set& arrays, s64 i) {
  arrays.position.read(i, [gl](auto position) { send_position(fifo_of(gl), position); });
}

// The position goes last because it completes the vertex, which takes the attributes in force at
// that moment.
void tka_hxr_array_element(gl_context* gl, const array_set& arrays, s64 i) {
  send_attributes(gl, arrays, i);
  send_array_position(gl, arrays, i);
}

// The n-th vertex of a hollow primitive. Its header depends on its edge flag, so it comes after the attributes.
void tka_hxr_array_element_special(gl_context* gl, const array_set& arrays, s64 i, usize n, bool last) {
  ctx_info& ci = context_of(gl);
  send_attributes(gl, arrays, i);
  // A cur_prim other than GL_TRIANGLES or GL_QUADS gets the polygon rule of the header, the one
  // rule that looks at `last`. The call also moves the edge flag on to the next vertex, so it must
  // be made once for each vertex, in order.
  tka_hxr_output_xhr(gl, next_hollow_header(ci, static_cast<u32>(ci.cur_prim), n, last));
  send_array_position(gl, arrays, i);
}

void send_paired_element(gl_context* gl, const array_set& arrays, s64 i, usize n) {
  ctx_info& ci = context_of(gl);
  // The stipple pattern is sent again at the first vertex of each segment, n = 0, 2, 4, so that
  // every line starts its pattern afresh. A quad strip comes through here too but sends none.
  if (n % 2 == 0 && ci.drawing(GL_LINES) && ci.lines().stipple_word != 0) {
    reservation out = fifo_of(gl).reserve(1);
    store_line_pattern(fifo_of(gl), out, ci.lines().stipple_word);
  }
  // This header depends on n and not on the edge flag, so it can go out before the attributes,
  // unlike that of a hollow primitive.
  tka_hxr_output_xhr(gl, paired_header(ci.cur_mode(), n));
  tka_hxr_array_element(gl, arrays, i);
}

// Stands in for a disabled array, so that the test for it is settled at compile time and its send
// drops out of the loop.
struct no_array {};

// The layouts that nearly all geometry has get a loop each, with no choice left in it.
template <class Numbers, class Colors, class Normals>
[[gnu::noinline, gnu::flatten]] void send_common_layout(gl_context* gl, Numbers numbers, s32 count, Colors colors,
                                                        Normals normals, typed_array<f32, 3> positions) {
  const f32 global_alpha = context_of(gl).global_alpha;

  // Attributes and positions all go through this one run, which keeps them in vertex order.
  fifo_run queue(fifo_of(gl));
  for (s32 n = 0; n < count; ++n) {
    const s64 i = numbers[n];
    if constexpr (!std::same_as<Colors, no_array>) send_color(queue, colors[i], global_alpha);
    if constexpr (!std::same_as<Normals, no_array>) send_normal(queue, normals[i]);
    send_position(queue, positions[i]);
  }
}

// False, with nothing sent, when the layout is not one of those.
template <class Numbers>
bool try_common_layouts(gl_context* gl, const array_set& arrays, Numbers numbers, s32 count) {
  // Any of these four needs work that the tight loops leave out, so a single one enabled sends the
  // whole draw to the general path.
  const bool others =
      arrays.edge_flag.enabled || arrays.texcoord.enabled || arrays.index.enabled || arrays.replacement_code.enabled;
  if (others || !arrays.position.holds<f32, 3>() || (arrays.normal.enabled && !arrays.normal.holds<f32, 3>()))
    return false;

  // Each colour layout passed in makes its own instance of the loop. The constant true lets the
  // chain below return the result directly.
  const auto send = [&](auto colors) {
    const auto positions = arrays.position.as<f32, 3>();
    arrays.normal.enabled ? send_common_layout(gl, numbers, count, colors, arrays.normal.as<f32, 3>(), positions)
                          : send_common_layout(gl, numbers, count, colors, no_array{}, positions);
    return true;
  };
  if (!arrays.color.enabled) return send(no_array{});
  if (arrays.color.holds<f32, 3>()) return send(arrays.color.as<f32, 3>());
  if (arrays.color.holds<f32, 4>()) return send(arrays.color.as<f32, 4>());
  if (arrays.color.holds<u8, 4>()) return send(arrays.color.as<u8, 4>());
  return false;
}

// `numbers` maps the place in the draw to an array element, and is either a plain range or the
// caller's index list. Which loop runs depends on whether the current mode needs a header at each
// vertex.
template <class Numbers>
void send_elements(gl_context* gl, const array_set& arrays, Numbers numbers, s32 count) {
  ctx_info& ci = context_of(gl);
  if (!ci.cur_mode().mode_reload) {
    if (try_common_layouts(gl, arrays, numbers, count)) return;
    for (s32 n = 0; n < count; ++n) tka_hxr_array_element(gl, arrays, numbers[n]);
  } else if (ci.drawing(GL_LINES) || ci.drawing(GL_QUAD_STRIP)) {
    // Pairs are counted by the place in the draw and not by the element number: indices 7, 7, 3, 9
    // still give n = 0, 1, 2, 3 and so two pairs.
    for (s32 n = 0; n < count; ++n) send_paired_element(gl, arrays, numbers[n], static_cast<usize>(n));
  } else {
    // The last vertex has to be marked because a polygon's closing edge follows its edge flag
    // there, while the earlier ones from n = 2 on close with a hidden diagonal.
    for (s32 n = 0; n < count; ++n)
      tka_hxr_array_element_special(gl, arrays, numbers[n], static_cast<usize>(n), n == count - 1);
  }
}

}  // namespace

void tka_hxr_parse_arrays(gl_context* gl, const vertex_array_state* arrays, s32 first, s32 count, list_rec* /*list*/) {
  send_elements(gl, drawn_arrays(gl, *arrays), element_range{first}, count);
}

void tka_hxr_parse_elements(gl_context* gl, u32 /*mode*/, s32 count, u32 type, const void* indices,
                            list_rec* /*list*/) {
  const array_set arrays = drawn_arrays(gl, *gl->vertex_arrays);
  with_indices(type, indices, [&](auto numbers) {
    send_elements(gl, arrays, numbers, count);
    // A loop is closed by sending its first element again, so indices 5, 6, 7 go out as 5, 6, 7,
    // 5. The test of count keeps an empty list from being read.
    if (count > 0 && context_of(gl).drawing(GL_LINE_LOOP)) tka_hxr_array_element(gl, arrays, numbers[0]);
  });
}

void tka_hxr_output_lloop_array(gl_context* gl, const vertex_array_state* arrays, s32 first, s32 count,
                                list_rec* list) {
  // array_func must hold the parser for the open part of the loop and not this function, which
  // would call itself without end. The first vertex then follows once more to close the loop,
  // unless the draw is empty.
  context_of(gl).array_func(gl, arrays, first, count, list);
  if (count > 0) tka_hxr_array_element(gl, drawn_arrays(gl, *arrays), first);
}

}  // namespace hxr
