// Loading a tile of a texture that has no trees, straight from the host's base image.
#pragma once

#include "texture/records.h"

namespace hxr {

// Sends nothing while the record has no format codes. Takes the object's mutex, but not while it waits for the device.
void write_texture_tree_notiles(gl_context* gl, const tex_private& tex, u32 tile);

}  // namespace hxr
