#include "state/threads.h"
#include "texture/formats.h"
#include "texture/residency.h"
#include "texture/tiles.h"

namespace hxr {
namespace {

constexpr u32 max_tiled_levels = 32;  // a level's number is a shift count

// Reads the sizes of up to `wanted` levels anew, and counts those that can share a tree: they end before the first that
// has no image, or another format.
u32 record_usable_levels(tex_private& tex, const texel_format& format, u32 wanted) {
  const gl_texture& texobj = *tex.tex_object;
  const u32 limit = std::min({wanted, static_cast<u32>(texobj.last_level) + 1, max_tiled_levels});
  u32 levels = 0;
  while (levels < limit && has_texels(texobj.images[levels]) && format_for(texobj.images[levels]) == &format)
    record_level(tex, levels++);
  return levels;
}

bool can_go_untiled(const tex_private& tex) {
  // The host keeps the first as colours, which the device would not read as luminance. The second is always narrowed.
  if (tex.tex_format == GL_LUMINANCE4_ALPHA4 || tex.tex_format == GL_RGB4) return false;
  return tex.tex_width >= tile_size && tex.tex_height >= tile_size && tex.wrap_s != GL_CLAMP_TO_EDGE &&
         tex.wrap_t != GL_CLAMP_TO_EDGE;
}

bool build_trees(tex_private& tex, u32 levels) {
  const bool built = update_texture_image(tex, levels) &&
                     (tex.tex_format == GL_RGB4 ? create_tiles_12(tex, levels)
                                                : create_tile_structures(tex, levels) && create_tiles(tex));
  release_texture_images(tex);
  return built;
}

tiling build(const gl_context* gl, tex_private& tex) {
  if (!follow_object(tex)) return tiling::not_resident;
  const texel_format* format = format_for(tex.tex_object->images[0]);
  if (format == nullptr) return tiling::not_resident;
  tka_hxr_fill_texture_setup(tex, *format);

  const bool single = nolod(gl, tex);
  if (single && can_go_untiled(tex)) return create_tile_structures(tex, 1) ? tiling::untiled : tiling::not_resident;
  const u32 levels = record_usable_levels(tex, *format, single ? 1 : tex.level_count);
  return build_trees(tex, levels) ? tiling::tiled : tiling::not_resident;
}

}  // namespace

tex_private* bound_texture(gl_context* gl) {
  gl_texture* texobj = context_of(gl).cur_texobj;
  if (texobj == nullptr || !is_flat(*texobj)) return nullptr;
  const host_lock lock(&texobj->mutex);
  tex_private* tex = ensure_private(gl, *texobj);
  return tex != nullptr && follow_object(*tex) ? tex : nullptr;
}

bool make_resident(gl_context* gl, tex_private& tex) {
  // Another context that changes the object's texels marks this record too.
  const host_lock lock(&tex.tex_object->mutex);
  if (tex.tile_mode != tiling::not_resident && !tex.image_changed) [[likely]]
    return true;

  auto& keys = context_of(gl).tess.tile_cache_keys;
  keys.tile = keys.second = -1;
  tex.tile_levels.reset();  // first, to make room
  tex.tile_mode = build(gl, tex);
  if (tex.tile_mode == tiling::not_resident) {
    tex.tile_levels.reset();
    return false;
  }
  tex.image_changed = false;
  return true;
}

u32 start_levels(const tex_private& tex) {
  const s32 halvings = std::max(std::min(tex.tiles_across_log2, tex.tiles_down_log2), 0);
  return std::min(static_cast<u32>(halvings) + 1, static_cast<u32>(tex.tile_levels.size()));
}

}  // namespace hxr
