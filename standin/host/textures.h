// The host's texture objects.
#pragma once

namespace hxr::standin {

class host_context;

// What the contexts of a share group have in common.
struct shared_textures {};

// What a context keeps.
struct texture_state {};

// The context's slots are installed, but it is not current yet.
void start_textures(host_context& gl);
// The context is about to be destroyed. Its slots may be null, if the pipeline could not initialise it.
void release_textures(host_context& gl);
// Brings `tex_active` up to date with `tex_enables`. The caller reports the change to the pipeline.
void choose_active_texture(host_context& gl);

}  // namespace hxr::standin
