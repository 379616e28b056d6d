// Lights and the light model. A change is put into the device's formats at once, and sent at the next begin.
#include "eval/common.h"
#include "eval/lighting.h"

namespace hxr {
namespace {

// The engine keeps a record without its offset word.
template <class Record>
constexpr u32 stored_words = sizeof(Record) / sizeof(u32) - 1;

// send_lights counts places in these words: the third light starts at word 24, and the third local
// record at word 30.
static_assert(stored_words<light_record> == 12 && stored_words<local_light_record> == 15);

constexpr u32 fp_light_mask = 0xff;  // the lights that the floating-point path can hold

vector3 negated(const f32* v) { return {-v[0], -v[1], -v[2]}; }

// The zero vector for one that has no direction.
vector3 normalized(const vector3& v) {
  // A square that overflows to infinity, or is not a number, also ends as the zero vector, so no
  // such value reaches the device's formats.
  const f32 square = squared_length(v);
  return square > 0 && std::isfinite(square) ? scaled(v, reciprocal_sqrt(square)) : vector3{};
}

// The sign matters to the callers: a cutoff of 180 degrees gives -1, which marks a light that is
// no spot.
f32 cos_degrees(f32 angle) { return static_cast<f32>(std::cos(static_cast<f64>(angle) * 0.017453292519943295)); }

// What a light adds to a colour index.
u32 index_weight(const f32* rgb) {
  // The weights add up to 1, so white at full strength gives 1.0 and pure green gives 0.59.
  const f64 weight =
      0.30 * static_cast<f64>(rgb[0]) + 0.59 * static_cast<f64>(rgb[1]) + 0.11 * static_cast<f64>(rgb[2]);
  return color_format(static_cast<f32>(weight));
}

// In a colour index context the diffuse weight goes in the first channel and the specular weight
// in the second, so that the two sums stay apart.
device_color diffuse_of(const gl_context* gl, const host_light& light) {
  return is_rgba(gl) ? to_device_color(light.diffuse) : device_color{index_weight(light.diffuse), 0, 0};
}

device_color specular_of(const gl_context* gl, const host_light& light) {
  return is_rgba(gl) ? to_device_color(light.specular) : device_color{0, index_weight(light.specular), 0};
}

void set_direction(light_record& record, const f32* toward_light) {
  const vector3 direction = normalized(copy_of<3>(toward_light));
  // The half vector lies between the light and a viewer along +z: a direction of (1, 0, 0) gives
  // (1, 0, 1), or about (0.707, 0, 0.707) once normalised.
  const vector3 half{direction[0], direction[1], direction[2] + 1.0F};
  // A light from (0, 0, -1) is opposite the viewer and leaves a sum near zero, whose direction
  // would be mere rounding noise. It is kept at its tiny length.
  const bool behind_the_scene = static_cast<f64>(squared_length(half)) < 0.0001;
  record.direction = to_device_direction(direction);
  record.half_vector = to_device_direction(behind_the_scene ? half : normalized(half));
}

u32 infinite_lights(const light_info_rec& info) { return info.light_enabled_mask & ~info.local_light_mask; }

// The ambient light of a source at infinity is the same everywhere, so the engine gets it as part of the scene's.
void eval_scene_ambient(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  light_info_rec& info = ci.light_info;

  vector3 sum = copy_of<3>(gl->model_ambient);
  for_each_bit(info.light_enabled_mask, [&](u32 i) {
    // A local light is left out of the sum. For one at infinity the ambient still comes from its
    // local record, since light_record has no such field. A model ambient of 0.2 and one light of
    // 0.1 give 0.3.
    if (gl->host_lights[i].w != 0) return;
    for (usize c = 0; c < sum.size(); ++c) sum[c] += info.local_light_records[i].ambient[c];
  });
  info.scene_ambient = sum;
  // send_material sends the front term as a whole, so the sum has to be kept there too.
  ci.material_info.front_term.scene_ambient = sum;
  send_param(gl, geparam_id::scene_ambient, sum);
}

// The device adds the specular colour before texturing, not after.
void eval_separate_specular(gl_context* gl) {
  const auto& enables = gl->tex_enables;
  const bool textured = enables.texture_1d != 0 || enables.texture_2d != 0 || enables.texture_3d != 0;
  // Only the three conditions together ask for software, and only for polygons.
  require(context_of(gl), render_level::software, {.polygons = polygon_reason::texture_separate_specular},
          textured && gl->lighting_enabled != 0 && gl->color_control == GL_SEPARATE_SPECULAR_COLOR);
}

void eval_viewer(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  const u32 infinite = gl->local_viewer == 0 ? 1 : 0;
  // The engine must not light for the new kind of viewer with the old one's eye vector.
  if (ci.light_info.infinite_viewer != infinite) ci.validate_mask |= validate::view;
  ci.light_info.infinite_viewer = infinite;
  send_param(gl, geparam_id::infinite_viewer, infinite);
  tka_hxr_eval_lighting_enable(gl);
  ci.view_dirty |= view_part::eye_vector_fit | view_part::eye;
}

// The engine's floating-point path takes lights at infinity only, and at least one. The comparison
// with the mask holds while no light above number 7 is enabled: light 8 alone gives 0x100.
bool on_fp_path(const gl_context* gl) {
  const light_info_rec& info = context_of(gl).light_info;
  return device_of(gl).fp_lighting && info.local_light_mask == 0 && info.light_enabled_mask != 0 &&
         info.light_enabled_mask <= fp_light_mask;
}

bool needs_fcore(const gl_context* gl) {
  return device_of(gl).fcore_lighting || context_of(gl).light_info.inverse_failed;
}

// The order of the tests is the order of preference: the floating-point path comes before fcore,
// and fcore before normalisation. So normalisation is asked for only when lights are enabled and
// neither of the others applies.
u32 lighting_mode_of(const gl_context* gl) {
  const light_info_rec& info = context_of(gl).light_info;
  if (!info.lighting_on) return lighting_mode::off;
  if (on_fp_path(gl)) return lighting_mode::floating_point;

  const u32 mode = info.light_enabled_mask != 0 ? lighting_mode::with_lights : lighting_mode::on;
  if (needs_fcore(gl)) return mode | lighting_mode::fcore;
  return mode == lighting_mode::with_lights && gl->normalize_enabled != 0 ? mode | lighting_mode::normalize : mode;
}

u32 prim_code_bits(u32 mode) {
  using bits = prim_code::lighting;
  // All the bits of with_lights must be set for a lit primitive, not just some of them.
  return ((mode & lighting_mode::with_lights) == lighting_mode::with_lights ? bits::lit : bits::unlit) |
         ((mode & lighting_mode::normalize) != 0 ? bits::normalize : bits::plain_normals);
}

// The kinds of the lights, in the order in which they are sent.
class light_slots {
 public:
  u32 count() const { return count_; }

  // Exclusive-or turns a slot that holds empty into one that holds the kind, as empty ^ empty ^
  // kind is kind. It works once for each slot, so lights can be added but not replaced. The first
  // light takes the lowest bits.
  void add(u32 kind) { code_ ^= u64{light_slot::empty ^ kind} << (light_slot::bits * count_++); }

  void write_to(light_list_record& list) const {
    list.slots_high = static_cast<u32>(code_ >> 32);
    list.slots_low = static_cast<u32>(code_);
  }

 private:
  // All ones, which stands for a list of empty slots; add depends on that.
  u64 code_ = ~u64{0};
  u32 count_ = 0;
};

// What the list shows whenever the engine does not go by it.
light_slots one_infinite_light() {
  light_slots slots;
  slots.add(light_slot::infinite);
  return slots;
}

// Those at infinity go first, and each is numbered by its place.
void send_lights(gl_context* gl) {
  light_info_rec& info = context_of(gl).light_info;
  const bool fp_path = on_fp_path(gl);
  // Sent whether the path is taken or not, so that the engine also hears when it is left.
  if (device_of(gl).fp_lighting) send_param(gl, geparam_id::fp_lighting, fp_path ? 1U : 0U);

  light_slots slots;
  const auto send = [&](u32 i, u32 kind) {
    // The place must be in the record before it is sent, and the slot is added only afterwards,
    // because the count so far is the light's own number.
    info.light_records[i].offset = slots.count() * stored_words<light_record>;
    send_param(gl, fp_path ? geparam_id::fp_light : geparam_id::light, info.light_records[i]);
    slots.add(kind);
  };

  light_list_record& list = info.light_list;
  for_each_bit(infinite_lights(info), [&](u32 i) { send(i, light_slot::infinite); });
  // Must be read between the two loops, while the slots hold only lights at infinity.
  list.infinite_count = slots.count();

  list.local_count = 0;
  // A local light takes two records, with separate numbering. With lights 0 and 3 at infinity and
  // light 5 local, the light records start at words 0, 12 and 24, while light 5's local record
  // starts at 0. The list then has 36 light words.
  for_each_bit(info.light_enabled_mask & info.local_light_mask, [&](u32 i) {
    send(i, light_slot::local);
    local_light_record& local = info.local_light_records[i];
    local.offset = list.local_count++ * stored_words<local_light_record>;
    local.kind = (info.spot_mask >> i & 1) != 0 ? local_light_kind::spot : local_light_kind::point;
    send_param(gl, geparam_id::local_light, local);
  });

  list.light_words = slots.count() * stored_words<light_record>;
  (fp_path ? one_infinite_light() : slots).write_to(list);
}

}  // namespace

void tka_hxr_init_light_info(gl_context* gl, ctx_info* ci) {
  light_info_rec& info = ci->light_info;
  // Clears the masks as well, so no light counts as enabled, local or a spot until an evaluation
  // says so.
  info = {};
  info.lighting_on = gl->lighting_enabled != 0;
  info.lighting_mode = lighting_mode::with_lights;
  info.scene_ambient = {0.2F, 0.2F, 0.2F};

  // Records are filled for disabled lights too, so that enabling one later needs no more than its
  // bit in the mask.
  for (u32 i = 0; i < max_lights; ++i) {
    const host_light& light = gl->host_lights[i];
    const vector3 position = copy_of<3>(light.position);
    // The offsets are only a start: send_lights numbers the lights that it sends anew.
    info.light_records[i] = {
        .offset = i * stored_words<light_record>,
        .direction = light.w == 0 ? to_device_direction(position) : device_direction{},
        .half_vector = to_device_direction({0, 0, 1}),
        .diffuse = diffuse_of(gl, light),
        .specular = specular_of(gl, light),
    };
    info.local_light_records[i] = {
        .offset = i * stored_words<local_light_record>,
        .kind = local_light_kind::point,
        .spot_axis = negated(light.spot_direction),
        .position = light.w != 0 ? position : vector3{},
        .constant_attenuation = light.constant_attenuation,
        .linear_attenuation = light.linear_attenuation,
        .quadratic_attenuation = light.quadratic_attenuation,
        .cos_cutoff = cos_degrees(light.spot_cutoff),
        .spot_exponent = spec_power_format(light.spot_exponent),
        .ambient = copy_of<3>(light.ambient),
    };
  }
}

void tka_hxr_eval_lighting_enable(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  const bool on = gl->lighting_enabled != 0;
  if (is_rgba(gl)) {
    eval_separate_specular(gl);
    ci.validate_mask |= validate::lights | validate::x_source;
  } else {
    // Colour index lighting asks for the rasterizer level in every primitive class, and no lights
    // step is marked for it here.
    require(ci, render_level::rasterizer, in_every_class(reason::index_lighting), on);
  }
  // Compared before the new state is stored in the next line, or the change would never be seen.
  if (ci.light_info.lighting_on != on) ci.dc_dirty |= dc_change::color_source;
  ci.light_info.lighting_on = on;
}

// The light's records need no work here, because tka_hxr_eval_light_params keeps them up to date
// even while the light is off.
void tka_hxr_eval_lights_enable(gl_context* gl, u32 light) {
  ctx_info& ci = context_of(gl);
  set_bits(ci.light_info.light_enabled_mask, 1U << light, gl->light_enables[light] != 0);
  ci.validate_mask |= validate::lights;
}

void tka_hxr_eval_light_params(gl_context* gl, u32 light, u32 name) {
  ctx_info& ci = context_of(gl);
  light_info_rec& info = ci.light_info;
  const host_light& source = gl->host_lights[light];
  light_record& record = info.light_records[light];
  local_light_record& local = info.local_light_records[light];

  switch (name) {
    case GL_AMBIENT:
      // The ambient colour has no use in a colour index context and keeps its old value there.
      if (is_rgba(gl)) local.ambient = copy_of<3>(source.ambient);
      break;
    case GL_DIFFUSE:
      record.diffuse = diffuse_of(gl, source);
      break;
    case GL_SPECULAR:
      record.specular = specular_of(gl, source);
      break;
    case GL_POSITION:
      // The w component decides the kind of light. Only the form that the light now has is
      // renewed: a position for a local one, a direction and half vector for one at infinity.
      set_bits(info.local_light_mask, 1U << light, source.w != 0);
      if (source.w != 0) {
        local.position = copy_of<3>(source.position);
      } else {
        set_direction(record, source.position);
      }
      break;
    case GL_SPOT_DIRECTION:
      // Turned round, so that the axis points against the way the light shines.
      local.spot_axis = normalized(negated(source.spot_direction));
      break;
    case GL_SPOT_EXPONENT:
      local.spot_exponent = spec_power_format(source.spot_exponent);
      break;
    case GL_SPOT_CUTOFF:
      local.cos_cutoff = cos_degrees(source.spot_cutoff);
      // Cutoffs from 0 to 90 degrees have a cosine of at least 0 and make a spot; 180 gives -1 and
      // makes a point light.
      set_bits(info.spot_mask, 1U << light, local.cos_cutoff >= 0);
      break;
    case GL_CONSTANT_ATTENUATION:
      local.constant_attenuation = source.constant_attenuation;
      break;
    case GL_LINEAR_ATTENUATION:
      local.linear_attenuation = source.linear_attenuation;
      break;
    case GL_QUADRATIC_ATTENUATION:
      local.quadratic_attenuation = source.quadratic_attenuation;
      break;
    default:
      break;
  }
  // Also picks up a changed ambient, because tka_hxr_eval_lights adds up the scene's ambient
  // again.
  ci.validate_mask |= validate::lights;
}

// Unlike a light's own parameters, the ones handled here are sent to the engine at once.
void tka_hxr_eval_light_model(gl_context* gl, u32 name) {
  light_info_rec& info = context_of(gl).light_info;
  switch (name) {
    case GL_LIGHT_MODEL_AMBIENT:
      eval_scene_ambient(gl);
      break;
    case GL_LIGHT_MODEL_LOCAL_VIEWER:
      eval_viewer(gl);
      break;
    case GL_LIGHT_MODEL_TWO_SIDE:
      info.two_side_words.fill(gl->two_side != 0 ? 1 : 0);
      send_param(gl, geparam_id::two_side, info.two_side_words[0]);
      send_param(gl, geparam_id::two_side2, info.two_side_words[1]);
      break;
    default:  // the colour control waits for the next evaluation of the lighting enable or of the texture
      break;
  }
}

void tka_hxr_eval_lights(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  light_info_rec& info = ci.light_info;

  // Worked out first, since the primitive codes and the choice between lists below both depend on
  // it.
  info.lighting_mode = lighting_mode_of(gl);
  send_param(gl, geparam_id::lighting_mode, info.lighting_mode);
  const u32 bits = prim_code_bits(info.lighting_mode);
  // Each kind of primitive has its own control word, so the lighting bits go into all of them.
  for (prim_mode_info& mode : ci.modes) set_field<prim_code::lighting>(mode.prim_ctl, bits);

  // Needed even if no colour has changed: enabling a light at infinity, or moving it, changes the
  // sum.
  eval_scene_ambient(gl);
  // The modes that use lights lie above lighting_mode::on. For the others the counts are set to
  // zero, so that no earlier lights stay in the list.
  if (info.lighting_mode > lighting_mode::on) {
    send_lights(gl);
  } else {
    info.light_list.local_count = 0;
    info.light_list.light_words = 0;
    one_infinite_light().write_to(info.light_list);
  }
  send_param(gl, geparam_id::light_list, info.light_list);
  ci.validate_mask.clear(validate::lights);
}

void follow_inverse_failure(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  u32& mode = ci.light_info.lighting_mode;
  // Changes one bit of the stored mode without sending the lights again. Lighting that is off
  // never gets the bit, and a device with fcore_lighting keeps it even when the inverse works
  // again.
  set_bits(mode, lighting_mode::fcore, mode != lighting_mode::off && needs_fcore(gl));
  send_param(gl, geparam_id::lighting_mode, mode);
  // Taking that bit away does not bring normalisation back, and the floating-point path needs it.
  if (!needs_fcore(gl) && mode != lighting_mode_of(gl)) ci.validate_mask |= validate::lights;
}

}  // namespace hxr
