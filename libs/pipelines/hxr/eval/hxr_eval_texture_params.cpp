#include "eval/texture_state.h"
#include "state/cbuf.h"
#include "state/threads.h"
#include "texture/records.h"

namespace hxr {
namespace {

// The word is 0 only while one plain filter serves both ways, so that the engine need not tell the two apart. It is
// the context's, not the texture's, and any change of filter that finds it 0 takes it back to 1.
void eval_filter_split(gl_context* gl, const gl_texture& texobj) {
  u32& word = context_of(gl).tex_param_word;
  const bool one_filter = !is_mipmapped(texobj.min_filter) && texobj.min_filter == texobj.mag_filter;
  if (word != 0 && !one_filter) return;
  word = word == 0 ? 1 : 0;
  send_param(gl, geparam_id::filter_split, word);
}

void change_mag_filter(gl_context* gl, tex_private& tex, gl_texture& texobj) {
  const u32 before = std::exchange(tex.mag_filter, texobj.mag_filter);
  const u32 now = texobj.mag_filter;
  if ((before == GL_LINEAR && now == GL_NEAREST) || (before == GL_NEAREST && now == GL_LINEAR)) {
    eval_filter_split(gl, texobj);
  } else {
    tka_hxr_reeval_rej_surf_tmap_sw(gl, &texobj);
  }
}

bool is_lod_parameter(u32 name) {
  return (name >= GL_TEXTURE_MIN_LOD && name <= GL_TEXTURE_MAX_LEVEL) ||
         (name >= GL_TEXTURE_LOD_BIAS_S_SGIX && name <= GL_TEXTURE_LOD_BIAS_R_SGIX);
}

}  // namespace

void tka_hxr_tex_param(gl_context* gl, gl_texture* texobj, u32 name, u32 unit) {
  if (unit != 0 || !is_flat(*texobj)) return;
  const host_lock lock(&texobj->mutex);

  // Without memory the context's own state must still follow; a later record takes its values from the object.
  tex_private unrecorded;
  unrecorded.tex_object = texobj;
  tex_private* recorded = ensure_private(gl, *texobj);
  tex_private& tex = recorded != nullptr ? *recorded : unrecorded;

  switch (name) {
    case GL_TEXTURE_WRAP_S:
      return follow_wrap_s(tex);
    case GL_TEXTURE_WRAP_T:
      return follow_wrap_t(tex);
    case GL_TEXTURE_BORDER_COLOR:
      return follow_border_color(tex);
    case GL_TEXTURE_MIN_FILTER:
      follow_min_filter(tex);
      return eval_filter_split(gl, *texobj);
    case GL_TEXTURE_MAG_FILTER:
      return change_mag_filter(gl, tex, *texobj);
    default:
      if (is_lod_parameter(name)) eval_texture_lod(gl, *texobj);
  }
}

}  // namespace hxr
