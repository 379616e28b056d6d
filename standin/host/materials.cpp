/*
 * Keeps the front and back materials of a context and passes changes on to the pipeline. Changes
 * go through set_material, which skips parameters that follow the current colour. glMaterialfv
 * calls it at once or stores the call in the display list being compiled, while glColorMaterial
 * and stop_following_color use it to fix the last colour in the material.
 */
#include "standin/host/materials.h"

#include <algorithm>
#include <span>

#include "standin/host/display_list.h"
#include "standin/host/gl.h"
#include "standin/host/immediate.h"

namespace hxr {
namespace standin {
namespace {

constexpr std::array material_names{GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_SHININESS, GL_COLOR_INDEXES};

// The span points into the material itself, and its size tells set_material how many values to
// read. A name that is not listed gets the colour indexes, so pass only names from material_names.
std::span<f32> parameter(host_face_material& material, u32 name) {
  switch (name) {
    case GL_AMBIENT:
      return material.ambient;
    case GL_DIFFUSE:
      return material.diffuse;
    case GL_SPECULAR:
      return material.specular;
    case GL_EMISSION:
      return material.emission;
    case GL_SHININESS:
      return {&material.shininess, 1};
    default:
      return material.color_indexes;
  }
}

bool covers_face(u32 faces, u32 face) { return faces == face || faces == GL_FRONT_AND_BACK; }

bool covers_name(u32 names, u32 name) {
  return names == name || (names == GL_AMBIENT_AND_DIFFUSE && (name == GL_AMBIENT || name == GL_DIFFUSE));
}

}  // namespace

bool follows_color(const host_context& gl, u32 face, u32 name) {
  return gl.color_material_enabled != 0 && covers_face(gl.color_material_face, face) &&
         covers_name(gl.color_material_mode, name);
}

void set_material(host_context& gl, u32 faces, u32 names, const f32* values) {
  // Runs before the loop overwrites the kept values, so that it still finds the old material.
  if (gl.vertices.collecting) before_material_change(gl);
  for (const u32 face : {GL_FRONT, GL_BACK})
    for (const u32 name : material_names) {
      if (!covers_face(faces, face) || !covers_name(names, name) || follows_color(gl, face, name)) continue;
      const std::span<f32> kept = parameter(gl.host_material[face - GL_FRONT], name);
      std::copy_n(values, kept.size(), kept.begin());
      // The pipeline gets one face and one parameter per call: GL_FRONT_AND_BACK with
      // GL_AMBIENT_AND_DIFFUSE makes up to four calls.
      if (gl.draw_drawable->not_window == 0) gl.dp_procs.cur_ptab->materialfv(&gl, face, name, values);
    }
}

void send_materials(host_context& gl) {
  using namespace material_bit;
  constexpr u32 one_face = color_indexes | emission | specular | shininess | ambient | diffuse;
  constexpr u32 both_faces = one_face | one_face << back_shift;
  constexpr u32 attributes = attr_bit::material;
  gl.dp_procs.update_prim_state(&gl, &attributes, &both_faces);
  // In place of a parameter that follows the colour, the pipeline has sent the colour, without its alpha.
  if (gl.color_material_enabled != 0) gl.vertices.stale |= attr_bit::color;
}

void stop_following_color(host_context& gl) {
  if (gl.color_material_enabled == 0) return;
  // Cleared first, because follows_color would otherwise make set_material skip the very
  // parameters that are to take the colour.
  gl.color_material_enabled = 0;
  set_material(gl, gl.color_material_face, gl.color_material_mode, gl.current_color);
}

}  // namespace standin

using namespace standin;

void glMaterialfv(u32 face, u32 name, const f32* values) {
  host_context* gl = needed_context();
  if (gl == nullptr) return;
  if (!gl->vertices.compiling) return set_material(*gl, face, name, values);
  // The caller's array may be gone when the list runs, so the values are copied, and no more are
  // read than the name has.
  const gl_vector kept = first_of(values, name == GL_SHININESS ? 1 : name == GL_COLOR_INDEXES ? 3 : 4);
  gl->vertices.compiling->add([=](host_context& caller) { set_material(caller, face, name, kept.data()); });
}

void glMaterialf(u32 face, u32 name, f32 value) { glMaterialfv(face, name, gl_vector{value}.data()); }

void glColorMaterial(u32 face, u32 mode) {
  command([=](host_context& gl) {
    const u8 enabled = gl.color_material_enabled;
    // The parameters of the old face and mode must settle on the last colour before the new pair
    // replaces them. The flag is then put back, since only the pair changes.
    stop_following_color(gl);
    gl.color_material_enabled = enabled;
    gl.color_material_face = face;
    gl.color_material_mode = mode;
    gl.dp_procs.color_material(&gl);
  });
}

}  // namespace hxr
