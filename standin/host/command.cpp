/*
 * Checks that an OpenGL call may run before it touches a context. A missing context is a fault,
 * and so is a call inside a primitive, which also records GL_INVALID_OPERATION. Work that passes
 * runs at once, or goes into the display list being compiled.
 */
#include "standin/host/command.h"

#include "standin/faults.h"
#include "standin/host/display_list.h"

namespace hxr::standin {
namespace {

bool is_outside_primitive(host_context& gl) {
  if (!gl.inside_primitive()) return true;
  gl.set_error(GL_INVALID_OPERATION);
  fault("a call that is not allowed between glBegin and glEnd");
  return false;
}

}  // namespace

host_context* needed_context() {
  host_context* gl = current_context();
  if (gl == nullptr) fault("an OpenGL call without a current context");
  return gl;
}

void command(const list_command& work) {
  host_context* gl = needed_context();
  if (gl == nullptr) return;
  if (gl->vertices.compiling) {
    // Copies `work`, which the list may run long after the caller's object is gone. The primitive
    // check waits until then too.
    gl->vertices.compiling->add([work](host_context& caller) {
      if (is_outside_primitive(caller)) work(caller);
    });
  } else if (is_outside_primitive(*gl)) {
    work(*gl);
  }
}

host_context* context_outside_primitive() {
  host_context* gl = needed_context();
  return gl != nullptr && is_outside_primitive(*gl) ? gl : nullptr;
}

host_context* context_outside_list() {
  host_context* gl = context_outside_primitive();
  if (gl == nullptr || !gl->vertices.compiling) return gl;
  fault("the host stand-in cannot keep this call in a display list");
  return nullptr;
}

}  // namespace hxr::standin
