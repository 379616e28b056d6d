// The host's side of pixel operations.
#pragma once

namespace hxr::standin {

// What a context keeps.
struct pixel_state {};

// What a window keeps.
struct window_pixel_state {};

}  // namespace hxr::standin
