#include "tests/whole/panels.h"

namespace hxr::test {
namespace {

// The rig ends each run by expecting no leak, no fault of a stand-in and no lock held.
struct failing_allocations : bare_test {
  // Makes whatever is not there yet, as an application would try again. Nothing that exists is made anew.
  bool get_ready(const std::vector<window_rect>& visible) {
    if ((!host || !host->ready()) && !set_up_device()) return false;
    if (!window || window->drawable_info_ptr == nullptr) open_window();
    window->set_visible(visible);
    if (ci == nullptr) {
      if (create_context() != GL_NO_ERROR) return false;
    } else if (gl->make_current(*window) != GL_NO_ERROR) {
      return false;
    }
    define_panels();
    return true;
  }

  // False once the run needs no more than is granted.
  bool run_short_of_memory(const std::vector<window_rect>& visible, s64 granted, s64 refused) {
    SCOPED_TRACE(testing::Message() << refused << " refused after " << granted);
    plug_in({.environment = {"HXR_NO_WID_CLIP"}, .window = {.box = panels_box}, .record = false});
    bool ready = false, failed = false;
    {
      const failing_memory memory(granted, refused);
      ready = get_ready(visible);
      if (ready) draw_panels();
      failed = memory.has_failed();
    }
    if (ready || get_ready(visible)) {
      EXPECT_TRUE(draws_the_panels(hardware->pixels, visible));
    } else {
      ADD_FAILURE() << "no context, although there is memory again";
    }
    if (!failed) passes = ci->vclip_count;
    stop();
    return failed;
  }

  // Each allocation of the run fails in turn: alone, and with all that follow it.
  void fail_each(const std::vector<window_rect>& visible) {
    for (const s64 refused : {s64{1}, failing_memory::all}) {
      s64 granted = 0;
      while (!HasFailure() && run_short_of_memory(visible, granted, refused)) ++granted;
      EXPECT_GT(granted, 40) << "the run has lost some of its subsystems";
    }
  }

  u32 passes = 0;  // of the run that had all its memory
};

TEST_F(failing_allocations, leave_a_context_that_clips_by_holes_whole) {
  fail_each(stripes_with_two_holes());
  EXPECT_EQ(passes, 1U);
}

TEST_F(failing_allocations, leave_a_context_that_clips_in_passes_whole) {
  fail_each(stripes_for_two_passes());
  EXPECT_EQ(passes, 2U);
}

}  // namespace
}  // namespace hxr::test
