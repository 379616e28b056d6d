// The slots of a context through which the host calls the pipeline. Those named host<n> are the host's own.
#pragma once

#include "hxr/gl_texture.h"
#include "hxr/ptab.h"
#include "hxr/vertex_data.h"

namespace hxr {

// Who does how much of the drawing.
enum class render_level : u32 {
  engine = 0,      // the device, from model coordinates
  rasterizer = 1,  // the host transforms, lights and clips; the device rasterizes
  software = 2,    // the host rasterizes into the frame buffer, through the device's pixel processor
  host = 3,        // the host's software path for pixel operations
};

// What a render level is set for, and the bits of a mask of them.
namespace render_class {
inline constexpr u32 points = 1;
inline constexpr u32 lines = 2;
inline constexpr u32 polygons = 4;
inline constexpr u32 pixels = 8;
inline constexpr u32 host_own = 16;  // always at level 1; only the host knows what it holds
inline constexpr u32 all = 63;
}  // namespace render_class

// Where the vertices of a primitive come from.
enum class call_kind : u32 { buffer = 0, list_buffer = 1, immediate = 2, arrays = 3 };

constexpr usize slot_index(render_level level, call_kind kind) {
  return 4 * static_cast<usize>(level) + static_cast<usize>(kind);
}

enum class raster_op_code : u32 { bitmap = 0, draw = 1, read = 2, copy = 3 };

// What update_win_bounds and use_context are told has happened to the window.
namespace window_change {
inline constexpr u32 clip_list = 0x2;
inline constexpr u32 system_state = 0x4;
inline constexpr u32 size = 0x10;
inline constexpr u32 all = 0xffffffff;
}  // namespace window_change

// The meaning of these limits is the host's.
struct device_limits {
  u32 limit_count_a;
  u32 limit_count_b;
  f32 limit_max_a;
  f32 limit_step_a;
  f32 limit_max_b;
  f32 limit_step_b;
  u32 limit_flag;
};

using tex_image_slot = void (*)(gl_context*, gl_texture*, s32 level, u32 format, u32 type, const void*, u32 unit);
using copy_tex_image_slot = void (*)(gl_context*, gl_texture*, s32 level, s32 x, s32 y, u32 unit);

struct dp_procs {
  const ptab* cur_ptab;  // the table of the primitive being drawn

  // The context's life.
  ctx_info* (*init_context)(gl_context*);
  u32 (*make_current)(gl_context*);  // 0, or GL_OUT_OF_MEMORY
  u32 (*use_context)(gl_context*, u32 window_changes, u32);
  untyped_slot host4;
  entry_point<> context_destroy;

  // Vertices in model coordinates.
  void (*process_vertex_list)(gl_context*, s32 nbytes, u32 aux, const void* buffer, list_rec*);
  void (*process_multi_vertex_list)(gl_context*, u32 n, const u32* lengths, u32, const void* buffer, list_rec*);
  void (*get_prim_state)(gl_context*, u32, u32, host_vertex_state*);
  void (*update_prim_state)(gl_context*, const u32* attr_mask, const u32* material_mask);
  void (*process_draw_arrays)(gl_context*, const vertex_array_state*, s32 first, s32 count);
  void (*process_multi_draw_arrays)(gl_context*, const vertex_array_state*, const s32* firsts, const s32* counts,
                                    s32 primcount);
  void (*process_draw_elements)(gl_context*, u32 mode, s32 count, u32 type, const void* indices);
  void (*process_draw_mesh_arrays)(gl_context*, u32 mode, s32 first, s32 count, s32 width);
  entry_point<f32, f32, f32, f32> global_color4f;
  entry_point<f32, f32, f32> global_color3f;
  entry_point<f32> global_indexf;

  // Pixel operations, between raster_begin and raster_end.
  void (*draw_pixels)(gl_context*, s32 width, s32 height, u32 format, u32 type, const void* pixels, u8 apply_transfer);
  void (*read_pixels)(gl_context*, s32 x, s32 y, s32 width, s32 height, u32 format, u32 type, void* pixels);
  void (*copy_pixels)(gl_context*, s32 x, s32 y, s32 width, s32 height, u32 type);
  void (*bitmaps)(gl_context*, s32 count, const s32* width, const s32* height, const f32* xorig, const f32* yorig,
                  const f32* xmove, const f32* ymove, const u8* const* data);
  untyped_slot host21[2];
  entry_point<> raster_pos;
  void (*cg_draw)(gl_context*, u32 nbytes, const u8* data);  // null: the host must decompress
  void (*copy_thread_info)(gl_context*, u32 from, u32 to);
  untyped_slot host26[3];
  untyped_slot cleared29;
  untyped_slot host30[20];
  entry_point<device_limits*> get_device_maximums;
  untyped_slot host51[4];
  void (*update_win_bounds)(gl_context*, u32 window_changes, u32);
  untyped_slot host56[3];

  // State that the host reports at once, not through its dirty words.
  entry_point<> clear_color;
  entry_point<> clear_depth;
  entry_point<> clear_index;
  entry_point<> clear_stencil;
  entry_point<> color_mask;
  entry_point<> depth_mask;
  entry_point<> index_mask;
  entry_point<> stencil_mask;
  entry_point<> draw_buffer;
  untyped_slot host68;
  entry_point<> read_buffer;
  entry_point<> scissor;
  entry_point<> color_material;
  entry_point<> hint;
  untyped_slot host73[8];
  entry_point<> render_mode;
  untyped_slot host82[6];
  entry_point<> color_material_enable;
  entry_point<> occlusion_test_enable;
  entry_point<> dither_enable;
  entry_point<> scissor_enable;
  entry_point<> map1_vertex4_enable;
  entry_point<> map2_vertex4_enable;
  untyped_slot host94[9];
  entry_point<> sync_attrs;
  untyped_slot host104;

  // Textures.
  void (*tex_color_table)(gl_context*, const gl_color_table*, u32 format, u32 type);
  untyped_slot host106[16];
  void (*bind_texture)(gl_context*, gl_texture*, u32 unit);
  entry_point<gl_texture*> delete_texture;
  untyped_slot host124[2];
  void (*tex_param)(gl_context*, gl_texture*, u32 name, u32 unit);
  untyped_slot host127[3];
  u32 (*tex_size_1D)(gl_context*, u32, u32, u32, u32, u32 width);
  u32 (*tex_size_2D)(gl_context*, u32, u32, u32, u32, u32 width, u32 height);
  untyped_slot host132[5];
  tex_image_slot texture1D;
  tex_image_slot texture2D;
  untyped_slot host139[4];
  copy_tex_image_slot copy_texture1D;
  copy_tex_image_slot copy_texture2D;
  void (*sub_texture1D)(gl_context*, gl_texture*, s32 level, s32 x, s32 width, u32 format, u32 type, const void* texels,
                        u32 unit);
  void (*sub_texture2D)(gl_context*, gl_texture*, s32 level, s32 x, s32 y, s32 width, s32 height, u32 format, u32 type,
                        const void* texels, u32 unit);
  untyped_slot host147[4];
  void (*copy_sub_texture1D)(gl_context*, gl_texture*, s32 level, s32 to_x, s32 x, s32 y, s32 width, u32 unit);
  void (*copy_sub_texture2D)(gl_context*, gl_texture*, s32 level, s32 to_x, s32 to_y, s32 x, s32 y, s32 width,
                             s32 height, u32 unit);
  untyped_slot host153[20];
  entry_point<list_rec*> delete_private_data;
  untyped_slot host174;
  entry_point<shared_lists*> tex_delete;
  untyped_slot host176;

  // Whole operations, and the brackets around them.
  entry_point<> flush;
  entry_point<> finish;
  void (*clear)(gl_context*, u32 mask);
  void (*accum)(gl_context*, u32 op, f32 value);
  void (*raster_begin)(gl_context*, raster_op_code, u32 format, u32 type);  // a copy has its kind as type
  untyped_slot host182;
  entry_point<raster_op_code> raster_end;
  entry_point<> raster_pos_begin;
  entry_point<> raster_pos_end;
  entry_point<> call_list_begin;
  entry_point<> call_list_end;
  untyped_slot host188[6];
  void (*cg_begin)(gl_context*, u32 kind, u32 prim_class, u32 flags, u32, const void*, const void*);
  entry_point<> cg_end;
  const char* (*cg_get_version)(gl_context*);
  entry_point<> eval_attributes;
  entry_point<u32> begin_slots[16];  // by slot_index; they take the primitive mode
  entry_point<> end_slots[16];
  u32 (*occlusion_test_result)(gl_context*);
  untyped_slot host231;
  void (*eval_mesh1)(gl_context*, u32 mode, s32 i1, s32 i2);
  void (*eval_mesh2)(gl_context*, u32 mode, s32 i1, s32 i2, s32 j1, s32 j2);
};

HXR_ASSERT_SLOT(dp_procs, context_destroy, 5);
HXR_ASSERT_SLOT(dp_procs, global_color4f, 14);
HXR_ASSERT_SLOT(dp_procs, raster_pos, 23);
HXR_ASSERT_SLOT(dp_procs, cleared29, 29);
HXR_ASSERT_SLOT(dp_procs, get_device_maximums, 50);
HXR_ASSERT_SLOT(dp_procs, update_win_bounds, 55);
HXR_ASSERT_SLOT(dp_procs, clear_color, 59);
HXR_ASSERT_SLOT(dp_procs, read_buffer, 69);
HXR_ASSERT_SLOT(dp_procs, render_mode, 81);
HXR_ASSERT_SLOT(dp_procs, color_material_enable, 88);
HXR_ASSERT_SLOT(dp_procs, sync_attrs, 103);
HXR_ASSERT_SLOT(dp_procs, tex_color_table, 105);
HXR_ASSERT_SLOT(dp_procs, bind_texture, 122);
HXR_ASSERT_SLOT(dp_procs, tex_param, 126);
HXR_ASSERT_SLOT(dp_procs, tex_size_1D, 130);
HXR_ASSERT_SLOT(dp_procs, texture1D, 137);
HXR_ASSERT_SLOT(dp_procs, copy_texture1D, 143);
HXR_ASSERT_SLOT(dp_procs, copy_sub_texture1D, 151);
HXR_ASSERT_SLOT(dp_procs, delete_private_data, 173);
HXR_ASSERT_SLOT(dp_procs, tex_delete, 175);
HXR_ASSERT_SLOT(dp_procs, flush, 177);
HXR_ASSERT_SLOT(dp_procs, raster_end, 183);
HXR_ASSERT_SLOT(dp_procs, cg_begin, 194);
HXR_ASSERT_SLOT(dp_procs, eval_attributes, 197);
HXR_ASSERT_SLOT(dp_procs, end_slots, 214);
HXR_ASSERT_SLOT(dp_procs, eval_mesh1, 232);

}  // namespace hxr
