// What the tests of the evaluators share.
#pragma once

#include <limits>

#include "eval/attributes.h"
#include "tests/support/fixture.h"

namespace hxr::test {

inline constexpr f32 not_a_number = std::numeric_limits<f32>::quiet_NaN();
inline constexpr f32 infinity = std::numeric_limits<f32>::infinity();

// Four floats for a call that takes their address.
struct floats {
  floats(f32 a, f32 b, f32 c, f32 d = 0) : values{a, b, c, d} {}
  operator const f32*() const { return values; }

  f32 values[4];
};

// Nothing is pending, and points are the loaded primitive.
struct evaluation_test : bare_test {
  void SetUp() override { restart(); }

  void restart(const rig_options& options = {}) {
    start(options);
    settle();
  }

  // The packets of the work that the next begin would do, without those that came before.
  packets deferred_packets() {
    forget_all();
    tka_hxr_eval_attr_changed(gl);
    return take_packets(device());
  }

  u32 reg_at(u32 word) { return device().value_of(static_cast<reg>(word)); }
  std::vector<u32> parameter(u32 id) { return device().parameter(static_cast<geparam_id>(id)); }

  static void draw_nothing(u32 mode) {
    glBegin(mode);
    glEnd();
  }

  template <class Load>
  static void project(Load load) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    load();
    glMatrixMode(GL_MODELVIEW);
  }
};

inline const rig_options color_index{.window = {.planes = window_planes::color_index}};

}  // namespace hxr::test
