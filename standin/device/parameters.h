// The geometry engine's parameter slots, and what their words stand for.
#pragma once

#include <map>
#include <span>

#include "device/registers.h"
#include "standin/geometry/clipping.h"
#include "standin/geometry/lighting.h"

namespace hxr::standin {

// A slot that was never loaded holds zeros.
class engine_parameters {
 public:
  // A packet with an unknown id or of the wrong length is a fault, and changes nothing.
  void load(geparam_id id, std::span<const u32> words);

  std::span<const u32> words(geparam_id id) const;
  u32 word(geparam_id id, usize index = 0) const;
  f64 number(geparam_id id, usize index = 0) const;

  mat4 matrix(geparam_id id) const;
  viewport_map viewport() const;
  // In model coordinates.
  std::vector<vec4> clip_planes() const;

  light_scene lights() const;
  vec4 eye_normal(vec4 normal) const;
  // With `color` where colour material puts it.
  surface_material material(bool back, vec4 color) const;

 private:
  // The entry of a table whose packets begin with an offset.
  std::span<const u32> entry(geparam_id id, u32 offset) const;

  std::map<geparam_id, std::vector<u32>> slots_;
  std::map<std::pair<geparam_id, u32>, std::vector<u32>> entries_;
};

}  // namespace hxr::standin
