/*
 * Sends the words that set the device up for textured triangles: the primitive, the way texels mix
 * with the shaded colour, the filters and the projection. output_header runs the helpers in turn,
 * and they all write to the context's fifo. On the way output_function stores the texel formats in
 * the record, and output_level_words builds its load word from them, so the header has to come
 * first.
 */
#include "device/numbers.h"
#include "hxr/host_calls.h"
#include "state/cbuf.h"
#include "texture/formats.h"
#include "texture/header.h"
#include "texture/tiles.h"

namespace hxr {
namespace {

using function = tppcr::texture_function;
using mipmap = tppcr::texture_mipmap;
using minification = tppcr::texture_minification;
using magnification = tppcr::texture_magnification;

// Doubles as the sign that there is nothing to send, so no real function word may be 0.
constexpr u32 no_function = 0;

// Adds the texel kind's number to the mode's luminance word, so the kinds must be numbered in the
// order of the device's constants. Decal has words for rgb and rgba alone, and a mode not named
// here counts as modulation.
u32 function_for(u32 env_mode, texel_kind kind) {
  const u32 column = static_cast<u32>(kind);
  switch (env_mode) {
    case GL_REPLACE:
      return function::rep_lum + column;
    case GL_BLEND:
      return function::ble_lum + column;
    case GL_DECAL:
      if (kind == texel_kind::rgb) return function::dec_rgb;
      return kind == texel_kind::rgba ? function::dec_rgba : no_function;
    default:
      return function::mod_lum + column;
  }
}

// Of the mode's own word only the lighting bits survive; shape, texturing and winding are set
// afresh.
void output_primitive(fifo queue, const prim_mode_info& mode) {
  reservation out = queue.reserve(3);
  out.store(reg::prim_attr, prim_attr::output::textured | prim_attr::style::textured);
  // The pieces' own headers carry the winding.
  out.store(reg::prim_code, (mode.prim_ctl & prim_code::lighting::mask) | prim_code::front_face::counter_clockwise |
                                prim_code::textured | prim_code::shape::triangles);
}

void output_function(gl_context* gl, tex_private& tex) {
  reservation out = fifo_of(gl).reserve(1);
  const texel_format* format = format_for(tex.tex_format);
  const u32 word = format != nullptr ? function_for(gl->tex_env_mode, format->kind) : no_function;
  if (word == no_function) return;
  tex.tile_format = format->tile_format;
  tex.notile_format = format->notile_format;
  // write_texture_tree_notiles picks its writer by this quotient: texels of 4 bytes give
  // burst_bytes / 4, which selects 32to32.
  tex.notile_burst_texels = burst_bytes / format->notile_bytes;
  out.store(reg::TPPCR, word);
}

// The GL names put the filter within a level first and the one between levels last, the reverse of
// the sending order: GL_LINEAR_MIPMAP_NEAREST sends mipmap::nearest, then bilinear.
void output_min_filter(fifo queue, u32 filter) {
  reservation out = queue.reserve(2);
  const auto send = [&](u32 between_levels, u32 within_level) {
    out.store(reg::TPPCR, between_levels);
    out.store(reg::TPPCR, within_level);
  };
  // clang-format off
  switch (filter) {
    case GL_NEAREST: return send(mipmap::level_0, minification::nearest);
    case GL_LINEAR: return send(mipmap::level_0, minification::bilinear);
    case GL_NEAREST_MIPMAP_NEAREST: return send(mipmap::nearest, minification::nearest);
    case GL_LINEAR_MIPMAP_NEAREST: return send(mipmap::nearest, minification::bilinear);
    case GL_NEAREST_MIPMAP_LINEAR: return send(mipmap::interpolate, minification::nearest);
    case GL_LINEAR_MIPMAP_LINEAR: return send(mipmap::interpolate, minification::bilinear);
    default: return;
  }
  // clang-format on
}

void output_mag_filter_and_projection(fifo queue, u32 filter, bool perspective) {
  reservation out = queue.reserve(2);
  if (filter == GL_NEAREST) out.store(reg::TPPCR, magnification::nearest);
  if (filter == GL_LINEAR) out.store(reg::TPPCR, magnification::bilinear);
  out.store(reg::TPPCR, perspective ? tppcr::projection::perspective : tppcr::projection::orthographic);
}

}  // namespace

void output_header(gl_context* gl, ctx_info& ci, tex_private& tex) {
  fifo queue = fifo_of(gl);
  output_primitive(queue, ci.cur_mode());
  send_param(gl, geparam_id::tex_header, std::array{0U, tkaDrdIsOrtho(gl) != 0 ? 0 : bits_of(ci.depth_const)});
  output_function(gl, tex);
  // The constant colour takes part in the blend function only, so other modes skip it.
  if (gl->tex_env_mode == GL_BLEND) {
    const f32* color = gl->tex_env_color;
    queue.write(reg::tex_env_color, pack_color(color[0], color[1], color[2], color[3]));
  }
  queue.write(reg::TPPCR, tppcr::texture_wf_z::send_z);
  output_min_filter(queue, tex.min_filter);
  output_mag_filter_and_projection(queue, tex.mag_filter, ci.view_info.persp_flag != 0);
}

}  // namespace hxr
