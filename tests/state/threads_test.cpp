/*
 * Checks how a device with four thread entries hands mappings to threads: one is opened when an
 * entry is first used, threads with the same entry share it, and it is released once. The test
 * thread takes entry `own` when the rig starts. Work for another entry runs on a short-lived
 * thread found by its identity modulo 4, and the device's log is read after that thread has ended.
 */
#include "state/threads.h"

#include <latch>
#include <thread>

#include "hxr/os.h"
#include "tests/support/fixture.h"

namespace hxr::test {
namespace {

struct threads : bare_test {
  void SetUp() override {
    start({.threads = 4});
    dp = host->dp_info;
    own = thr_self() % 4;
  }

  // Threads get consecutive identities, so one of any four has this entry.
  static void on_thread_of(u32 entry, const std::function<void()>& work) {
    // Each thread is joined before `done` is read again, so `work` runs once, and never beside the
    // test thread.
    for (bool done = false; !done;) {
      std::thread([&] {
        done = thr_self() % 4 == entry % 4;
        if (done) work();
      }).join();
    }
  }

  dp_info* dp = nullptr;
  u32 own = 0;
};

TEST_F(threads, a_context_follows_the_thread_that_makes_it_current) {
  u8* first_window = gl->dev_base;
  on_thread_of(own + 1, [&] { EXPECT_EQ(gl->dp_procs.make_current(gl), 0U); });
  ASSERT_EQ(hardware->mapping_count(), 2U);
  EXPECT_NE(gl->dev_base, first_window);
  EXPECT_EQ(ids_of(take_packets(hardware->mapping_at(1))), words(108, 111, 5, 82, 122, 123));
  EXPECT_EQ(take_stores(hardware->mapping_at(0)), stores{});

  // Another thread with the test thread's entry finds the first mapping again, so the opens stay
  // at 2.
  on_thread_of(own, [&] { EXPECT_TRUE(tka_hxr_bind_thread(gl)); });
  EXPECT_EQ(gl->dev_base, first_window);
  EXPECT_EQ(gl->fifo_free, 0);
  EXPECT_EQ(hardware->log().opens, 2);
}

TEST_F(threads, a_failed_mapping_leaves_nothing_open_and_is_tried_again) {
  u8* first_window = gl->dev_base;
  for (bool* failure : {&hardware->fail.open, &hardware->fail.map}) {
    *failure = true;
    on_thread_of(own + 1, [&] { EXPECT_EQ(gl->dp_procs.make_current(gl), 0x505U); });
    *failure = false;
    // The descriptor that remains is the test thread's own.
    EXPECT_EQ(hardware->log().open_descriptors, 1);
    EXPECT_EQ(gl->dev_base, first_window);
  }
  on_thread_of(own + 1, [&] { EXPECT_NE(tka_hxr_get_thr_info(dp), nullptr); });
}

TEST_F(threads, those_that_share_an_entry_set_it_up_once) {
  constexpr int count = 32;
  std::latch ready(count);
  {
    std::vector<std::jthread> all;
    for (int i = 0; i < count; ++i) {
      all.emplace_back([&] {
        ready.arrive_and_wait();
        EXPECT_NE(tka_hxr_get_thr_info(dp), nullptr);
      });
    }
  }
  // The test thread opened one entry beforehand; the 32 threads, joined by the brace above, opened
  // the other three once each.
  EXPECT_EQ(hardware->log().opens, 4);
}

// The fixture ends by expecting every mapping released, and the driver objects to a second release.
TEST_F(threads, copied_and_overwritten_mappings_are_released_once) {
  const u32 other = (own + 1) % 4;
  on_thread_of(other, [&] { tka_hxr_get_thr_info(dp); });
  const u8* overwritten = dp->thread_table[other].window_base;

  // Three copies that must change nothing: from entry 4, past the last; to an entry out of range;
  // and for a drawable that is not a window.
  gl->dp_procs.copy_thread_info(gl, 4, other);
  gl->dp_procs.copy_thread_info(gl, own, 0xffffffff);
  window->not_window = 1;
  gl->dp_procs.copy_thread_info(gl, own, other);
  window->not_window = 0;
  EXPECT_EQ(dp->thread_table[other].window_base, overwritten);

  gl->dp_procs.copy_thread_info(gl, own, other);
  EXPECT_EQ(dp->thread_table[other].window_base, gl->dev_base);
  EXPECT_EQ(hardware->log().live_mappings, 2);
}

}  // namespace
}  // namespace hxr::test
