// Changes of state. Where the stand-in has no call for one, its record is written here.
#include "tests/fuzz/hostile_host.h"

namespace hxr::fuzz {
namespace {

using change = void (*)(host_context& gl, input& in);

u32 any_face(input& in) { return in.one_of({GL_FRONT, GL_BACK, GL_FRONT_AND_BACK}); }
// The eight comparisons have consecutive values, so the two ends describe them all. The stencil
// operations do not, and are listed.
u32 any_comparison(input& in) { return in.enumerant(GL_NEVER, GL_ALWAYS); }
u32 any_stencil_op(input& in) { return in.enumerant({GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT}); }
// Half of the draws keep to the first three lights, so that separate changes meet on the same
// light more often.
u32 any_light(input& in) { return GL_LIGHT0 + in.below(in.flag() ? 3 : max_lights); }
u32 any_plane(input& in) { return GL_CLIP_PLANE0 + in.below(max_user_clip_planes); }

u32 any_material_name(input& in) {
  return in.one_of(
      {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_SHININESS, GL_AMBIENT_AND_DIFFUSE, GL_COLOR_INDEXES});
}

// Names that match neither case, wild ones included, count as 4, the longest that a material
// parameter has.
usize values_in_material(u32 name) { return name == GL_SHININESS ? 1 : name == GL_COLOR_INDEXES ? 3 : 4; }

// The pairs that the device has, as often as not.
void any_blend_func(host_context&, input& in) {
  // Drawn freely, the two factors would seldom form one of these pairs, so a coin toss picks a
  // pair whole.
  constexpr std::array<u32, 2> on_device[] = {
      {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {GL_SRC_ALPHA, GL_ONE}, {GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA}};
  const auto factor = [&] {
    return in.enumerant({GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_CONSTANT_ALPHA,
                         GL_ONE_MINUS_CONSTANT_ALPHA});
  };
  // The braces of the array fix the order in which source and destination are drawn. Blending is
  // then enabled, without which the factors would have no effect.
  const auto [source, destination] = in.flag() ? in.one_of(on_device) : std::array{factor(), factor()};
  glBlendFunc(source, destination);
  glEnable(GL_BLEND);
}

// clang-format off
constexpr u32 capabilities[] = {
    GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_LINE_STIPPLE, GL_POLYGON_SMOOTH, GL_POLYGON_STIPPLE, GL_CULL_FACE,
    GL_LIGHTING, GL_COLOR_MATERIAL, GL_FOG, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_NORMALIZE, GL_ALPHA_TEST, GL_DITHER,
    GL_BLEND, GL_INDEX_LOGIC_OP, GL_COLOR_LOGIC_OP, GL_SCISSOR_TEST, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,
    GL_MAP1_VERTEX_4, GL_MAP2_VERTEX_4, GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP,
    GL_TEXTURE_COLOR_TABLE, GL_POLYGON_OFFSET_POINT, GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_FILL,
    GL_OCCLUSION_TEST, GL_GLOBAL_ALPHA_ZEQ};
// clang-format on

constexpr change transform_changes[] = {
    [](host_context&, input&) { glLoadIdentity(); },
    [](host_context&, input& in) { glLoadMatrixf(in.components(16).data()); },
    [](host_context&, input& in) {
      // Starts from the identity, so that this scale stands alone. The translation and rotation
      // below multiply onto whatever matrix is there and let products build up.
      glLoadIdentity();
      in_order{glScalef, in.coordinate(), in.coordinate(), in.coordinate()};
    },
    [](host_context&, input& in) {
      in_order{glTranslatef, in.coordinate(), in.coordinate(), in.coordinate()};
    },
    [](host_context&, input& in) {
      // The fixed z of 1 keeps the axis from being the zero vector.
      in_order{glRotatef, in.parameter(), in.coordinate(), in.coordinate(), 1.0F};
    },
    [](host_context&, input& in) {
      glLoadIdentity();
      // Both functions take the same six doubles, so one argument list serves either. Left, bottom
      // and far are fixed; right, top and near vary, and a right of -1 gives the empty width that
      // OpenGL refuses with an error.
      in_order{in.flag() ? glFrustum : glOrtho, -1.0, in.coordinate(), -1.0, in.coordinate(), in.coordinate(), 4.0};
    },
    [](host_context&, input& in) {
      in_order{glViewport, in.integer(-9, 99), in.integer(-9, 99), in.integer(0, 255), in.integer(0, 255)};
    },
    [](host_context&, input& in) {
      // Near may come out greater than far, which OpenGL allows and which reverses depth.
      in_order{glDepthRange, in.coordinate(), in.coordinate()};
    },
    [](host_context&, input& in) {
      // OpenGL transforms the equation by the inverse of the modelview matrix of that moment, so
      // earlier matrix changes also shape the plane.
      in_order{glClipPlane, any_plane(in), in.components<f64>(4).data()};
    },
    [](host_context&, input& in) {
      in_order{in.one_in(4) ? glDisable : glEnable, any_plane(in)};
    },
    [](host_context&, input& in) {
      // Tests before it counts down, so the unsigned counter ends without entering the body at a
      // wrapped value. A draw of 3 enables planes 2, 1 and 0; a draw of 0 enables none.
      for (u32 plane = in.below(max_user_clip_planes + 1); plane-- > 0;) glEnable(GL_CLIP_PLANE0 + plane);
    },
};

constexpr change lighting_changes[] = {
    [](host_context&, input& in) {
      // Turns on lighting together with a light, since either alone would leave the light without
      // effect.
      glEnable(GL_LIGHTING);
      glEnable(any_light(in));
    },
    [](host_context&, input& in) { glDisable(any_light(in)); },
    [](host_context&, input& in) {
      // Enables a run of lights from the first up to the number drawn, which may be none or all of
      // them.
      for (u32 light = in.below(max_lights + 1); light-- > 0;) glEnable(GL_LIGHT0 + light);
    },
    [](host_context&, input& in) {
      const u32 light = any_light(in);
      // The ten names from GL_AMBIENT to GL_QUADRATIC_ATTENUATION are consecutive, and each takes
      // one bit of the word, lowest first. A word of 5, binary 101, sets GL_AMBIENT and
      // GL_SPECULAR. Four values suffice for the longest parameter; shorter ones read fewer.
      for (u32 name = GL_AMBIENT, chosen = in.word(); name <= GL_QUADRATIC_ATTENUATION; ++name, chosen >>= 1)
        if ((chosen & 1) != 0) glLightfv(light, name, in.parameters(4).data());
    },
    [](host_context&, input& in) { glLightModelfv(GL_LIGHT_MODEL_AMBIENT, in.parameters(4).data()); },
    [](host_context&, input& in) {
      in_order{glLightModeli, in.one_of({GL_LIGHT_MODEL_LOCAL_VIEWER, GL_LIGHT_MODEL_TWO_SIDE}), in.between(0, 1)};
    },
    [](host_context&, input& in) { glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR + in.flag()); },
    [](host_context&, input& in) {
      // Always four values, whatever the name: GL_SHININESS reads the first and GL_COLOR_INDEXES
      // three.
      in_order{glMaterialfv, any_face(in), any_material_name(in), in.parameters(4).data()};
    },
    [](host_context& gl, input& in) {
      // Calls the material entries of the current table directly instead of through glMaterial,
      // and not at all while the drawable is marked as not a window.
      if (gl.draw_drawable->not_window == 0) call_material(gl, *gl.dp_procs.cur_ptab, in);
    },
    [](host_context&, input& in) {
      in_order{glColorMaterial, any_face(in),
               in.one_of({GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_AMBIENT_AND_DIFFUSE})};
    },
    [](host_context&, input& in) { glShadeModel(in.enumerant(GL_FLAT, GL_SMOOTH)); },
    [](host_context&, input& in) {
      // The factor is set before the capability is enabled, so enabling it already finds the new
      // value.
      glGlobalAlphaFactorfZEQ(in.parameter());
      glEnable(GL_GLOBAL_ALPHA_ZEQ);
    },
    [](host_context&, input& in) {
      // All three parameters are set whatever the mode, because GL_LINEAR uses start and end while
      // the exponential modes use density. A later change of mode then finds its own parameters
      // set too.
      glFogi(GL_FOG_MODE, static_cast<s32>(in.enumerant({GL_LINEAR, GL_EXP, GL_EXP2})));
      for (const u32 name : {GL_FOG_DENSITY, GL_FOG_START, GL_FOG_END}) glFogf(name, in.parameter());
      glEnable(GL_FOG);
    },
    [](host_context&, input& in) {
      // Changes a single parameter and leaves fog on or off as it was. GL_FOG_COLOR reads all four
      // values, the others just the first.
      in_order{glFogfv, in.one_of({GL_FOG_INDEX, GL_FOG_DENSITY, GL_FOG_START, GL_FOG_END, GL_FOG_COLOR}),
               in.parameters(4).data()};
    },
    [](host_context& gl, input& in) {
      // Written straight into the context, with no gl call to record the change. Colors come from
      // parameters, while normals and texture coordinates come from components.
      std::ranges::copy(in.parameters(4), gl.current_color);
      std::ranges::copy(in.components(3), gl.current_normal);
      std::ranges::copy(in.components(4), gl.current_texcoord);
      gl.current_index = in.parameter();
      gl.current_edge_flag = in.flag();
      gl.current_replacement_code = in.enumerant(RC_RESTART, RC_REPLACE_OLDEST);
    },
};

constexpr change rasterization_changes[] = {
    [](host_context&, input& in) { glPointSize(in.parameter()); },
    [](host_context&, input& in) { glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, in.parameters(3).data()); },
    [](host_context&, input& in) { glLineWidth(in.parameter()); },
    [](host_context&, input& in) {
      // The pattern is the low 16 bits of a word. Stippling is enabled along with it, so the
      // pattern takes part in later lines.
      in_order{glLineStipple, in.integer(1, 20), static_cast<u16>(in.word())};
      glEnable(GL_LINE_STIPPLE);
    },
    [](host_context&, input& in) {
      glCullFace(in.enumerant({GL_FRONT, GL_BACK, GL_FRONT_AND_BACK}));
    },
    [](host_context&, input& in) { glFrontFace(in.enumerant(GL_CW, GL_CCW)); },
    [](host_context&, input& in) {
      // GL_POINT, GL_LINE and GL_FILL are consecutive. Front and back can get different modes, as
      // the face is drawn separately.
      in_order{glPolygonMode, any_face(in), in.enumerant(GL_POINT, GL_FILL)};
    },
    [](host_context&, input& in) {
      in_order{glPolygonOffset, in.parameter(), in.parameter()};
    },
    [](host_context&, input& in) { glPolygonStipple(in.several(128, [&] { return in.byte(); }).data()); },
    [](host_context& gl, input& in) {
      // GL_RENDER is listed twice, so half of the draws return to ordinary drawing. The field is
      // written before the slot is called, as the slot is given nothing but the context.
      gl.render_mode = in.one_of({GL_RENDER, GL_RENDER, GL_FEEDBACK, GL_SELECT});
      gl.dp_procs.render_mode(&gl);
    },
    [](host_context& gl, input& in) {
      // The grids are written into the context for the mesh calls to find. The braces keep the
      // draws in order, and the integers start at zero.
      gl.map_grid1 = {in.coordinate(), in.coordinate(), in.integer(0, 3)};
      gl.map_grid2 = {in.coordinate(), in.coordinate(), in.integer(0, 3),
                      in.coordinate(), in.coordinate(), in.integer(0, 3)};
      gl.map_color_enables[0] = in.flag();
    },
};

constexpr change fragment_changes[] = {
    [](host_context&, input& in) {
      in_order{glScissor, in.integer(-9, 99), in.integer(-9, 99), in.integer(0, 255), in.integer(0, 255)};
    },
    [](host_context&, input& in) {
      in_order{glAlphaFunc, any_comparison(in), in.coordinate()};
    },
    [](host_context&, input& in) {
      // The mask is a whole word, so it may have bits beyond those a stencil buffer holds.
      in_order{glStencilFunc, any_comparison(in), in.integer(0, 20), in.word()};
    },
    [](host_context&, input& in) {
      // The three operations are drawn independently, so they may differ or coincide.
      in_order{glStencilOp, any_stencil_op(in), any_stencil_op(in), any_stencil_op(in)};
    },
    [](host_context&, input& in) { glDepthFunc(any_comparison(in)); },
    any_blend_func,
    [](host_context&, input& in) {
      glBlendEquation(
          in.enumerant({GL_FUNC_ADD, GL_MIN, GL_MAX, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_LOGIC_OP}));
    },
    [](host_context&, input& in) { glBlendColor(0, 0, 0, in.coordinate()); },
    [](host_context&, input& in) { glLogicOp(in.enumerant(GL_CLEAR, GL_SET)); },
};

constexpr change frame_buffer_changes[] = {
    [](host_context&, input& in) {
      // The names from GL_FRONT_LEFT to GL_FRONT_AND_BACK form a run, 0x400 to 0x408. GL_NONE is
      // zero and outside it, so it needs a choice of its own.
      glDrawBuffer(in.one_in(8) ? GL_NONE : in.enumerant(GL_FRONT_LEFT, GL_FRONT_AND_BACK));
    },
    [](host_context&, input& in) { glReadBuffer(in.enumerant(GL_FRONT_LEFT, GL_FRONT_AND_BACK)); },
    [](host_context&, input& in) {
      // Each channel is drawn by itself, so masks that let through some channels, or none, occur.
      in_order{glColorMask, in.flag(), in.flag(), in.flag(), in.flag()};
    },
    [](host_context&, input& in) { glIndexMask(in.word()); },
    [](host_context&, input& in) { glDepthMask(in.flag()); },
    [](host_context&, input& in) { glStencilMask(in.word()); },
    [](host_context&, input& in) {
      in_order{glClearColor, in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate()};
    },
    [](host_context&, input& in) { glClearIndex(in.parameter()); },
    [](host_context&, input& in) { glClearDepth(in.component<f64>()); },
    [](host_context&, input& in) { glClearStencil(in.integer(0, 20)); },
};

}  // namespace

// Enables three times as often as it disables, so that capabilities pile up and are met in
// combination.
void switch_capability(hostile_host&, input& in) {
  in_order{in.one_in(4) ? glDisable : glEnable, in.one_of(capabilities)};
}

void change_transform(hostile_host& host, input& in) {
  // The modelview, projection and texture matrices have consecutive names. The mode stays set
  // afterwards, and changes that touch no matrix, such as the viewport, simply ignore it.
  glMatrixMode(GL_MODELVIEW + in.below(3));
  in.one_of(transform_changes)(host.gl(), in);
}

// These four pick one entry from their table and run it. All entries share one signature, so a new
// change needs nothing more than a new entry.
void change_lighting(hostile_host& host, input& in) { in.one_of(lighting_changes)(host.gl(), in); }
void change_rasterization(hostile_host& host, input& in) { in.one_of(rasterization_changes)(host.gl(), in); }
void change_fragment_state(hostile_host& host, input& in) { in.one_of(fragment_changes)(host.gl(), in); }
void change_frame_buffer_state(hostile_host& host, input& in) { in.one_of(frame_buffer_changes)(host.gl(), in); }

// Serves two places: between glBegin and glEnd through the dispatch table, and outside through the
// current one. The caller passes the table, so this does not depend on which is in force.
void call_material(host_context& gl, const ptab& table, input& in) {
  const u32 face = in.wild() ? in.word() : any_face(in);
  const u32 name = in.wild() ? in.word() : any_material_name(in);
  // Taken from the name as drawn, so the vector forms pass an array that fits it: 1 value for
  // GL_SHININESS, 3 for GL_COLOR_INDEXES, 4 for anything else. The scalar forms pass one value
  // even for names that want more.
  const usize count = values_in_material(name);
  switch (in.below(4)) {
    case 0:
      return table.materialf(&gl, face, name, in.parameter());
    case 1:
      // The range reaches a little past 128, the largest shininess that OpenGL accepts.
      return table.materiali(&gl, face, name, in.integer(0, 130));
    case 2:
      return table.materialfv(&gl, face, name, in.parameters(count).data());
    default:
      return table.materialiv(&gl, face, name, in.several(count, [&] { return in.integer(0, 130); }).data());
  }
}

}  // namespace hxr::fuzz
