// The dispatcher of the host's dirty words, and the work that waits for the next begin.
#include "eval/attributes.h"
#include "eval/common.h"
#include "eval/fog.h"
#include "eval/fragment.h"
#include "eval/lighting.h"
#include "eval/rasterization.h"
#include "eval/texture_state.h"
#include "eval/view.h"
#include "hxr/dirty_bits.h"

namespace hxr {
namespace {

// One call for any change among `bits`.
struct dispatch_row {
  // A row may name several bits, and one call then answers for all of them.
  u32 bits;
  entry_point<> evaluate;
};

// Goes from one set bit straight to the next, so that the cost is that of the changes and not of the table. The rows
// run in the order of their bits.
class dispatcher {
 public:
  // Copies each row into the slot of every bit it names, so that run() finds it from a bit number
  // alone. If two rows named the same bit, the later one would take the slot.
  constexpr dispatcher(std::initializer_list<dispatch_row> rows) {
    for (const dispatch_row& row : rows) {
      known_ |= row.bits;
      for_each_bit(row.bits, [&](u32 bit) { row_of_bit_[bit] = row; });
    }
  }

  // Bits without a row are masked off first, because their slots hold no function to call. With
  // bits 3 and 5 set and a row for each, the count of trailing zeros gives 3, that row runs and
  // its bit goes, and the next turn finds 5. The word is a copy, so the host's own stays as it
  // was.
  void run(gl_context* gl, u32 dirty) const {
    for (dirty &= known_; dirty != 0;) {
      const dispatch_row& row = row_of_bit_[static_cast<usize>(std::countr_zero(dirty))];
      row.evaluate(gl);
      // Clearing the whole row, not just the bit that was found, keeps a row of several bits to
      // one call. The found bit is among them, so the loop ends.
      dirty &= ~row.bits;
    }
  }

 private:
  std::array<dispatch_row, 32> row_of_bit_{};
  u32 known_ = 0;
};

// Gives an evaluator that takes a name or number the one-parameter form of a row. The argument is
// part of the type, so each use is a plain function without state.
template <entry_point<u32> Evaluate, u32 Argument>
void with_argument(gl_context* gl) {
  Evaluate(gl, Argument);
}

constexpr dispatcher state_word{
    {dirty_state::viewport, tka_hxr_eval_viewport},
    {dirty_state::front_face, tka_hxr_eval_front_face},
    {dirty_state::cull_face, tka_hxr_eval_cull_face},
    {dirty_state::polygon_mode, tka_hxr_eval_polygon_mode},
    {dirty_state::polygon_offset, with_argument<tka_hxr_eval_polygon_offset, 1>},
    {dirty_state::polygon_offset_enable, tka_hxr_eval_polygon_offset_enable},
    {dirty_state::alpha, tka_hxr_eval_alpha},
    {dirty_state::blend, tka_hxr_eval_blend},
    {dirty_state::logic_op, tka_hxr_eval_logic_op},
    {dirty_state::depth_func, tka_hxr_eval_depth_func},
    {dirty_state::depth_test, tka_hxr_eval_depth_test},
    {dirty_state::stencil_func, tka_hxr_eval_stencil_func},
    {dirty_state::stencil_op, tka_hxr_eval_stencil_op},
    {dirty_state::stencil_enable, tka_hxr_eval_stencil_enable},
};

// Rows that share an evaluator differ in the name they pass. A change of both fog density and fog
// start therefore makes two calls of tka_hxr_eval_fog_params.
constexpr dispatcher state2_word{
    {dirty_state2::shade_model, tka_hxr_eval_shade_model},
    {dirty_state2::lighting_enable, tka_hxr_eval_lighting_enable},
    {dirty_state2::model_ambient, with_argument<tka_hxr_eval_light_model, GL_LIGHT_MODEL_AMBIENT>},
    {dirty_state2::local_viewer, with_argument<tka_hxr_eval_light_model, GL_LIGHT_MODEL_LOCAL_VIEWER>},
    {dirty_state2::two_side, with_argument<tka_hxr_eval_light_model, GL_LIGHT_MODEL_TWO_SIDE>},
    {dirty_state2::color_control, with_argument<tka_hxr_eval_light_model, GL_LIGHT_MODEL_COLOR_CONTROL>},
    {dirty_state2::fog_color, with_argument<tka_hxr_eval_fog_params, GL_FOG_COLOR>},
    {dirty_state2::fog_index, with_argument<tka_hxr_eval_fog_params, GL_FOG_INDEX>},
    {dirty_state2::fog_density, with_argument<tka_hxr_eval_fog_params, GL_FOG_DENSITY>},
    {dirty_state2::fog_start, with_argument<tka_hxr_eval_fog_params, GL_FOG_START>},
    {dirty_state2::fog_end, with_argument<tka_hxr_eval_fog_params, GL_FOG_END>},
    {dirty_state2::fog_mode, with_argument<tka_hxr_eval_fog_params, GL_FOG_MODE>},
    {dirty_state2::fog_enable, tka_hxr_eval_fog_enable},
    {dirty_state2::polygon_smooth, tka_hxr_eval_polygon_smooth},
    {dirty_state2::polygon_stipple, tka_hxr_eval_polygon_stipple},
    {dirty_state2::area_pattern, tka_hxr_eval_area_pattern},
    {dirty_state2::line_width, tka_hxr_eval_line_width},
    {dirty_state2::line_smooth, tka_hxr_eval_line_smooth},
    {dirty_state2::line_pattern, tka_hxr_eval_line_pattern},
    {dirty_state2::point_size, tka_hxr_eval_point_size},
    {dirty_state2::point_smooth, tka_hxr_eval_point_smooth},
    {dirty_state2::point_parameters, tka_hxr_eval_point_parameters},
};

constexpr dispatcher xform_word{
    {dirty_xform::model_view, with_argument<mark_matrix_changed, GL_MODELVIEW>},
    {dirty_xform::projection, with_argument<mark_matrix_changed, GL_PROJECTION>},
    {dirty_xform::arrays, tka_hxr_eval_array_changed},
    {dirty_xform::global_alpha, tka_hxr_eval_global_alpha},
};

// Calls `visit` with the name of each changed parameter; `names` are those of consecutive bits from `first_bit`.
template <usize N, class Visit>
void for_each_name(u32 dirty, u32 first_bit, const u32 (&names)[N], Visit visit) {
  // Dividing by `first_bit`, which must be a power of two, moves the run of bits down to bit 0,
  // and the mask drops what lies above the N names. With a first bit of 0x10 and four names, a
  // dirty word of 0x60 becomes 6, which visits names[1] and names[2]. N must stay below 32 for the
  // shift to be defined.
  for_each_bit((dirty / first_bit) & ((1U << N) - 1), [&](u32 i) { visit(names[i]); });
}

// The order is that of the dirty bits from dirty_light::ambient upward. A name put in the middle
// would shift the meaning of those after it.
constexpr u32 light_names[] = {
    GL_AMBIENT,
    GL_DIFFUSE,
    GL_SPECULAR,
    GL_POSITION,
    GL_CONSTANT_ATTENUATION,
    GL_LINEAR_ATTENUATION,
    GL_QUADRATIC_ATTENUATION,
    GL_SPOT_DIRECTION,
    GL_SPOT_EXPONENT,
    GL_SPOT_CUTOFF,
};

// The enable is evaluated before the parameters, which follow in the order of their bits.
void dispatch_light(gl_context* gl, u32 light) {
  const u32 dirty = gl->dirty_light_params[light];
  if ((dirty & dirty_light::enable) != 0) tka_hxr_eval_lights_enable(gl, light);
  for_each_name(dirty, dirty_light::ambient, light_names,
                [&](u32 name) { tka_hxr_eval_light_params(gl, light, name); });
}

// The loop stops at the smaller of the host's count and the pipeline's own limit. A plane with
// both changes has its equation evaluated before its enable.
void dispatch_clip_planes(gl_context* gl) {
  for (u32 plane = 0; plane < std::min(gl->max_clip_planes, max_user_clip_planes); ++plane) {
    if ((gl->dirty_clip & dirty_clip::equation(plane)) != 0) tka_hxr_eval_clip_plane_params(gl, plane);
    if ((gl->dirty_clip & dirty_clip::enable(plane)) != 0) tka_hxr_eval_clip_plane_enable(gl, plane);
  }
}

constexpr u32 coordinates[] = {0, 1, 2, 3};

// Like the names of the lights, these must keep the order of their bits, here from
// dirty_texture::env_mode upward.
constexpr u32 environment_names[] = {
    GL_TEXTURE_ENV_MODE, GL_TEXTURE_ENV_COLOR, GL_COMBINE_ALPHA,  GL_COMBINE_RGB,    GL_SOURCE0_RGB,  GL_SOURCE1_RGB,
    GL_SOURCE2_RGB,      GL_SOURCE0_ALPHA,     GL_SOURCE1_ALPHA,  GL_SOURCE2_ALPHA,  GL_OPERAND0_RGB, GL_OPERAND1_RGB,
    GL_OPERAND2_RGB,     GL_OPERAND0_ALPHA,    GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA, GL_RGB_SCALE,    GL_ALPHA_SCALE,
};

void dispatch_texture_unit(gl_context* gl, u32 unit) {
  const u32 dirty = gl->dirty_texture_params[unit];
  if ((dirty & dirty_texture::enable) != 0) tka_hxr_eval_texture(gl, unit);
  if ((dirty & dirty_texture::color_table) != 0) tka_hxr_eval_tex_color_table(gl, unit);
  // The mark carries no unit, so a changed matrix in one unit is recorded just as in another.
  if ((dirty & dirty_texture::matrix) != 0) mark_matrix_changed(gl, GL_TEXTURE);
  for_each_name(dirty, dirty_texture::gen_enable(0), coordinates,
                [&](u32 k) { tka_hxr_eval_texture_gen(gl, k, unit); });
  // The four coordinate names of OpenGL are consecutive, so k = 2 gives GL_R.
  for_each_name(dirty, dirty_texture::gen_params(0), coordinates, [&](u32 k) { tka_hxr_tex_gen(gl, GL_S + k, unit); });
  for_each_name(dirty, dirty_texture::env_mode, environment_names, [&](u32 name) { tka_hxr_tex_env(gl, name, unit); });
}

}  // namespace

// Reads the host's dirty words and clears none of them itself. Evaluators may leave work in
// `validate_mask`, which tka_hxr_eval_attr_changed does at the next begin.
void tka_hxr_eval_attributes(gl_context* gl) {
  // One bit for each unit that the pipeline supports; with two units the mask would be 3. Changes
  // in higher units are ignored.
  constexpr u32 texture_units = (1U << max_texture_units) - 1;

  state_word.run(gl, gl->dirty_state);
  state2_word.run(gl, gl->dirty_state2);
  xform_word.run(gl, gl->dirty_xform);
  for_each_bit(gl->dirty_lights, [gl](u32 light) { dispatch_light(gl, light); });
  if (gl->dirty_clip != 0) dispatch_clip_planes(gl);
  for_each_bit(gl->dirty_texture & texture_units, [gl](u32 unit) { dispatch_texture_unit(gl, unit); });
  // Another texture object in a unit asks for the same evaluation as switching the unit on or off.
  for_each_bit(gl->dirty_texture_objects & texture_units, [gl](u32 unit) { tka_hxr_eval_texture(gl, unit); });
}

void tka_hxr_eval_attr_changed(gl_context* gl) {
  // Each step clears its own bit, and may ask for one of those after it.
  const flags<validate>& pending = context_of(gl).validate_mask;
  // `pending` is a reference to the live mask, so a bit that one step raises is seen by the tests
  // below it. A step that calls require() gets its new levels in this same pass, provided it
  // stands before the render level. A bit raised for an earlier step would wait for the next
  // begin.
  if (pending.has(validate::view)) tka_hxr_eval_view(gl);
  if (pending.has(validate::lights)) tka_hxr_eval_lights(gl);
  if (pending.has(validate::front_material)) tka_hxr_eval_front_material_params(gl);
  if (pending.has(validate::back_material)) tka_hxr_eval_back_material_params(gl);
  if (pending.has(validate::clip_planes)) tka_hxr_eval_clip_planes(gl);
  if (pending.has(validate::render_level)) tka_hxr_eval_render_level(gl);
  if (pending.has(validate::x_source)) tka_hxr_eval_all_xsrc(gl);
  if (pending.has(validate::fog)) tka_hxr_eval_fog(gl);
}

// Leaves only a flag; the arrays themselves are not looked at here.
void tka_hxr_eval_array_changed(gl_context* gl) { context_of(gl).arrays_changed = true; }

}  // namespace hxr
