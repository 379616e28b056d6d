// Choosing the table of renderers that suits the state, and the kind of primitive that the rasterizer draws.
#include <algorithm>

#include "dc/output.h"
#include "dc/renderers.h"
#include "hxr/host_calls.h"
#include "state/ctx_info.h"

namespace hxr {
namespace {

// Picks a table of renderers from the colour, depth and line state, tells the host which stages
// that table needs, and installs it. The state first gives a family; line width and stippling then
// index one of the family's four tables. With several clip passes the chosen table is put aside in
// the context and the multi-pass table is installed instead, whose renderers call the saved one in
// every pass. Separately, the last function loads the kind of primitive that one face of a polygon
// is drawn as.
struct family_tables {
  dc::family family;
  const dc_output_table* tables[2][2];  // by wide, then by stippled
};

// For if_zyx and _sov this defines if_zyx_sov_tables, whose narrow stippled entry is
// tka_jvr_outtable_if_zyx_ls_sov.
#define HXR_DC_FAMILY_TABLES(f, sov)                                                                      \
  constexpr family_tables f##sov##_tables{dc::f##sov,                                                     \
                                          {{&tka_jvr_outtable_##f##sov, &tka_jvr_outtable_##f##_ls##sov}, \
                                           {&tka_jvr_outtable_wide_##f##sov, &tka_jvr_outtable_wide_##f##_ls##sov}}};

HXR_DC_FAMILIES(HXR_DC_FAMILY_TABLES)

bool carries_color(const gl_context* gl) {
  if ((gl->vertex_source & vertex_source_bit::any_arrays) != 0) {
    const u32 format = gl->vertex_arrays->interleaved_format;
    // With arrays the interleaved format alone decides: these two hold bare positions.
    return format != GL_V2F && format != GL_V3F;
  }
  u64 sources = element_mask::color | element_bits(ELEM_INDEXF);
  // Evaluators count as a source of colour only while some colour map is enabled.
  if (std::ranges::any_of(gl->map_color_enables, [](u8 enabled) { return enabled != 0; })) {
    sources |= element_mask::evaluator1 | element_mask::evaluator2;
  }
  return (gl->buffer_element_mask & sources) != 0;
}

const family_tables& choose_family(const gl_context* gl) {
  const ctx_info& ci = context_of(gl);
  if (!carries_color(gl) && !gl->lighting_enabled && ci.fog_rgba && !gl->global_alpha_enabled) {
    return ci.z_needed ? zyx_tables : yx_tables;
  }
  const bool smooth = gl->shade_model == GL_SMOOTH;
  if (!gl->rgba_mode) {
    // Smooth shading under overlay emulation never comes to this level.
    if (smooth) return is_zyx_tables;
    return ci.sov_state.on ? if_zyx_sov_tables : if_zyx_tables;
  }
  if (ci.cur_class->dc_alpha) return smooth ? argbs_zyx_tables : argbf_zyx_tables;
  return smooth ? rgbs_zyx_tables : rgbf_zyx_tables;
}

// The host need not work out what the family does not send.
void switch_host_stages(gl_context* gl, const dc::family& family) {
  const auto set = [gl](u32 stage, bool on) {
    on ? tkaSwpEnable(gl, render_class::all, stage) : tkaSwpDisable(gl, render_class::all, stage);
  };
  set(swp_stage::dc_color, family.colored());
  set(swp_stage::dc_texture, false);
  set(swp_stage::dc_depth, family.depth);
  // A family without colour leaves the alpha stage as it was.
  if (family.colored()) set(swp_stage::dc_alpha, family.color == dc::color_format::rgba);
}

}  // namespace

const dc_output_table* tka_jvr_recompute_dc_output(gl_context* gl, u32 mode) {
  ctx_info& ci = context_of(gl);
  const dp_info& dp = device_of(gl);

  const family_tables& chosen = choose_family(gl);
  ci.cur_class->flat_color = !chosen.family.colored();
  ci.dc_smooth_family = chosen.family.smooth();
  switch_host_stages(gl, chosen.family);

  const bool connected_lines = mode == GL_LINE_LOOP || mode == GL_LINE_STRIP;
  const bool stippled = (mode == GL_LINES || connected_lines) && gl->line_stipple_enabled;
  const bool wide = !dp.no_dc_wide_line && ci.dc_line_width > 1.0F;
  // For a stippled GL_LINE_STRIP of width 3, on a device that allows wide lines here, this is
  // tables[1][1]. Surfaces may get a wide table too, which does no harm, since the tables of a
  // family differ only in their line renderers.
  const dc_output_table* table = chosen.tables[wide][stippled];
  if (ci.vclip_multipass) {
    ci.dc_saved_table = table;
    table = &tka_jvr_outtable_mp;
  }
  tkaUpdateDcOutputTable(gl, table);

  // Whatever is drawn in passes has to come whole.
  const bool in_passes = ci.vclip_multipass || (wide && connected_lines);
  // Separate wide lines can still be split into batches, because all passes of one segment are
  // sent before the next segment begins.
  tkaSetDcBatchSize(gl, in_passes ? 0 : dp.dc_batch_size);
  return table;
}

void tka_jvr_face_output(gl_context* gl, u32 face) {
  ctx_info& ci = context_of(gl);
  const u32 mode = face == GL_FRONT ? gl->polygon_mode_front : gl->polygon_mode_back;
  // Any mode other than GL_FILL and GL_LINE is drawn as points.
  const prim_class_info& drawn_as = mode == GL_FILL ? ci.polygons() : mode == GL_LINE ? ci.lines() : ci.points();
  reservation out = fifo_of(gl).reserve(2);
  out.store(reg::PPC, drawn_as.ppc_dc);
  out.store(reg::draw_op, drawn_as.dc_word2);
}

}  // namespace hxr
