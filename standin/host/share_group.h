// What contexts share: display lists and texture objects.
#pragma once

#include <map>
#include <memory>
#include <shared_mutex>

#include "hxr/vertex_data.h"
#include "standin/host/device.h"
#include "standin/host/textures.h"

namespace hxr::standin {

struct display_list;

struct share_group : shared_lists {
  share_group() : shared_lists{} { cache_chains = chains.data(); }

  std::array<tex_cache_link*, max_contexts> chains{};
  std::shared_mutex lists_in_use;  // shared while a list runs
  std::map<u32, std::shared_ptr<display_list>> lists;
  shared_textures textures;
};

}  // namespace hxr::standin
