// Why a class of primitives cannot be drawn by the geometry engine, or by the device at all. Polygons carry the reasons
// of points and lines too, which count while a face is drawn that way.
#pragma once

#include "hxr/types.h"

namespace hxr {

// In every class.
namespace reason {
inline constexpr u32 option = 0x1;
inline constexpr u32 index_fog = 0x2;
inline constexpr u32 index_lighting = 0x4;
inline constexpr u32 overlay_smooth_shading = 0x8;
inline constexpr u32 overlay_index_mask = 0x10;
inline constexpr u32 overlay_logic_op = 0x20;
}  // namespace reason

namespace point_reason {
inline constexpr u32 index_smooth = 0x40;
inline constexpr u32 blend = 0x80;
inline constexpr u32 render_mode = 0x200;
inline constexpr u32 texture = 0x400;
inline constexpr u32 shape = 0x800;
inline constexpr u32 size = 0x1000;
inline constexpr u32 occlusion = 0x2000;
}  // namespace point_reason

namespace line_reason {
inline constexpr u32 index_smooth = 0x40;
inline constexpr u32 blend = 0x80;
inline constexpr u32 render_mode = 0x200;
inline constexpr u32 stipple_factor = 0x400;
inline constexpr u32 texture = 0x800;
inline constexpr u32 width = 0x1000;
inline constexpr u32 occlusion = 0x2000;
}  // namespace line_reason

namespace polygon_reason {
inline constexpr u32 blend = 0x40;
inline constexpr u32 render_mode = 0x100;
inline constexpr u32 line_stipple_factor = 0x200;
inline constexpr u32 line_width = 0x400;
inline constexpr u32 index_line_smooth = 0x1000;
inline constexpr u32 index_point_smooth = 0x2000;
inline constexpr u32 smooth = 0x4000;
inline constexpr u32 texture = 0x40000;
inline constexpr u32 texture_immediate = 0x80000;
inline constexpr u32 texture_generation = 0x100000;
inline constexpr u32 texture_color_table = 0x200000;
inline constexpr u32 texture_mesh = 0x400000;
inline constexpr u32 texture_sampling = 0x800000;
inline constexpr u32 texture_lod = 0x1000000;
inline constexpr u32 texture_matrix = 0x2000000;
inline constexpr u32 texture_separate_specular = 0x4000000;
inline constexpr u32 textured_outlines = 0x8000000;
inline constexpr u32 textured_corners = 0x10000000;
inline constexpr u32 point_shape = 0x20000000;
inline constexpr u32 point_size = 0x40000000;
inline constexpr u32 occlusion = 0x80000000;

// The reasons that count under each polygon mode.
inline constexpr u32 when_points = 0xf00229ff;
inline constexpr u32 when_lines = 0x880117ff;
inline constexpr u32 when_filled = 0x87fcc1ff;
}  // namespace polygon_reason

}  // namespace hxr
