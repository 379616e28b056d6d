// Materials and colour material.
#include <concepts>

#include "device/bytes.h"
#include "eval/common.h"
#include "eval/exponents.h"
#include "eval/lighting.h"
#include "vertex/immediate.h"

namespace hxr {
namespace {

// Keeps each face's material in the device's formats and sends it to the engine. A material call
// first drops the faces whose parameter follows the current colour, then changes the stored
// records of the rest. Inside a primitive a changed face is sent at once; elsewhere its validate
// step is marked, and the function for that step sends it later. Colour material has its own word,
// and color_overwritten records that the colour was sent again meanwhile, so that switching it off
// can restore the whole colour.
constexpr u32 index_term_shift = 22;

// Where one face's material is kept, and how it is sent.
struct material_face {
  validate step;
  usize host_index;
  // Pointers to members rather than to data, so that one constant table per face serves every
  // context.
  material_record material_info_rec::*material;
  material_term material_info_rec::*term;
  u32 material_info_rec::*alpha_word;
  index_terms index_material_record::*indexes;
  geparam_id material_id, term_id, exponents_id;
};

constexpr material_face front_face{
    .step = validate::front_material,
    .host_index = 0,
    .material = &material_info_rec::front_material,
    .term = &material_info_rec::front_term,
    .alpha_word = &material_info_rec::front_alpha_word,
    .indexes = &index_material_record::front,
    .material_id = geparam_id::front_material,
    .term_id = geparam_id::front_term,
    .exponents_id = geparam_id::front_exponents,
};

constexpr material_face back_face{
    .step = validate::back_material,
    .host_index = 1,
    .material = &material_info_rec::back_material,
    .term = &material_info_rec::back_term,
    .alpha_word = &material_info_rec::back_alpha_word,
    .indexes = &index_material_record::back,
    .material_id = geparam_id::back_material,
    .term_id = geparam_id::back_term,
    .exponents_id = geparam_id::back_exponents,
};

// A set of faces, as the deferred steps that send them.
using face_set = flags<validate>;

// An unknown face gives an empty set, and change_faces then does nothing.
face_set faces_of(u32 face) {
  face_set faces;
  faces.set(front_face.step, face == GL_FRONT || face == GL_FRONT_AND_BACK);
  faces.set(back_face.step, face == GL_BACK || face == GL_FRONT_AND_BACK);
  return faces;
}

void load_material_alpha(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  fifo_of(gl).write(reg::fg_color, material_fg_color(ci));
  // The register holds the material's alpha again, so whatever borrowed it has lost it.
  ci.fg_color_borrowed = false;
}

void send_material(gl_context* gl, const material_face& face) {
  ctx_info& ci = context_of(gl);
  const material_info_rec& info = ci.material_info;
  send_param(gl, face.material_id, info.*face.material);
  send_param(gl, face.term_id, info.*face.term);
  // The index terms of both faces lie in one record, so it goes out with either face.
  if (!is_rgba(gl)) send_param(gl, geparam_id::index_material, info.index_material);

  // One register gives both faces their alpha, and it is the front's. A blend with a constant alpha keeps it.
  if (!(ci.fg_color_borrowed && ci.blend_flags.has(blend_flag::constant_alpha))) load_material_alpha(gl);

  if (device_of(gl).fp_lighting) {
    // Takes the shininess from the host's material, because the search for a row needs the plain
    // number and not the device's format.
    tka_hxr_output_exp_tab(gl, face.exponents_id, gl->host_material[face.host_index].shininess);
  }
  ci.validate_mask.clear(face.step);
}

// Applies `change` to each face. Inside a primitive the next vertex must find the result in the engine.
template <class Change>
void change_faces(gl_context* gl, face_set faces, Change change) {
  ctx_info& ci = context_of(gl);
  const auto change_face = [&](const material_face& face) {
    if (!faces.has(face.step)) return;
    change(ci.material_info, face);
    // The two dispatch tables are the same inside a primitive. Outside one, several changes to a
    // face end in a single send.
    if (gl->aux_dispatch == gl->begin_aux_dispatch) {
      send_material(gl, face);
    } else {
      ci.validate_mask |= face.step;
    }
  };
  change_face(front_face);
  change_face(back_face);
}

// The arguments of a material call, which may have any alignment. Only those that the name calls for exist.
template <class T>
class material_values {
 public:
  explicit material_values(const T* values) : bytes_(reinterpret_cast<const u8*>(values)) {}

  device_color rgb() const {
    return {color_format(component(0)), color_format(component(1)), color_format(component(2))};
  }
  u32 alpha_word() const { return color_byte(component(3)) << alpha_shift; }
  // An integer shininess counts at its face value, 64 as 64.0; it is not mapped to a fraction as a
  // colour is.
  u32 shininess() const { return spec_power_format(static_cast<f32>(at(0))); }

  // The engine adds the diffuse and specular terms to the ambient index.
  index_terms indexes() const {
    const u32 ambient = index(0);
    // Indexes of 1, 5 and 10 become 1, 4 and 9, so the full diffuse term brings the ambient 1 back
    // to 5. A diffuse index below the ambient wraps round, and the engine's sum can still come out
    // right. The shift keeps the low 10 bits.
    return {ambient << index_term_shift, (index(1) - ambient) << index_term_shift,
            (index(2) - ambient) << index_term_shift};
  }

 private:
  T at(usize i) const { return load_native<T>(bytes_ + i * sizeof(T)); }

  f32 component(usize i) const {
    if constexpr (std::integral<T>) {
      // OpenGL's mapping of integers to colours: the largest gives 1.0 and the smallest -1.0. The
      // 2.0 makes the sum a double, so that doubling the largest integer cannot overflow.
      return static_cast<f32>((2.0 * at(i) + 1.0) / 4294967295.0);
    } else {
      return at(i);
    }
  }

  u32 index(usize i) const {
    if constexpr (std::integral<T>) {
      return static_cast<u32>(at(i));
    } else {
      return static_cast<u32>(to_s32(at(i)));
    }
  }

  const u8* bytes_;
};

bool follows_current_color(const gl_context* gl, u32 name) {
  const u32 mode = gl->color_material_mode;
  // A combined mode also covers a call that names only the ambient or only the diffuse colour.
  return gl->color_material_enabled != 0 &&
         (name == mode || (mode == GL_AMBIENT_AND_DIFFUSE && (name == GL_AMBIENT || name == GL_DIFFUSE)));
}

// The faces that a call is left to change. Where colour material has the parameter, the current colour wins.
face_set faces_not_overridden(gl_context* gl, u32 face, u32 name) {
  face_set faces = faces_of(face);
  // Cast to a single value that can hold the steps of both faces, so that they are tested and
  // cleared together.
  const auto following = static_cast<validate>(faces_of(gl->color_material_face).bits());
  if (follows_current_color(gl, name) && faces.has(following)) {
    // Sends red, green and blue only. The flag set next makes tka_hxr_eval_color_material send all
    // four components when colour material is switched off.
    tka_hxr_output_color3f(gl, gl->current_color[0], gl->current_color[1], gl->current_color[2]);
    context_of(gl).color_overwritten = true;
    faces.clear(following);
  }
  return faces;
}

template <class T>
void eval_material(gl_context* gl, u32 face_name, u32 name, material_values<T> values) {
  const bool rgba = is_rgba(gl);
  // A colour index context has no use for the material's colours.
  if (!rgba && name != GL_SHININESS && name != GL_COLOR_INDEXES) return;

  change_faces(gl, faces_not_overridden(gl, face_name, name), [&](material_info_rec& info, const material_face& face) {
    material_record& material = info.*face.material;
    switch (name) {
      case GL_EMISSION:
        material.emission = values.rgb();
        break;
      case GL_AMBIENT:
        material.ambient = values.rgb();
        break;
      case GL_AMBIENT_AND_DIFFUSE:
        material.ambient = values.rgb();
        [[fallthrough]];
      case GL_DIFFUSE:
        material.diffuse = values.rgb();
        // OpenGL takes the alpha of a lit vertex from the diffuse colour, so the combined name
        // must reach this line too.
        info.*face.alpha_word = values.alpha_word();
        break;
      case GL_SPECULAR:
        material.specular = values.rgb();
        break;
      case GL_SHININESS:
        (info.*face.term).shininess = values.shininess();
        break;
      case GL_COLOR_INDEXES:
        if (!rgba) info.index_material.*face.indexes = values.indexes();
        break;
      default:
        break;
    }
  });
}

const color_material::faces* color_material_codes(u32 mode) {
  switch (mode) {
    case GL_AMBIENT_AND_DIFFUSE:
      return &color_material::ambient_and_diffuse;
    case GL_EMISSION:
      return &color_material::emission;
    case GL_AMBIENT:
      return &color_material::ambient;
    case GL_DIFFUSE:
      return &color_material::diffuse;
    case GL_SPECULAR:
      return &color_material::specular;
    default:
      return nullptr;
  }
}

// For an unknown mode or face the caller's fallback comes back unchanged.
u32 color_material_word(u32 mode, u32 face, u32 otherwise) {
  const color_material::faces* codes = color_material_codes(mode);
  if (codes == nullptr) return otherwise;
  switch (face) {
    case GL_FRONT:
      return codes->front;
    case GL_BACK:
      return codes->back;
    case GL_FRONT_AND_BACK:
      return codes->both;
    default:
      return otherwise;
  }
}

// The first row that is at least as shiny; the first of all for not-a-number.
const exponent_row& exponent_row_for(f32 shininess) {
  // Values past the limit skip the search and take the last row. Not-a-number fails this test and
  // each comparison in the search, which is how it ends at the first row.
  if (shininess > 127.0F) return hxr_exp_tab.back();
  const auto* row = std::lower_bound(hxr_exp_list.begin(), hxr_exp_list.end(), shininess);
  return hxr_exp_tab[static_cast<usize>(row - hxr_exp_list.begin())];
}

index_terms initial_index_terms(const host_face_material& material) {
  // The division by 255 brings an index of 255 to 1.0, the full level of a colour.
  const device_color terms = to_device_color(scaled(copy_of<3>(material.color_indexes), 1.0F / 255.0F).data());
  return {terms[0], terms[1], terms[2]};
}

}  // namespace

void tka_hxr_init_material_info(gl_context* gl) {
  constexpr auto grey = [](f32 level) {
    return device_color{color_format(level), color_format(level), color_format(level)};
  };
  // The ambient 0.2 and diffuse 0.8 that OpenGL starts with; emission and specular start black.
  constexpr material_record rgba_material{{}, grey(0.2F), grey(0.8F), {}};
  // With the lights' weights, this leaves the diffuse term in the red channel and the specular in the green.
  constexpr material_record index_material{{}, {}, {color_one, 0, 0}, {0, color_one, 0}};

  material_info_rec& info = context_of(gl).material_info;
  for (const material_face& face : {front_face, back_face}) {
    info.*face.material = is_rgba(gl) ? rgba_material : index_material;
    info.*face.term = {{1, 1, 1}, 0};
    if (!is_rgba(gl)) info.index_material.*face.indexes = initial_index_terms(gl->host_material[face.host_index]);
  }
  info.cull_code = cull::back;
  // This is OpenGL's starting mode, and color_material_word falls back on the stored word when it
  // does not know a mode.
  info.color_material_word = color_material::ambient_and_diffuse.both;
}

void tka_hxr_eval_materialfv(gl_context* gl, u32 face, u32 name, const f32* values) {
  eval_material(gl, face, name, material_values(values));
}

void tka_hxr_eval_materialiv(gl_context* gl, u32 face, u32 name, const s32* values) {
  eval_material(gl, face, name, material_values(values));
}

// The shininess is the only parameter with a single value.
void tka_hxr_eval_materialf(gl_context* gl, u32 face, u32, f32 shininess) {
  tka_hxr_eval_materialfv(gl, face, GL_SHININESS, &shininess);
}

void tka_hxr_eval_materiali(gl_context* gl, u32 face, u32, s32 shininess) {
  tka_hxr_eval_materialiv(gl, face, GL_SHININESS, &shininess);
}

void tka_hxr_eval_front_material_params(gl_context* gl) { send_material(gl, front_face); }

void tka_hxr_eval_back_material_params(gl_context* gl) { send_material(gl, back_face); }

void tka_hxr_restore_material_alpha(gl_context* gl) {
  const ctx_info& ci = context_of(gl);
  // The material's alpha goes back only where lighting produces the colour and something uses its
  // alpha. A blend with a constant alpha still needs the register.
  if (ci.light_info.lighting_on && alpha_matters(gl) && !ci.blend_flags.has(blend_flag::constant_alpha)) {
    load_material_alpha(gl);
  }
}

void tka_hxr_output_exp_tab(gl_context* gl, geparam_id id, f32 shininess) {
  // Each packet starts with the position of its first entry.
  struct first_entries {
    u32 position;
    exponent_row entries;
  };
  struct last_entry {
    u32 position;
    f32 entry;
  };
  send_param(gl, id, first_entries{0, exponent_row_for(shininess)});
  // The last entry follows directly after the row and is the same for every shininess, as 1 to any
  // power is 1.
  send_param(gl, id, last_entry{exponent_entries, 1.0F});
}

void tka_hxr_eval_color_material(gl_context* gl) {
  if (!is_rgba(gl)) return;
  ctx_info& ci = context_of(gl);
  material_info_rec& info = ci.material_info;
  const bool on = gl->color_material_enabled != 0;
  const u32 mode = gl->color_material_mode;

  // Only the modes that include the diffuse colour make the alpha follow the current colour.
  info.color_material_alpha = on && (mode == GL_DIFFUSE || mode == GL_AMBIENT_AND_DIFFUSE);
  info.color_material_word =
      on ? color_material_word(mode, gl->color_material_face, info.color_material_word) : color_material::off;
  // While colour material stays on, the flag is kept, so that the full colour, alpha included, is
  // sent once at the switch to off.
  if (!on && ci.color_overwritten) {
    tka_hxr_output_color4fv(gl, gl->current_color);
    ci.color_overwritten = false;
  }
  send_param(gl, geparam_id::color_material, info.color_material_word);
  ci.validate_mask |= validate::x_source;
}

}  // namespace hxr
