// Lights, the light model, shading and fog.
#include <algorithm>

#include "device/numbers.h"
#include "hxr/dirty_bits.h"
#include "standin/faults.h"
#include "standin/host/command.h"
#include "standin/host/gl.h"

namespace hxr {

using namespace standin;

namespace {

// Relies on the order of the GL constants: ambient, diffuse, specular and position are the lowest
// light names, and each has four components.
usize light_components(u32 name) { return name <= GL_POSITION ? 4 : name == GL_SPOT_DIRECTION ? 3 : 1; }

// Returns the change's dirty bit.
u16 set_light(host_light& light, u32 name, const gl_vector& value, const gl_matrix& model_view) {
  // Positions and directions are stored in eye coordinates, so a later change of the model-view
  // matrix does not move the light. The other parameters use the value as given.
  const gl_vector in_eye = transformed(model_view, value);
  switch (name) {
    case GL_AMBIENT:
      std::ranges::copy(value, light.ambient);
      return dirty_light::ambient;
    case GL_DIFFUSE:
      std::ranges::copy(value, light.diffuse);
      return dirty_light::diffuse;
    case GL_SPECULAR:
      std::ranges::copy(value, light.specular);
      return dirty_light::specular;
    case GL_POSITION:
      light.w = in_eye[3] != 0 ? 1 : 0;
      // With an identity matrix, the position 2 4 6 2 is stored as 1 2 3 with w 1. If the last
      // component is 0 the light is directional, and the vector is kept undivided.
      for (usize i = 0; i < 3; ++i) light.position[i] = in_eye[3] != 0 ? in_eye[i] / in_eye[3] : in_eye[i];
      return dirty_light::position;
    case GL_SPOT_DIRECTION:
      std::copy_n(in_eye.begin(), 3, light.spot_direction);
      return dirty_light::spot_direction;
    case GL_SPOT_EXPONENT:
      light.spot_exponent = value[0];
      return dirty_light::spot_exponent;
    case GL_SPOT_CUTOFF:
      light.spot_cutoff = value[0];
      return dirty_light::spot_cutoff;
    case GL_CONSTANT_ATTENUATION:
      light.constant_attenuation = value[0];
      return dirty_light::constant_attenuation;
    case GL_LINEAR_ATTENUATION:
      light.linear_attenuation = value[0];
      return dirty_light::linear_attenuation;
    case GL_QUADRATIC_ATTENUATION:
      light.quadratic_attenuation = value[0];
      return dirty_light::quadratic_attenuation;
    default:
      fault("a light parameter that the host stand-in does not know");
      return 0;
  }
}

// Stores the value and returns its bit for dirty_state2. An unknown name changes nothing and
// returns 0, so no bit is added.
u32 set_light_model(host_context& gl, u32 name, const gl_vector& value) {
  switch (name) {
    case GL_LIGHT_MODEL_AMBIENT:
      std::copy_n(value.begin(), 3, gl.model_ambient);
      return dirty_state2::model_ambient;
    case GL_LIGHT_MODEL_LOCAL_VIEWER:
      gl.local_viewer = value[0] != 0 ? 1 : 0;
      return dirty_state2::local_viewer;
    case GL_LIGHT_MODEL_TWO_SIDE:
      gl.two_side = value[0] != 0 ? 1 : 0;
      return dirty_state2::two_side;
    case GL_LIGHT_MODEL_COLOR_CONTROL:
      gl.color_control = to_u32(value[0]);
      return dirty_state2::color_control;
    default:
      fault("a light-model parameter that the host stand-in does not know");
      return 0;
  }
}

u32 set_fog(host_context& gl, u32 name, const gl_vector& value) {
  switch (name) {
    case GL_FOG_MODE:
      // The mode arrives as a float even from glFogi. GL's enum values are small enough for a
      // float to hold exactly, so nothing is lost on the way.
      gl.fog_mode = to_u32(value[0]);
      return dirty_state2::fog_mode;
    case GL_FOG_DENSITY:
      gl.fog_density = value[0];
      return dirty_state2::fog_density;
    case GL_FOG_START:
      gl.fog_start = value[0];
      return dirty_state2::fog_start;
    case GL_FOG_END:
      gl.fog_end = value[0];
      return dirty_state2::fog_end;
    case GL_FOG_INDEX:
      gl.fog_index = value[0];
      return dirty_state2::fog_index;
    case GL_FOG_COLOR:
      // Fog colours are held between 0 and 1, so 1.5 is stored as 1. Light colours above are
      // stored without a limit.
      for (usize i = 0; i < 3; ++i) gl.fog_color[i] = std::clamp(value[i], 0.0F, 1.0F);
      return dirty_state2::fog_color;
    default:
      fault("a fog parameter that the host stand-in does not know");
      return 0;
  }
}

}  // namespace

void glLightfv(u32 light, u32 name, const f32* values) {
  // The values are copied out of the caller's array at once, since GL lets the caller reuse it
  // after the call. The number read depends on the name, so a single float is enough for a scalar
  // parameter.
  command([i = light - GL_LIGHT0, name, value = first_of(values, light_components(name))](host_context& gl) {
    // The subtraction is unsigned, so a name below GL_LIGHT0 wraps round to a huge number and
    // fails the same test.
    if (i >= max_lights) return gl.set_error(GL_INVALID_ENUM);
    // Bits are added to those already set, so several changes to one light pile up. The next line
    // marks which light they belong to.
    gl.dirty_light_params[i] |= set_light(gl.lights[i], name, value, gl.model_view());
    gl.changed(&gl_context::dirty_lights, 1U << i);
  });
}

// The temporary vector lives until the call has returned, which is long enough because glLightfv
// copies from it.
void glLightf(u32 light, u32 name, f32 value) { glLightfv(light, name, gl_vector{value}.data()); }

void glLightModelfv(u32 name, const f32* values) {
  // Only the ambient colour is read as three floats. The other names read one, which is all that
  // glLightModeli puts in.
  command([name, value = first_of(values, name == GL_LIGHT_MODEL_AMBIENT ? 3 : 1)](host_context& gl) {
    gl.changed(&gl_context::dirty_state2, set_light_model(gl, name, value));
  });
}

void glLightModeli(u32 name, s32 value) { glLightModelfv(name, gl_vector{static_cast<f32>(value)}.data()); }

void glFogfv(u32 name, const f32* values) {
  command([name, value = first_of(values, name == GL_FOG_COLOR ? 3 : 1)](host_context& gl) {
    gl.changed(&gl_context::dirty_state2, set_fog(gl, name, value));
  });
}

void glFogf(u32 name, f32 value) { glFogfv(name, gl_vector{value}.data()); }
void glFogi(u32 name, s32 value) { glFogf(name, static_cast<f32>(value)); }

void glShadeModel(u32 model) {
  command([=](host_context& gl) {
    gl.shade_model = model;
    gl.changed(&gl_context::dirty_state2, dirty_state2::shade_model);
  });
}

// Marks the current colour as stale as well, so that it is sent again before the next primitive
// that the device takes, even if the program sets no new colour.
void glGlobalAlphaFactorfZEQ(f32 factor) {
  command([=](host_context& gl) {
    gl.global_alpha_factor = factor;
    gl.vertices.stale |= attr_bit::color;
    gl.changed(&gl_context::dirty_xform, dirty_xform::global_alpha);
  });
}

}  // namespace hxr
