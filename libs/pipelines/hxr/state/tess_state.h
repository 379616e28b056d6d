// What the textured batches of a context keep from one to the next.
#pragma once

#include "state/memory.h"

namespace hxr {

struct tess_state {
  // The tile and texture of the last piece cached. Whoever frees a tex_private clears it here.
  struct {
    s32 tile = -1;
    s32 second = -1;
    const tex_private* texture = nullptr;
  } tile_cache_keys;

  bool tex_begin_flag = false;  // the batch is not replayed from a display list
};

}  // namespace hxr
