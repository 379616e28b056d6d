/*
 * Turns the calls between glBegin and glEnd into stores in the command FIFO or changes to the
 * context. For each family member a macro defines a values form and a pointer form, and both pack
 * their arguments into `components` and call one template in `family`. Colours, normals and
 * indices go out at once and wait in the port until a vertex call stores z and launches a vertex
 * with them. Texture coordinates and edge flags only change the context. The lloop_ forms also
 * keep what the end of a line loop needs to send its first vertex again.
 */
#include "vertex/immediate.h"
#include "vertex/whole_vertex.h"

namespace hxr {
namespace {

// What each family does with its components.
namespace family {

template <ptab_kind Kind = ptab_kind::general, class T, usize N>
void vertex(gl_context* gl, const components<T, N>& position) {
  // With both attributes absent, two or three coordinates reserve 3 entries, or 5 for GL_LINES,
  // whose segment start may need two more. Four coordinates store nothing in the port and punt to
  // the host.
  output_vertex<Kind>(gl, absent, absent, position);
}

template <class T, usize N>
void color(gl_context* gl, const components<T, N>& given) {
  send_color(fifo_of(gl), given, context_of(gl).global_alpha);
}

template <class T, usize N>
void lloop_color(gl_context* gl, const components<T, N>& given) {
  // Takes effect only until the loop's first vertex is counted; later colours reach the port but
  // leave the saved one alone.
  keep_loop_color(context_of(gl), given);
  color(gl, given);
}

template <class T>
void normal(gl_context* gl, const components<T, 3>& given) {
  send_normal(fifo_of(gl), given);
}

template <class T>
void lloop_normal(gl_context* gl, const components<T, 3>& given) {
  keep_loop_normal(context_of(gl), given);
  normal(gl, given);
}

template <class T>
void index(gl_context* gl, const components<T, 1>& given) {
  // The type is kept because send_index scales by it: an integer 5 is sent as 5 << 24, a float 5
  // as 5 / 255.
  send_index(fifo_of(gl), given[0], context_of(gl).sov_state, window_of(gl).back());
}

template <class T, usize N>
void texcoord(gl_context* gl, const components<T, N>& given) {
  // All four components are replaced, so a call with fewer also resets the ones it does not name.
  context_of(gl).cur_texcoord = as_floats<4>(given);
}

// The host evaluates its maps, and sends the vertex back through the primitive's own table.
template <class T, usize N>
void evalcoord(gl_context* gl, const components<T, N>& given) {
  // Doubles narrow to f32 here. With one coordinate, at[1] is only filler and is not read.
  const components<f32, 2> at = as_floats<2>(given);
  eval_record evaluated{};
  if constexpr (N == 1) {
    tkaDoEvalCoord1(gl, at[0], &evaluated);
  } else {
    tkaDoEvalCoord2(gl, at[0], at[1], &evaluated);
  }
  tkaEvalSendData(gl, gl->dp_procs.cur_ptab, &evaluated);
}

void edge_flag(gl_context* gl, const components<u8, 1>& given) { context_of(gl).edge_flags.current = given[0]; }

template <class T>
void replacement_code(gl_context* gl, const components<T, 1>& given) {
  send_replacement_code(fifo_of(gl), given[0], context_of(gl));
}

}  // namespace family

// The last point of a grid is its end exactly, whatever the steps would add up to.
f32 grid_point(s32 i, f32 start, f32 end, s32 steps) {
  // From 2 to 6 in 8 steps, point 3 is 2 + 3 * 0.5 = 3.5 and point 8 is 6. Nothing clamps i, so
  // point 10 gives 7.
  return i == steps ? end : start + static_cast<f32>(i) * ((end - start) / static_cast<f32>(steps));
}

// Takes the final alpha: store_color writes its alpha argument unchanged when the colour has three
// components, so a caller must already have applied global_alpha.
void send_global_color(gl_context* gl, const components<f32, 3>& rgb, f32 alpha) {
  reservation out = fifo_of(gl).reserve(color_entries);
  store_color(out, rgb, alpha, reg::vertex_block);
  context_of(gl).color_overwritten = false;
}

}  // namespace

// clang-format off
#define FORMS(values_form, pointer_form, work, T, n) \
  void values_form(gl_context* gl, HXR_COMPONENTS_##n(T, c)) { family::work(gl, components<T, n>{HXR_ARGUMENTS(n, c)}); } \
  void pointer_form(gl_context* gl, const T* c) { family::work(gl, load_components<T, n>(c)); }
#define MEMBER(call, work, T, n) FORMS(tka_hxr_output_##call, tka_hxr_output_##call##v, work, T, n)

#define VERTEX(call, T, n) MEMBER(call, vertex, T, n)
// The family's template argument can pass through the macros only because it holds no comma, which
// would split it in two.
#define LINES_VERTEX(call, T, n) MEMBER(lines_##call, vertex<ptab_kind::lines>, T, n)
#define LLOOP_VERTEX(call, T, n) MEMBER(lloop_##call, vertex<ptab_kind::lloop>, T, n)
#define COLOR(call, T, n) MEMBER(call, color, T, n)
#define LLOOP_COLOR(call, T, n) MEMBER(lloop_##call, lloop_color, T, n)
#define NORMAL(call, T, n) MEMBER(call, normal, T, n)
#define LLOOP_NORMAL(call, T, n) MEMBER(lloop_##call, lloop_normal, T, n)
#define INDEX(call, T, n) MEMBER(call, index, T, n)
#define TEXCOORD(call, T, n) MEMBER(call, texcoord, T, n)
#define EVALCOORD(call, T, n) MEMBER(call, evalcoord, T, n)
#define EDGE_FLAG(call, T, n) MEMBER(call, edge_flag, T, n)
// The `v` stands before the extension's suffix, as in replacementcodeuivZEQ, so MEMBER, which puts
// it last, does not fit.
#define REPLACEMENT_CODE(call, T, n) FORMS(tka_hxr_output_##call##ZEQ, tka_hxr_output_##call##vZEQ, replacement_code, T, n)

HXR_VERTEX_FAMILY(VERTEX)
HXR_VERTEX_FAMILY(LINES_VERTEX)
HXR_VERTEX_FAMILY(LLOOP_VERTEX)
HXR_VERTEX4_FAMILY(VERTEX)
HXR_COLOR_FAMILY(COLOR)
HXR_COLOR_FAMILY(LLOOP_COLOR)
HXR_NORMAL_FAMILY(NORMAL)
HXR_NORMAL_FAMILY(LLOOP_NORMAL)
HXR_BYTE_NORMAL_FAMILY(NORMAL)
HXR_INDEX_FAMILY(INDEX)
HXR_TEXCOORD_FAMILY(TEXCOORD)
HXR_EVALCOORD_FAMILY(EVALCOORD)
HXR_EDGE_FLAG_FAMILY(EDGE_FLAG)
HXR_REPLACEMENT_CODE_FAMILY(REPLACEMENT_CODE)
// clang-format on

void tka_hxr_output_evalpoint1(gl_context* gl, s32 i) {
  const auto& grid = gl->map_grid1;
  tka_hxr_output_evalcoord1f(gl, grid_point(i, grid.u_start, grid.u_end, grid.u_steps));
}

void tka_hxr_output_evalpoint2(gl_context* gl, s32 i, s32 j) {
  const auto& grid = gl->map_grid2;
  tka_hxr_output_evalcoord2f(gl, grid_point(i, grid.u_start, grid.u_end, grid.u_steps),
                             grid_point(j, grid.v_start, grid.v_end, grid.v_steps));
}

void tka_hxr_output_global_color3f(gl_context* gl, f32 r, f32 g, f32 b) {
  send_global_color(gl, {r, g, b}, context_of(gl).global_alpha);
}

// The application's traps are in force here, so there is no multiplication unless it is needed.
void tka_hxr_output_global_color4f(gl_context* gl, f32 r, f32 g, f32 b, f32 a) {
  const f32 factor = context_of(gl).global_alpha;
  send_global_color(gl, {r, g, b}, factor == 1 ? a : factor * a);
}

void tka_hxr_output_global_indexf(gl_context* gl, f32 index) {
  send_index(fifo_of(gl), index, context_of(gl).sov_state, window_of(gl).front());
}

}  // namespace hxr
