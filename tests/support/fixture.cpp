/*
 * Builds and takes down a simulated device, the pipeline on it, a window and a context, and gives
 * tests access to pixels and faults. plug_in() notes the fault and block counts and sets the
 * environment before set_up_device() runs the pipeline's entry point; open_window() and
 * create_context() need the host that this makes. stop() takes everything down and compares the
 * counts with those noted.
 */
#include "tests/support/fixture.h"

#include <cstdlib>

#include "standin/faults.h"
#include "standin/host/simulation.h"

namespace hxr::test {
namespace {

std::string name_of(const std::string& setting) { return setting.substr(0, setting.find('=')); }

std::string value_of(const std::string& setting) {
  const usize sign = setting.find('=');
  return sign == std::string::npos ? "1" : setting.substr(sign + 1);
}

}  // namespace

std::vector<window_rect> checkerboard() {
  std::vector<window_rect> squares;
  for (s32 row = 0; row < 4; ++row)
    for (s32 column = row % 2; column < 6; column += 2) squares.push_back({column * 43, row * 48, 41, 48});
  // Even rows take columns 0, 2 and 4, odd rows 1, 3 and 5. The last column runs from 5 * 43 = 215
  // to 256.
  return squares;
}

void rig::start(const rig_options& options) {
  plug_in(options);
  ASSERT_TRUE(set_up_device());
  open_window();
  ASSERT_EQ(create_context(), GL_NO_ERROR);
  forget_all();
}

void rig::stop() {
  if (!hardware) return;
  // The context goes before its window, and both before the host. The log is read while `hardware`
  // still exists, and the faults last, so that those met during the teardown count too.
  gl = nullptr;
  ci = nullptr;
  context.reset();
  EXPECT_FALSE(window && window->system.locked()) << "the drawable lock is still held";
  window.reset();
  host.reset();
  calls.reset();

  EXPECT_EQ(hardware->log().open_descriptors, 0);
  EXPECT_EQ(hardware->log().live_mappings, 0);
  hardware.reset();
  EXPECT_EQ(take_faults(), 0U) << "a stand-in met a fault";
  EXPECT_EQ(blocks_in_use(), blocks_before_) << "the pipeline leaked";
  for (const std::string& setting : options_.environment) unsetenv(name_of(setting).c_str());
}

void rig::plug_in(const rig_options& options) {
  // Must come before `options_` is replaced, because stop() unsets the variables that the old
  // options name.
  stop();
  options_ = options;
  options_.board.record = options.record;
  faults_before_ = standin::fault_count();
  blocks_before_ = blocks_in_use();
  // Set before the host exists, so that the pipeline finds them from its first call on.
  for (const std::string& setting : options.environment) setenv(name_of(setting).c_str(), value_of(setting).c_str(), 1);
  hardware.emplace(options_.board);
  if (options.record) calls.emplace();
}

bool rig::set_up_device() {
  standin::device_options options = standin::options_for(*hardware);
  options.entry_point = tka_dp_init;
  options.threads = options_.threads;
  return host.emplace(options).ready();
}

void rig::open_window() {
  window.emplace(*host, options_.window);
  if (options_.visible) window->set_visible(*options_.visible);
}

u32 rig::create_context() {
  gl = &context.emplace(*host);
  ci = gl->ctx_info_ptr;
  return gl->make_current(*window);
}

void rig::settle(u32 mode) {
  glBegin(mode);
  glEnd();
  forget_all();
}

void rig::forget_all() {
  for (usize i = 0; i < hardware->mapping_count(); ++i) forget(hardware->mapping_at(i));
  if (calls) calls->take();
}

standin::mapping& rig::device() {
  return gl != nullptr && gl->dev_base != nullptr ? hardware->mapping_of(gl->dev_base) : hardware->mapping_at(0);
}

u32& rig::color_at(s32 x, s32 y, bool front) {
  const drawable_info& info = *window->drawable_info_ptr;
  // A front_mpg or back_mpg other than 0 puts that side in buffer b.
  const bool second = (front ? info.front_mpg : info.back_mpg) != 0;
  const clip_rect at = standin::on_screen({x, y, 1, 1}, window->system.box());
  return hardware->pixels.color(second ? standin::color_buffer::b : standin::color_buffer::a, at.x0, at.y0);
}

u32& rig::depth_stencil_at(s32 x, s32 y) {
  const clip_rect at = standin::on_screen({x, y, 1, 1}, window->system.box());
  return hardware->pixels.depth_stencil(at.x0, at.y0);
}

u64 rig::take_faults() {
  const u64 now = standin::fault_count();
  return now - std::exchange(faults_before_, now);
}

}  // namespace hxr::test
