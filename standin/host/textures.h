// The host's texture objects.
#pragma once

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "hxr/gl_texture.h"
#include "standin/host/device.h"

namespace hxr::standin {

class host_context;

inline constexpr u32 texture_levels = 13;

// One level as the application gave it, with its texels in the form that the pipeline reads.
struct texture_image {
  gl_tex_image layout{};
  std::vector<u8> texels;
  u32 client_format = 0, client_type = 0;
};

// The base's mutex guards all that is not atomic.
struct texture_object : gl_texture {
  texture_object(u32 its_name, u32 dimensions);
  texture_object(const texture_object&) = delete;
  texture_object& operator=(const texture_object&) = delete;

  std::array<texture_image, texture_levels> levels;
  std::array<gl_tex_image, texture_levels> layouts{};
  std::array<tex_private*, max_contexts> records{};
  std::atomic<u64> definitions = 0;  // how many images it has been given
  std::atomic<bool> deleted = false;
};

// What the contexts of a share group have in common.
struct shared_textures {
  std::mutex mutex;
  std::map<u32, std::shared_ptr<texture_object>> by_name;
};

// What a context keeps. As OpenGL allows, it learns what other contexts did to an object when it next binds that.
struct texture_state {
  std::array<std::shared_ptr<texture_object>, 2> unnamed, bound;  // by dimension, less one
  // Every object that the pipeline may have a record of, and the `definitions` that it has been told of. An object
  // lives until each context has had the pipeline let go of it.
  std::map<std::shared_ptr<texture_object>, u64> known;
};

// The context's slots are installed, but it is not current yet.
void start_textures(host_context& gl);
// The context is about to be destroyed. Its slots may be null, if the pipeline could not initialise it.
void release_textures(host_context& gl);
// Brings `tex_active` up to date with `tex_enables`. The caller reports the change to the pipeline.
void choose_active_texture(host_context& gl);

// Converts unsigned bytes in rows of the given alignment. False, after a fault, for a format that is not served.
bool unpack_texture_image(texture_image& image, const void* client_texels, u32 alignment);
// 0 for an internal format that the stand-in does not know.
u32 base_format_of(u32 internal_format);

}  // namespace hxr::standin
