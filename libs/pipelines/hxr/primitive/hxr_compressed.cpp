/*
 * Feeds streams of compressed geometry to the device's decompression unit through one port. The
 * begin validates state, decides whether the device can draw the stream, loads the matrix and
 * primitive, resets the unit, supplies the colour and normal that the stream does not set, and
 * picks the draw procedure. The draws then copy the bytes unparsed, once for each clip pass and,
 * where the faces differ, for each face. The end closes the stream and puts the ordinary winding
 * back. Between them `cg_open` tells whether the begin accepted the stream; if it did not,
 * `cg_draw` is null until the end.
 */
#include "device/stream.h"
#include "primitive/cg_normal.h"
#include "primitive/compressed.h"
#include "primitive/entry_steps.h"
#include "primitive/two_pass.h"
#include "window/view_clip.h"

namespace hxr {
namespace {

constexpr u32 device_stream_kind = 0x860a;  // the one encoding that the decompression unit knows

// The begin's flags: the stream sets these itself before its first vertex.
constexpr u32 has_normals = 1, has_colors = 2;

// The commands that the pipeline adds to a stream.
constexpr u64 color_prefix = 0x1848004d40821701;
constexpr u64 color_command = 0x178000;
constexpr u64 normal_command = 0x1511820b40040000;
constexpr u64 end_command = 0x01f8000000001380;

constexpr std::array<u32, 16> hxr_dcu_initvals{0, 0x1c001b, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2000, 0, 0};

constexpr u32 mode_of(u32 prim_class) {
  if (prim_class == render_class::points) return GL_POINTS;
  return prim_class == render_class::lines ? GL_LINE_STRIP : GL_TRIANGLE_STRIP;
}

// The port takes bytes in stream order, so a command has to go out with its most significant byte
// first.
void store_command(reservation& out, u64 command) { out.store_sized(reg::cg_port, big_endian(command)); }

void send_command(gl_context* gl, u64 command) {
  reservation out = fifo_of(gl).reserve(1);
  store_command(out, command);
}

void switch_unit_on(gl_context* gl) {
  // The flag belongs to the device, so the first context to get here makes the two writes and
  // later ones skip them.
  if (device_of(gl).cg_setup_done.exchange(true)) return;
  reservation out = fifo_of(gl).reserve(2);
  out.store(reg::unit_control, unit_control::decompression::on);
  out.store(reg::load_mode, load_mode::vertices);
}

// The model-to-clip matrix alone can wait: the stream has a matrix of its own in that place.
void validate_for_stream(gl_context* gl) {
  const ctx_info& ci = context_of(gl);
  if (ci.validate_mask.has_other_than(validate::view) || ci.view_dirty.has_other_than(view_part::mc_to_cc))
    tka_hxr_eval_attr_changed(gl);
}

bool device_can_draw(ctx_info& ci, u32 kind, u32 mode) {
  const bool textured = ci.polygons().class_flags.has(class_flag::textured) && ci.cur_texobj != nullptr;
  // Asked after validate_for_stream, so that a pending change of render level has been evaluated
  // before class_level is read.
  return kind == device_stream_kind && class_of(ci, mode).class_level == render_level::engine && !textured;
}

void load_stream_matrix(gl_context* gl, const void* host_a, const void* host_b) {
  const f32* matrix = nullptr;
  u8 changed = 0;
  tkaDrdQcToCc(gl, host_a, host_b, &matrix, &changed);
  if (changed == 0) return;

  tka_hxr_output_cbuf(gl, nullptr, geparam_id::mc_to_cc, std::tuple_size_v<matrix4>, matrix);
  ctx_info& ci = context_of(gl);
  // The stream's matrix now stands where the ordinary one was. Marking that part dirty gets the
  // ordinary one loaded again before other drawing, and validate_for_stream lets exactly this mark
  // pass, so streams in a row do not force an evaluation.
  ci.validate_mask |= validate::view;
  ci.view_dirty |= view_part::mc_to_cc;
}

void reset_unit(gl_context* gl) {
  reservation out = fifo_of(gl).drain_and_use_margin(drain_status::decompression_ready);
  for (usize i = 0; i < hxr_dcu_initvals.size(); i += 2)
    out.store_pair(reg::dcu_regs + i, hxr_dcu_initvals[i], hxr_dcu_initvals[i + 1]);
}

// The decompression unit winds its triangles the other way round.
enum class winding { ordinary, stream };

void load_winding(gl_context* gl, winding wanted) {
  using front_face = prim_code::front_face;
  // With GL_CCW and a stream this is true == false, hence clockwise; with GL_CW and a stream it is
  // false == false, hence counter-clockwise.
  const bool counter_clockwise = (gl->front_face == GL_CCW) == (wanted == winding::ordinary);
  u32 code = context_of(gl).modes[GL_TRIANGLE_STRIP].prim_ctl;
  set_field<front_face>(code, counter_clockwise ? front_face::counter_clockwise : front_face::clockwise);
  fifo_of(gl).write(reg::prim_code, code);
}

void send_current_color(gl_context* gl) {
  // Widened to 64 bits before the shift, since shifting a 32-bit value by 55 would be undefined.
  const auto channel = [gl](usize i) { return u64{color_byte(gl->current_color[i])}; };
  reservation out = fifo_of(gl).reserve(2);
  store_command(out, color_prefix);
  store_command(out, color_command | channel(0) << 55 | channel(1) << 46 | channel(2) << 37 | channel(3) << 28);
}

void send_current_normal(gl_context* gl) {
  const quantized_normal normal = quantizeCurrentNormal(gl);
  // The low 18 bits of the command are clear for these fields: 3 for the sextant, 3 for the
  // octant, 6 each for u and v. Sextant 1, octant 2, u 10 and v 3 give 0xa283. Neither u nor v
  // reaches 64, because the quantizer gives those corners codes of their own.
  send_command(gl, normal_command | normal.sextant << 15 | normal.octant << 12 | normal.u << 6 | normal.v);
}

bool needs_two_passes(const gl_context* gl, u32 mode) {
  return gl->polygon_mode_front != gl->polygon_mode_back && !(mode == GL_TRIANGLE_STRIP && culls(gl, GL_BACK));
}

void hxr_cg_block_copy(gl_context* gl, const u8* data, u32 nbytes) {
  copy_to_port(fifo_of(gl), reg::cg_port, data, nbytes);
}

}  // namespace

void tka_hxr_cg_begin(gl_context* gl, u32 kind, u32 prim_class, u32 flags, u32, const void* host_a,
                      const void* host_b) {
  ctx_info& ci = context_of(gl);
  const u32 mode = mode_of(prim_class);
  switch_unit_on(gl);
  open_bracket(gl);
  validate_for_stream(gl);
  ci.cg_open = device_can_draw(ci, kind, mode);
  if (!ci.cg_open) {
    close_bracket(gl);
    gl->dp_procs.cg_draw = nullptr;
    return;
  }

  load_stream_matrix(gl, host_a, host_b);
  load_engine_primitive(gl, mode);
  load_engine_alpha(gl);
  ci.modes[mode].hdr_func(gl);
  reset_unit(gl);
  if (mode == GL_TRIANGLE_STRIP) {
    load_winding(gl, winding::stream);
  } else {
    fifo_of(gl).write(reg::prim_code, prim_code::restart);
  }

  // These go through the unit's own port, so they must follow its reset and precede the first
  // draw.
  if ((flags & has_colors) == 0) send_current_color(gl);
  if (prim_class == render_class::polygons && (flags & has_normals) == 0) send_current_normal(gl);
  gl->dp_procs.cg_draw = needs_two_passes(gl, mode) ? tka_hxr_cg_draw_2pass : tka_hxr_cg_draw;
}

void tka_hxr_cg_draw(gl_context* gl, u32 nbytes, const u8* data) {
  for_each_clip_pass(gl, [&] { hxr_cg_block_copy(gl, data, nbytes); });
}

void tka_hxr_cg_draw_2pass(gl_context* gl, u32 nbytes, const u8* data) {
  const bool triangles = context_of(gl).drawing(GL_TRIANGLE_STRIP);
  if (!triangles && culls(gl, GL_FRONT_AND_BACK)) return tka_hxr_cg_draw(gl, nbytes, data);  // that culls polygons only

  draw_each_face(gl, [&](u32 face) {
    // The back face's header writer has loaded the ordinary winding.
    if (triangles && face == GL_BACK) load_winding(gl, winding::stream);
    tka_hxr_cg_draw(gl, nbytes, data);
  });
}

void tka_hxr_cg_end(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  // Restored before the test, because a refused begin has left it null.
  gl->dp_procs.cg_draw = tka_hxr_cg_draw;
  if (!std::exchange(ci.cg_open, false)) return;

  send_command(gl, end_command);
  if (ci.drawing(GL_TRIANGLE_STRIP)) load_winding(gl, winding::ordinary);
  ci.cur_prim = no_primitive;
  close_bracket(gl);
}

const char* tka_hxr_cg_get_version(gl_context* gl) { return device_of(gl).cg_level > 1 ? "1.0.1" : " "; }

}  // namespace hxr
