// A simulated device, the pipeline that is linked in, a window and a current context:
//
//   using fog = pipeline_test;
//   TEST_F(fog, sends_its_table) {
//     start({.environment = {"HXR_NO_MC"}});  // only for other than the default options
//     glEnable(GL_FOG);
//     EXPECT_EQ(take_stores(device()), (stores{...}));
//   }
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "standin/call_log.h"
#include "standin/driver/simulated_device.h"
#include "standin/host/context.h"
#include "standin/host/gl.h"
#include "state/ctx_info.h"
#include "tests/support/allocations.h"
#include "tests/support/stores.h"

namespace hxr::test {

using standin::call;
using standin::host_context;
using standin::host_window;
using standin::window_options;
using standin::window_planes;
using standin::window_rect;

struct rig_options {
  std::vector<std::string> environment{};  // "NAME" or "NAME=value"
  standin::board_config board{};
  window_options window{};
  std::optional<std::vector<window_rect>> visible{};  // all of the window otherwise
  u32 threads = 1;
  bool record = true;  // what the device receives, and the calls on the host
};

// Twelve squares of a 256 x 192 window: clipped by window ID, or in three passes under HXR_NO_WID_CLIP.
std::vector<window_rect> checkerboard();

// When it stops it expects that no stand-in has met a fault, that the pipeline holds no memory, descriptor or mapping,
// and that the window is not locked. Further windows and contexts are made on `*host`, and must be gone by then.
class rig {
 public:
  rig() = default;
  explicit rig(const rig_options& options) { start(options); }
  rig(const rig&) = delete;
  rig& operator=(const rig&) = delete;
  ~rig() { stop(); }

  // Stops what was running, takes the four steps below, and forgets the stores and calls that they made. The work that
  // make-current defers to the first begin is still pending.
  void start(const rig_options& options = {});
  void stop();

  void plug_in(const rig_options& options = {});  // `hardware` and the environment; the pipeline has not run
  bool set_up_device();                           // `host`
  void open_window();                             // `window`
  u32 create_context();                           // `context`, `gl` and `ci`; gives the result of make-current

  // Has the pending work done, by an empty primitive, and forgets the stores and calls so far.
  void settle(u32 mode = GL_POINTS);
  void forget_all();

  // The mapping that the context uses; without one, the first.
  standin::mapping& device();

  // At window coordinates. The colour is 0x00BBGGRR, from the buffer that GL_BACK names unless `front`.
  u32& color_at(s32 x, s32 y, bool front = false);
  u32& depth_stencil_at(s32 x, s32 y);

  // The faults since the last call, which then no longer fail the test.
  u64 take_faults();

  std::optional<standin::simulated_device> hardware;
  std::optional<standin::host_device> host;
  std::optional<host_window> window;
  std::optional<host_context> context;
  std::optional<standin::call_log> calls;
  host_context* gl = nullptr;  // also a gl_context*
  ctx_info* ci = nullptr;

 private:
  rig_options options_;
  u64 faults_before_ = 0;
  s64 blocks_before_ = 0;
};

// Nothing is started.
struct bare_test : testing::Test, rig {};

// Started with the default options.
struct pipeline_test : bare_test {
  void SetUp() override { start(); }
};

}  // namespace hxr::test
