// glEnable and glDisable.
#include <algorithm>

#include "standin/faults.h"
#include "standin/host/command.h"
#include "standin/host/gl.h"
#include "standin/host/materials.h"

namespace hxr {

using namespace standin;

namespace {

// One row of the table below: a GL name, the context's flag for it, and the dirty word and bits
// that announce a change. The references bind to one context's fields, so a row must not outlive
// that context or serve another.
struct capability {
  u32 name;
  u8& enabled;
  u32& dirty_word;
  u32 dirty_bits;
};

// Those that the pipeline hears of through the dirty words.
bool set_deferred(host_context& gl, u32 name, u8 on) {
  u32& texture = gl.dirty_texture_params[0];
  // Built anew on each call, because the rows refer to fields of `gl`. Rows may share bits: the
  // three polygon offsets raise the same one, and so do lighting and normalize.
  const capability capabilities[] = {
      {GL_CULL_FACE, gl.cull_enabled, gl.dirty_state, dirty_state::cull_face},
      {GL_POLYGON_OFFSET_POINT, gl.poly_offset_enables.point, gl.dirty_state, dirty_state::polygon_offset_enable},
      {GL_POLYGON_OFFSET_LINE, gl.poly_offset_enables.line, gl.dirty_state, dirty_state::polygon_offset_enable},
      {GL_POLYGON_OFFSET_FILL, gl.poly_offset_enables.fill, gl.dirty_state, dirty_state::polygon_offset_enable},
      {GL_ALPHA_TEST, gl.alpha_test_enabled, gl.dirty_state, dirty_state::alpha},
      {GL_BLEND, gl.blend_enabled, gl.dirty_state, dirty_state::blend},
      {GL_INDEX_LOGIC_OP, gl.logic_op_enabled, gl.dirty_state, dirty_state::logic_op},
      {GL_COLOR_LOGIC_OP, gl.color_logic_op_enabled, gl.dirty_state, dirty_state::logic_op},
      {GL_DEPTH_TEST, gl.depth_test_enabled, gl.dirty_state, dirty_state::depth_test},
      {GL_STENCIL_TEST, gl.stencil_test_enabled, gl.dirty_state, dirty_state::stencil_enable},
      {GL_LIGHTING, gl.lighting_enabled, gl.dirty_state2, dirty_state2::lighting_enable},
      {GL_NORMALIZE, gl.normalize_enabled, gl.dirty_state2, dirty_state2::lighting_enable},
      {GL_FOG, gl.fog_enabled, gl.dirty_state2, dirty_state2::fog_enable},
      {GL_POLYGON_SMOOTH, gl.polygon_smooth_enabled, gl.dirty_state2, dirty_state2::polygon_smooth},
      {GL_POLYGON_STIPPLE, gl.polygon_stipple_enabled, gl.dirty_state2, dirty_state2::area_pattern},
      {GL_LINE_SMOOTH, gl.line_smooth_enabled, gl.dirty_state2, dirty_state2::line_smooth},
      {GL_LINE_STIPPLE, gl.line_stipple_enabled, gl.dirty_state2, dirty_state2::line_pattern},
      {GL_POINT_SMOOTH, gl.point_smooth_enabled, gl.dirty_state2, dirty_state2::point_smooth},
      {GL_GLOBAL_ALPHA_ZEQ, gl.global_alpha_enabled, gl.dirty_xform, dirty_xform::global_alpha},
      {GL_TEXTURE_1D, gl.tex_enables.texture_1d, texture, dirty_texture::enable},
      {GL_TEXTURE_2D, gl.tex_enables.texture_2d, texture, dirty_texture::enable},
      {GL_TEXTURE_3D, gl.tex_enables.texture_3d, texture, dirty_texture::enable},
      {GL_TEXTURE_CUBE_MAP, gl.tex_enables.cube_map, texture, dirty_texture::enable},
      {GL_TEXTURE_COLOR_TABLE, gl.tex_clut_enabled, texture, dirty_texture::color_table},
      {GL_TEXTURE_GEN_S, gl.texgen_s_enabled, texture, dirty_texture::gen_enable(0)},
      {GL_TEXTURE_GEN_T, gl.texgen_t_enabled, texture, dirty_texture::gen_enable(1)},
  };
  const auto* const found = std::ranges::find(capabilities, name, &capability::name);
  // Nothing has been touched yet, so the caller can go on to the other kinds of name.
  if (found == std::end(capabilities)) return false;

  found->enabled = on;
  found->dirty_word |= found->dirty_bits;
  // `texture` is a reference, so it shows the bits that the line above has just raised, as well as
  // earlier ones still held back. Bit 0 of `dirty_texture` then leads the pipeline to unit 0's
  // word.
  if (texture != 0) {
    choose_active_texture(gl);
    gl.dirty_texture |= 1;
  }
  if (name == GL_GLOBAL_ALPHA_ZEQ) gl.vertices.stale |= attr_bit::color;
  // Must come last, since it clears the dirty words once the pipeline has read them.
  gl.evaluate();
  return true;
}

// Lights and clip planes, whose names count up from a base. False when the name is in neither
// range.
bool set_numbered(host_context& gl, u32 name, u8 on) {
  // The subtraction is unsigned, so one comparison checks both ends: a name below GL_LIGHT0 wraps
  // to a huge number and fails. GL_LIGHT0 + 2 gives light 2, and bit 4 in `dirty_lights`.
  if (const u32 light = name - GL_LIGHT0; light < max_lights) {
    gl.lights_enabled[light] = on;
    // Raised before `changed`, which evaluates at once and needs to find the light's own word
    // filled in.
    gl.dirty_light_params[light] |= dirty_light::enable;
    gl.changed(&gl_context::dirty_lights, 1U << light);
    return true;
  }
  if (const u32 plane = name - GL_CLIP_PLANE0; plane < max_user_clip_planes) {
    // Clears the plane's bit, then puts `on` in its place, so `on` has to be 0 or 1. With enables
    // 0b101, turning plane 2 off leaves 0b001.
    gl.clip_plane_enables = (gl.clip_plane_enables & ~(1U << plane)) | u32{on} << plane;
    gl.changed(&gl_context::dirty_clip, dirty_clip::enable(plane));
    return true;
  }
  return false;
}

// Those that have a slot of their own.
void set_at_once(host_context& gl, u32 name, u8 on) {
  switch (name) {
    case GL_COLOR_MATERIAL:
      // Done while the flag still has its old value, and only when the capability is turned off.
      if (on == 0) stop_following_color(gl);
      gl.color_material_enabled = on;
      return gl.dp_procs.color_material_enable(&gl);
    case GL_SCISSOR_TEST:
      gl.scissor_enabled = on;
      // The clip list depends on the scissor flag, so it is rebuilt after the flag changes and
      // before the pipeline is told.
      gl.update_clip_list();
      return gl.dp_procs.scissor_enable(&gl);
    case GL_OCCLUSION_TEST:
      gl.occlusion_test_enabled = on;
      return gl.dp_procs.occlusion_test_enable(&gl);
    case GL_DITHER:
      gl.dither_enabled = on;
      return gl.dp_procs.dither_enable(&gl);
    case GL_MAP1_VERTEX_4:
      gl.map1_vertex4_enabled = on;
      return gl.dp_procs.map1_vertex4_enable(&gl);
    case GL_MAP2_VERTEX_4:
      gl.map2_vertex4_enabled = on;
      return gl.dp_procs.map2_vertex4_enable(&gl);
    default:
      fault("a capability that the host stand-in does not know");
  }
}

// Goes through `command`, so while a list is being compiled the change waits until the list runs.
// That is why the name and flag are captured by value.
void set_capability(u32 name, u8 on) {
  command([=](host_context& gl) {
    // The first function that knows the name ends the search, so `set_at_once` gets only what the
    // other two turned down.
    if (!set_deferred(gl, name, on) && !set_numbered(gl, name, on)) set_at_once(gl, name, on);
  });
}

}  // namespace

void glEnable(u32 capability) { set_capability(capability, 1); }
void glDisable(u32 capability) { set_capability(capability, 0); }

}  // namespace hxr
