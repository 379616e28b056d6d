// How an OpenGL call finds its context.
#pragma once

#include <functional>

#include "standin/host/context.h"

namespace hxr::standin {

using list_command = std::function<void(host_context&)>;

// Runs `work` on the current context, or keeps it in the display list being compiled; so it captures by value. Between
// glBegin and glEnd it is a fault.
void command(const list_command& work);

// The current context, or null after a fault.
host_context* needed_context();

// For a call that runs at once even while a list is compiled. Null, after a fault, when the thread has no
// context or is between glBegin and glEnd.
host_context* context_outside_primitive();

// The same for a call that OpenGL would compile but the stand-in cannot: that is a fault.
host_context* context_outside_list();

}  // namespace hxr::standin
