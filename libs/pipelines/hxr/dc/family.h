// The nine families of renderers. They differ only in what they store with a vertex.
#pragma once

#include "hxr/types.h"

namespace hxr::dc {

enum class shading {
  constant,  // the colour that the begin has loaded
  flat,      // one packed word for each segment or triangle
  smooth,    // the channel registers with each vertex
};

enum class color_format { none, rgb, rgba, index, substituted_index };

struct family {
  shading shade;
  color_format color;
  bool depth = true;

  constexpr bool colored() const { return shade != shading::constant; }
  constexpr bool flat() const { return shade == shading::flat; }
  constexpr bool smooth() const { return shade == shading::smooth; }
  constexpr bool indexed() const { return color == color_format::index || color == color_format::substituted_index; }

  // FIFO entries for vertices none of which provokes a flat colour,
  constexpr s32 leading_entries(s32 vertices) const {
    const s32 channels = !smooth() ? 0 : color == color_format::rgb ? 3 : 4;
    return vertices * (channels + (depth ? 3 : 2));
  }

  // and for vertices one of which does.
  constexpr s32 entries(s32 vertices) const { return leading_entries(vertices) + (flat() ? 1 : 0); }
};

inline constexpr family argbs_zyx{shading::smooth, color_format::rgba};
inline constexpr family argbf_zyx{shading::flat, color_format::rgba};
inline constexpr family rgbs_zyx{shading::smooth, color_format::rgb};
inline constexpr family rgbf_zyx{shading::flat, color_format::rgb};
inline constexpr family is_zyx{shading::smooth, color_format::index};
inline constexpr family if_zyx{shading::flat, color_format::index};
inline constexpr family if_zyx_sov{shading::flat, color_format::substituted_index};
inline constexpr family zyx{shading::constant, color_format::none};
inline constexpr family yx{shading::constant, color_format::none, false};

// Each family's name in two parts, between which the names of stippled renderers and tables have "_ls".
// clang-format off
#define HXR_DC_DEPTH_FAMILIES(X) \
  X(argbs_zyx, ) X(argbf_zyx, ) X(rgbs_zyx, ) X(rgbf_zyx, ) X(is_zyx, ) X(if_zyx, ) X(if_zyx, _sov) X(zyx, )
#define HXR_DC_FAMILIES(X) HXR_DC_DEPTH_FAMILIES(X) X(yx, )
// clang-format on

}  // namespace hxr::dc
