#include <latch>
#include <thread>

#include "tests/whole/panels.h"

namespace hxr::test {
namespace {

using sharing = bare_test;

TEST_F(sharing, four_threads_draw_one_list_with_the_same_textures_in_their_own_windows) {
  constexpr s32 threads = 4;
  start({.environment = {"HXR_NO_WID_CLIP"}, .threads = threads, .record = false});
  define_panels();

  std::latch started(threads), opened(threads), drawing(threads);
  const auto work = [&](s32 number) {
    const auto visible = number < 2 ? stripes_with_two_holes() : stripes_for_two_passes();
    screen_box box = panels_box;
    box.y = 400 + number * panel_size;

    started.arrive_and_wait();
    host_window own_window(*host, {.box = box});
    own_window.set_visible(visible);
    opened.arrive_and_wait();
    // Some leave, and take what they have cached in the list with them, while others draw and others arrive.
    for (s32 life = 0; life < 3; ++life) {
      host_context own(*host, gl);
      const u32 error = own.make_current(own_window);
      if (life == 0) drawing.arrive_and_wait();
      ASSERT_EQ(error, GL_NO_ERROR);

      // What one thread caches is of no use to its neighbour.
      glShadeModel(number % 2 == 0 ? GL_SMOOTH : GL_FLAT);
      for (s32 frame = 0; frame < 2 + number; ++frame)
        EXPECT_TRUE(draws_the_panels(hardware->pixels, visible)) << "thread " << number;
    }
  };

  std::vector<std::jthread> all;
  for (s32 number = 0; number < threads; ++number) all.emplace_back(work, number);
  all.clear();
  EXPECT_EQ(hardware->log().live_mappings, threads);
}

}  // namespace
}  // namespace hxr::test
