// The matrix stacks, the viewport and the clip planes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "standin/host/command.h"
#include "standin/host/gl.h"

namespace hxr {

using namespace standin;

namespace {

// The limit counts the current matrix and is the same for every matrix mode.
constexpr usize stack_depth = 32;

// Lets `change` work on the stack of the current matrix mode.
template <class Change>
void change_matrix(Change change) {
  // The mode is looked up when the command runs, not when it is made. The change is reported even
  // where `change` only raised an error.
  command([=](host_context& gl) {
    change(gl, gl.matrix_stacks.at(gl.matrix_mode - GL_MODELVIEW));
    if (gl.matrix_mode == GL_TEXTURE) return gl.texture_changed(dirty_texture::matrix);
    gl.changed(&gl_context::dirty_xform,
               gl.matrix_mode == GL_MODELVIEW ? dirty_xform::model_view : dirty_xform::projection);
  });
}

void load(const gl_matrix& matrix) {
  // Only the top matrix is replaced; those saved below it stay.
  change_matrix([=](host_context&, std::vector<gl_matrix>& stack) { stack.back() = matrix; });
}

void multiply(const gl_matrix& matrix) {
  // The new matrix goes on the right, so the transformation given last is the first to act on a
  // vertex.
  change_matrix([=](host_context&, std::vector<gl_matrix>& stack) { stack.back() = product(stack.back(), matrix); });
}

// Reads 16 elements and keeps their order, so a matrix written by rows must be transposed
// afterwards to get OpenGL's order by columns.
template <class T>
gl_matrix matrix_at(const T* elements) {
  gl_matrix matrix{};
  std::transform(elements, elements + matrix.size(), matrix.begin(), [](T value) { return static_cast<f32>(value); });
  return matrix;
}

// As a matrix is written on paper.
void multiply_by_rows(const std::array<f64, 16>& rows) { multiply(transposed(matrix_at(rows.data()))); }

}  // namespace

void glMatrixMode(u32 mode) {
  command([=](host_context& gl) {
    // The three modes are consecutive, so a mode that passes gives a stack index from 0 to 2.
    if (mode < GL_MODELVIEW || mode > GL_TEXTURE) return gl.set_error(GL_INVALID_ENUM);
    gl.matrix_mode = mode;
  });
}

void glLoadIdentity() { load(identity_matrix); }
void glLoadMatrixf(const f32* matrix) { load(matrix_at(matrix)); }

// The copy equals the matrix it covers, so the current matrix stays the same and nothing is
// reported as changed.
void glPushMatrix() {
  command([](host_context& gl) {
    std::vector<gl_matrix>& stack = gl.matrix_stacks.at(gl.matrix_mode - GL_MODELVIEW);
    stack.size() < stack_depth ? stack.push_back(stack.back()) : gl.set_error(GL_STACK_OVERFLOW);
  });
}

void glPopMatrix() {
  change_matrix([](host_context& gl, std::vector<gl_matrix>& stack) {
    // The last matrix is never removed, so `back` has something to give in every other function
    // here.
    stack.size() > 1 ? stack.pop_back() : gl.set_error(GL_STACK_UNDERFLOW);
  });
}

// clang-format off
void glTranslatef(f32 x, f32 y, f32 z) {
  // Once transposed, the offsets are elements 12 to 14 of the stored matrix.
  multiply_by_rows({1, 0, 0, x,
                    0, 1, 0, y,
                    0, 0, 1, z,
                    0, 0, 0, 1});
}

void glScalef(f32 x, f32 y, f32 z) {
  multiply_by_rows({x, 0, 0, 0,
                    0, y, 0, 0,
                    0, 0, z, 0,
                    0, 0, 0, 1});
}

void glRotatef(f32 degrees, f32 axis_x, f32 axis_y, f32 axis_z) {
  const f64 length = std::hypot(f64{axis_x}, f64{axis_y}, f64{axis_z});
  // An axis without length has no direction and would divide by zero, so the matrix is left alone.
  if (length == 0) return;
  const f64 x = axis_x / length, y = axis_y / length, z = axis_z / length;
  const f64 angle = degrees * std::numbers::pi / 180;
  const f64 c = std::cos(angle), s = std::sin(angle), k = 1 - c;
  // For 90 degrees about (0, 0, 2), z becomes 1, c is about 0, and s and k are 1. The first rows
  // are then (0, -1, 0) and (1, 0, 0), which turn the x axis into the y axis.
  multiply_by_rows({x * x * k + c,     x * y * k - z * s, x * z * k + y * s, 0,
                    y * x * k + z * s, y * y * k + c,     y * z * k - x * s, 0,
                    z * x * k - y * s, z * y * k + x * s, z * z * k + c,     0,
                    0,                 0,                 0,                 1});
}

// The eye looks along negative z. With near 1 and far 3, z = -1 gives 1 - 2 = -1 and z = -3 gives
// 3 - 2 = 1.
void glOrtho(f64 left, f64 right, f64 bottom, f64 top, f64 near, f64 far) {
  const f64 width = right - left, height = top - bottom, depth = far - near;
  multiply_by_rows({2 / width, 0,          0,          -(right + left) / width,
                    0,         2 / height, 0,          -(top + bottom) / height,
                    0,         0,          -2 / depth, -(far + near) / depth,
                    0,         0,          0,          1});
}

// The last row makes w equal to -z, which brings the perspective division. With near 1 and far 3,
// z = -3 gives 6 - 3 = 3 over a w of 3, hence 1.
void glFrustum(f64 left, f64 right, f64 bottom, f64 top, f64 near, f64 far) {
  const f64 width = right - left, height = top - bottom, depth = far - near;
  multiply_by_rows({2 * near / width, 0,                 (right + left) / width,  0,
                    0,                2 * near / height, (top + bottom) / height, 0,
                    0,                0,                 -(far + near) / depth,   -2 * far * near / depth,
                    0,                0,                 -1,                      0});
}
// clang-format on

void glViewport(s32 x, s32 y, s32 width, s32 height) {
  command([=](host_context& gl) {
    if (width < 0 || height < 0) return gl.set_error(GL_INVALID_VALUE);
    gl.viewport_rect = {static_cast<f32>(x), static_cast<f32>(y), static_cast<f32>(width), static_cast<f32>(height)};
    gl.changed(&gl_context::dirty_state, dirty_state::viewport);
  });
}

// Near may exceed far, which reverses depth. The range shares the viewport's dirty bit.
void glDepthRange(f64 near, f64 far) {
  command([=](host_context& gl) {
    gl.depth_near = static_cast<f32>(std::clamp(near, 0.0, 1.0));
    gl.depth_far = static_cast<f32>(std::clamp(far, 0.0, 1.0));
    gl.changed(&gl_context::dirty_state, dirty_state::viewport);
  });
}

void glClipPlane(u32 plane, const f64* equation) {
  gl_vector in_model{};
  std::transform(equation, equation + 4, in_model.begin(), [](f64 value) { return static_cast<f32>(value); });
  // The subtraction is unsigned, so a plane below GL_CLIP_PLANE0 wraps to a large index and is
  // refused too.
  command([i = plane - GL_CLIP_PLANE0, in_model](host_context& gl) {
    if (i >= max_user_clip_planes) return gl.set_error(GL_INVALID_ENUM);
    // Planes are kept in eye space, so later matrix changes do not move them. Under a translation
    // by 5 along x, (1, 0, 0, 0) becomes (1, 0, 0, -5). If the matrix has no inverse, the equation
    // is kept as given.
    const gl_matrix to_eye = transposed(inverted(gl.model_view()).value_or(identity_matrix));
    std::ranges::copy(transformed(to_eye, in_model), gl.eye_planes[i]);
    gl.changed(&gl_context::dirty_clip, dirty_clip::equation(i));
  });
}

}  // namespace hxr
