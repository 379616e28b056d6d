/*
 * Turns a mode number, or masks of changed attributes, into device writes and records in the
 * context what is now current. A change of mode loads the mode's registers, resends the viewport
 * if the view class differs, drops the chosen parsers where they may not fit the new mode, and
 * then makes the mode current. The attribute update sends just what its masks name, with materials
 * last.
 */
#include "eval/lighting.h"
#include "eval/view.h"
#include "primitive/prim_state.h"
#include "vertex/immediate.h"

namespace hxr {
namespace {

// The class comes first because the level is read through it. `mode` indexes the table directly,
// so it must be a valid mode.
void set_current_primitive(ctx_info& ci, u32 mode) {
  ci.cur_class = ci.modes[mode].class_ptr;
  ci.cur_prim = static_cast<s32>(mode);
  ci.cur_level = ci.cur_class->class_level;
}

void update_material(gl_context* gl, u32 face, const host_face_material& material, u32 changed) {
  // Tests the bits in the front face's position, so the caller must shift the bits of the back
  // face down first.
  const auto update = [&](u32 bit, u32 name, const f32* values) {
    if ((changed & bit) != 0) tka_hxr_eval_materialfv(gl, face, name, values);
  };
  update(material_bit::color_indexes, GL_COLOR_INDEXES, material.color_indexes);
  update(material_bit::emission, GL_EMISSION, material.emission);
  update(material_bit::specular, GL_SPECULAR, material.specular);
  update(material_bit::shininess, GL_SHININESS, &material.shininess);
  update(material_bit::ambient, GL_AMBIENT, material.ambient);
  update(material_bit::diffuse, GL_DIFFUSE, material.diffuse);
}

void update_materials(gl_context* gl, u32 changed) {
  const ctx_info& ci = context_of(gl);
  update_material(gl, GL_FRONT, gl->host_material[0], changed);
  update_material(gl, GL_BACK, gl->host_material[1], changed >> material_bit::back_shift);
  // Tested after both faces have passed on their values, so several changes to one face lead to at
  // most one evaluation of it here.
  if (ci.validate_mask.has(validate::front_material)) tka_hxr_eval_front_material_params(gl);
  if (ci.validate_mask.has(validate::back_material)) tka_hxr_eval_back_material_params(gl);
}

}  // namespace

void load_view_class(gl_context* gl, u8 view_class) {
  f32& loaded = context_of(gl).view_info.viewport_class;
  // The class is kept as a float among the viewport values, hence the cast. Returning early spares
  // a new viewport at each change between modes of the same class.
  if (loaded == static_cast<f32>(view_class)) return;
  loaded = view_class;
  tka_hxr_eval_cc_to_dc(gl);
}

void tka_hxr_handle_prim_changed(gl_context* gl, u32 mode) {
  ctx_info& ci = context_of(gl);
  const prim_mode_info& info = ci.modes[mode];
  const prim_class_info& prim_class = *info.class_ptr;

  // The reservation covers exactly the three stores below. The viewport may need room of its own,
  // so it is loaded after they are done.
  reservation out = fifo_of(gl).reserve(3);
  out.store(reg::shade_mode, info.shade_bits);
  out.store(reg::PPC, *prim_class.ppc_cur);
  out.store(reg::prim_attr, prim_class.attr_word | info.attr_or);
  load_view_class(gl, prim_class.view_class);

  // A parser that writes headers serves one mode only.
  if (info.mode_reload || ci.force_prim_reload || ci.last_prim == static_cast<s32>(GL_LINES)) ci.forget_parsers();
  set_current_primitive(ci, mode);
  // Overwritten after the test above, which needs the mode that was loaded before this one.
  ci.last_prim = ci.cur_prim;
  ci.cur_prim_seq = info.prim_seq;
}

void tka_hxr_handle_prim_changed_dc(gl_context* gl, u32 mode) {
  // Leaves last_prim, cur_prim_seq and the chosen parsers as they are, unlike the geometry path.
  ctx_info& ci = context_of(gl);
  set_current_primitive(ci, mode);
  fifo_of(gl).write(reg::PPC, ci.cur_class->ppc_dc);
}

void tka_hxr_update_prim_state(gl_context* gl, const u32* attr_mask, const u32* material_mask) {
  const auto changed = [mask = *attr_mask](u32 bit) { return (mask & bit) != 0; };
  if (is_rgba(gl)) {
    if (changed(attr_bit::color)) tka_hxr_output_color4fv(gl, gl->current_color);
  } else if (changed(attr_bit::index)) {
    tka_hxr_output_indexf(gl, gl->current_index);
  }
  if (changed(attr_bit::normal)) tka_hxr_output_normal3fv(gl, gl->current_normal);
  if (changed(attr_bit::edge_flag)) tka_hxr_output_edge_flag(gl, gl->current_edge_flag);
  if (changed(attr_bit::material)) update_materials(gl, *material_mask);
}

}  // namespace hxr
