// Transforms, lights, clips, culls and draws one assembled primitive, from the packets and registers alone.
#pragma once

#include "standin/device/parameters.h"
#include "standin/device/pixel_processor.h"
#include "standin/device/texture_unit.h"
#include "standin/device/trace.h"

namespace hxr::standin {

class geometry_engine {
 public:
  geometry_engine(const register_bank& registers, const engine_parameters& parameters, texture_unit& texture,
                  pixel_processor& pixels)
      : regs_(registers), params_(parameters), texture_(texture), pixels_(pixels) {}

  // A vertex is lit as it arrives, so a material that follows it leaves it alone.
  engine_vertex lit(engine_vertex vertex) const;
  void draw(const engine_primitive& primitive, bool streamed_index);

 private:
  u32 style() const { return regs_.field<prim_attr::style>(reg::prim_attr); }
  f64 point_size() const;
  f64 line_width() const;
  f64 depth_offset(std::span<const screen_vertex> polygon) const;
  scan_target target(bool textured = false);

  clip_vertex transformed(const engine_vertex& vertex) const;
  std::vector<clip_vertex> shaded(const engine_primitive& primitive) const;
  void draw_polygon(const std::vector<clip_vertex>& corners, user_planes planes);

  const register_bank& regs_;
  const engine_parameters& params_;
  texture_unit& texture_;
  pixel_processor& pixels_;
};

}  // namespace hxr::standin
