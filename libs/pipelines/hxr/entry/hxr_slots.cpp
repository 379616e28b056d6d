/*
 * Fills the host's procedure table with the driver's own functions, one group after another. The
 * groups write different slots and read none, so their order does not matter; only the compressed
 * geometry group looks at the device. The slots for creating, binding and destroying a context are
 * not among them, as tka_hxr_create_context has set those before. Some entries are changed again
 * later, when a context is made current.
 */
#include "entry/current.h"
#include "entry/tables.h"
#include "eval/attributes.h"
#include "eval/fragment.h"
#include "eval/lighting.h"
#include "eval/rasterization.h"
#include "eval/texture_state.h"
#include "eval/view.h"
#include "hxr/host_calls.h"
#include "pixel/accum.h"
#include "pixel/clear.h"
#include "pixel/operations.h"
#include "pixel/raster.h"
#include "primitive/arrays.h"
#include "primitive/begin.h"
#include "primitive/buffers.h"
#include "primitive/compressed.h"
#include "primitive/prim_state.h"
#include "state/threads.h"
#include "tessellate/parsers.h"
#include "texture/records.h"
#include "vertex/hand_back.h"
#include "vertex/immediate.h"
#include "window/buffer_select.h"

namespace hxr {
namespace {

// A row for each render level; the columns are the two kinds of buffer, immediate mode and arrays.
// clang-format off
constexpr entry_point<u32> begins[] = {
    tka_hxr_begin,        tka_hxr_begin,        tka_hxr_begin_imm,    tka_hxr_begin_va,
    tka_hxr_begin_dc_buf, tka_hxr_begin_dc_buf, tka_hxr_begin_dc_imm, tka_hxr_begin_dc_buf,
    tka_hxr_begin_sr_buf, tka_hxr_begin_sr_buf, tka_hxr_begin_sr_imm, tka_hxr_begin_sr_buf,
    tka_hxr_begin_sr_buf, tka_hxr_begin_sr_buf, tka_hxr_begin_sr_imm, tka_hxr_begin_sr_buf,
};
// Laid out like the begins, so a begin and the end in the same place belong together, and a row or
// column changed in one must be changed in the other. In the immediate column the second row ends
// with tka_hxr_end_dc, while the other three use tka_hxr_end_imm.
constexpr entry_point<> ends[] = {
    tka_hxr_end,    tka_hxr_end,    tka_hxr_end_imm, tka_hxr_end_va,
    tka_hxr_end_dc, tka_hxr_end_dc, tka_hxr_end_dc,  tka_hxr_end_dc,
    tka_hxr_end_dc, tka_hxr_end_dc, tka_hxr_end_imm, tka_hxr_end_dc,
    tka_hxr_end_dc, tka_hxr_end_dc, tka_hxr_end_imm, tka_hxr_end_dc,
};
// clang-format on

void install_context_slots(dp_procs& procs) {
  procs.copy_thread_info = tka_hxr_copy_thread_info;
  procs.update_win_bounds = tka_hxr_update_win_bounds;
  procs.sync_attrs = tka_hxr_sync_attrs;
  procs.flush = tka_hxr_flush;
  procs.finish = tka_hxr_finish;
  procs.occlusion_test_result = tka_hxr_occlusion_test_result;
  // Stored explicitly, so that nothing the slot held before survives.
  procs.cleared29 = nullptr;
}

void install_primitive_slots(dp_procs& procs) {
  // Copied flat, row by row, so a place is four times the row plus the column. Row 1 with the
  // immediate column, counting both from 0, is place 6: tka_hxr_begin_dc_imm, ended by
  // tka_hxr_end_dc. The slots in dp_procs must have room for all sixteen.
  std::copy(std::begin(begins), std::end(begins), procs.begin_slots);
  std::copy(std::begin(ends), std::end(ends), procs.end_slots);
  procs.call_list_begin = tka_hxr_call_list_begin;
  procs.call_list_end = tka_hxr_call_list_end;
  procs.process_vertex_list = tka_hxr_process_vertex_list;
  procs.process_multi_vertex_list = tka_hxr_process_multi_vertex_list;
  procs.process_draw_arrays = tka_hxr_process_draw_arrays;
  procs.process_multi_draw_arrays = tka_hxr_process_multi_draw_arrays;
  procs.process_draw_elements = tka_hxr_process_draw_elements;
  procs.process_draw_mesh_arrays = tka_hxr_process_draw_mesh_arrays;
  procs.get_prim_state = tka_hxr_get_prim_state;
  procs.update_prim_state = tka_hxr_update_prim_state;
  // The colour and the index forms are both installed whatever the context's mode, unlike in the
  // vertex tables, where only one kind is filled.
  procs.global_color4f = tka_hxr_output_global_color4f;
  procs.global_color3f = tka_hxr_output_global_color3f;
  procs.global_indexf = tka_hxr_output_global_indexf;
  procs.eval_mesh1 = tka_hxr_eval_mesh1;
  procs.eval_mesh2 = tka_hxr_eval_mesh2;
}

void install_compressed_geometry_slots(dp_procs& procs, const dp_info& dp) {
  // Set outside the branch, so the version can be asked for whether or not the device decompresses
  // geometry.
  procs.cg_get_version = tka_hxr_cg_get_version;
  if (dp.decompresses_geometry()) {
    procs.cg_begin = tka_hxr_cg_begin;
    procs.cg_draw = tka_hxr_cg_draw;
    procs.cg_end = tka_hxr_cg_end;
  } else {
    // The slot has another type than tkaNoOp, hence the cast; the end slot below takes it
    // directly.
    procs.cg_begin = std::bit_cast<decltype(procs.cg_begin)>(&tkaNoOp);
    // Null, where its two neighbours are no-ops: without decompression there is a begin and an end
    // that do nothing, but no function to draw with.
    procs.cg_draw = nullptr;
    procs.cg_end = tkaNoOp;
  }
}

// Some functions fill two slots: tka_hxr_eval_scissor and tka_hxr_eval_color_material stand for
// both a setting and its enable, and tka_hxr_eval_map_vertex4 for the enables of both maps. The
// call does not tell them which of the two has changed, so they have to work from the context's
// state as it stands.
void install_state_slots(dp_procs& procs) {
  // Not fixed for the life of the context: tka_hxr_make_current puts tkaNoOp here for a pixmap and
  // this function back for a window.
  procs.eval_attributes = tka_hxr_eval_attributes;
  procs.clear_color = tka_hxr_eval_clear_color;
  procs.clear_depth = tka_hxr_eval_clear_depth;
  procs.clear_index = tka_hxr_eval_clear_index;
  procs.clear_stencil = tka_hxr_eval_clear_stencil;
  procs.color_mask = tka_hxr_eval_color_mask;
  procs.depth_mask = tka_hxr_eval_depth_mask;
  procs.index_mask = tka_hxr_eval_index_mask;
  procs.stencil_mask = tka_hxr_eval_stencil_mask;
  procs.draw_buffer = tka_hxr_eval_draw_buffer;
  procs.read_buffer = tka_hxr_eval_read_buffer;
  procs.scissor = tka_hxr_eval_scissor;
  procs.color_material = tka_hxr_eval_color_material;
  procs.hint = tka_hxr_eval_hint;
  procs.render_mode = tka_hxr_eval_render_mode;
  procs.color_material_enable = tka_hxr_eval_color_material;
  procs.occlusion_test_enable = tka_hxr_eval_occlusion_test;
  procs.dither_enable = tka_hxr_eval_dither;
  procs.scissor_enable = tka_hxr_eval_scissor;
  procs.map1_vertex4_enable = tka_hxr_eval_map_vertex4;
  procs.map2_vertex4_enable = tka_hxr_eval_map_vertex4;
}

// Images, sub-images and copies have a slot for one dimension and another for two, each with its
// own function, so a change to how one is stored usually concerns its partner as well.
void install_texture_slots(dp_procs& procs) {
  procs.tex_color_table = tka_hxr_tex_color_table;
  procs.bind_texture = tka_hxr_bind_texture;
  procs.delete_texture = tka_hxr_delete_texture;
  procs.tex_param = tka_hxr_tex_param;
  procs.tex_size_1D = tka_hxr_tex_size_1D;
  procs.tex_size_2D = tka_hxr_tex_size_2D;
  procs.texture1D = tka_hxr_texture1D;
  procs.texture2D = tka_hxr_texture2D;
  procs.copy_texture1D = tka_hxr_copy_texture1D;
  procs.copy_texture2D = tka_hxr_copy_texture2D;
  procs.sub_texture1D = tka_hxr_sub_texture1D;
  procs.sub_texture2D = tka_hxr_sub_texture2D;
  procs.copy_sub_texture1D = tka_hxr_copy_sub_texture1D;
  procs.copy_sub_texture2D = tka_hxr_copy_sub_texture2D;
  procs.delete_private_data = tka_hxr_delete_private_data;
  procs.tex_delete = tka_hxr_tex_delete;
}

void install_pixel_slots(dp_procs& procs) {
  procs.clear = tka_hxr_clear;
  procs.accum = tka_hxr_accum;
  procs.raster_begin = tka_hxr_raster_begin;
  procs.raster_end = tka_hxr_raster_end;
  procs.raster_pos_begin = tka_hxr_raster_pos_begin;
  procs.raster_pos = tka_hxr_raster_pos;
  procs.raster_pos_end = tka_hxr_raster_pos_end;
  // The four pixel transfers come from the tka_jvr functions, while clearing, accumulation and the
  // raster position above are tka_hxr ones.
  procs.draw_pixels = tka_jvr_draw_pixels;
  procs.read_pixels = tka_jvr_read_pixels;
  procs.copy_pixels = tka_jvr_copy_pixels;
  procs.bitmaps = tka_jvr_bitmaps;
}

}  // namespace

// tka_hxr_init_context calls this before it sets the render level, so the begin and end slots are
// already in place by then. It runs only once a thread entry has been found; without one the
// context keeps its earlier slots and is not marked usable.
void install_slots(dp_procs& procs, const dp_info& dp) {
  install_context_slots(procs);
  install_primitive_slots(procs);
  install_compressed_geometry_slots(procs, dp);
  install_state_slots(procs);
  install_texture_slots(procs);
  install_pixel_slots(procs);
}

}  // namespace hxr
