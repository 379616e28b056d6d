/*
 * Prepares the table that maps texture components to colours. A new table is stretched to the
 * device's length and kept in tex_clut, and switching the table on or off loads either that copy
 * or the identity table. tex_clut_loadable carries the verdict on the table between these steps,
 * and a table the device cannot take gives polygons a software reason while texturing is on.
 */
#include "device/bytes.h"
#include "eval/texture_state.h"
#include "texture/loads.h"

namespace hxr {
namespace {

constexpr s32 table_entries = std::tuple_size_v<color_table>;

// The device looks a component up by its byte. OpenGL scales it to the length of the table, and rounds.
void stretch_table(color_table& to, const gl_color_table& from) {
  constexpr usize top = table_entries - 1;
  // Needs at least one entry, as 0 - 1 would wrap; tka_hxr_tex_color_table uses the identity table
  // for an empty one.
  const usize last = static_cast<usize>(from.entry_count) - 1;
  // With a top of 255 and two entries, i = 127 gives (127 + 127) / 255 = 0 and i = 128 gives 1.
  for (usize i = 0; i <= top; ++i)
    to[i] = load_big_endian<u32>(from.entries + (i * last + top / 2) / top * sizeof(u32));
}

void load_table(gl_context* gl, const color_table& table) {
  tka_hxr_write_texture_clut(gl, table_entries, table.data());
}

void reject_table(ctx_info& ci, bool rejected) {
  ci.polygons().require(render_level::software, polygon_reason::texture_color_table, rejected);
}

}  // namespace

void tka_hxr_eval_tex_color_table(gl_context* gl, u32 unit) {
  if (unit != 0) return;
  ctx_info& ci = context_of(gl);
  const u32 reasons_before = ci.polygons().dc_reasons;
  if (gl->tex_clut_enabled == 0) {
    load_table(gl, ci.identity_clut);
    reject_table(ci, false);
  } else {
    if (ci.tex_clut_loadable) load_table(gl, ci.tex_clut);
    if (ci.texturing_on) reject_table(ci, !ci.tex_clut_loadable);
  }
  if (ci.polygons().dc_reasons != reasons_before) ci.validate_mask |= validate::render_level;
}

void tka_hxr_tex_color_table(gl_context* gl, const gl_color_table* table, u32 format, u32 type) {
  ctx_info& ci = context_of(gl);
  ci.tex_clut_size = table->entry_count;
  ci.tex_clut_loadable = ci.tex_clut_size <= table_entries && device_takes_client_data(format, type);
  if (ci.texturing_on) {
    reject_table(ci, !ci.tex_clut_loadable);
    ci.validate_mask |= validate::render_level;
  }
  if (!ci.tex_clut_loadable) return;

  if (ci.tex_clut_size > 0) {
    stretch_table(ci.tex_clut, *table);
  } else {
    ci.tex_clut = ci.identity_clut;
  }
  if (gl->tex_clut_enabled != 0) load_table(gl, ci.tex_clut);
}

}  // namespace hxr
