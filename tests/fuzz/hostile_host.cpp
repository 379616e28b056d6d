/*
 * Plays one run of the fuzzer against the pipeline and says what went wrong. The first record
 * chooses the environment, the board and the first window and context; each later record picks a
 * call from a table, which is made only if its conditions hold. All of this works on one
 * hostile_host, whose calls_to_come shrinks as records are used, also by the calls nested in a
 * display list. After the last call, contexts, windows and device are torn down in that order, and
 * only then are faults, leaks and open descriptors looked for.
 */
#include "tests/fuzz/hostile_host.h"

#include <cfenv>
#include <cstdlib>

#include "hxr/os.h"
#include "standin/faults.h"

namespace hxr::fuzz {
namespace {

// Some single calls are slow in the device model, and a run of them would pass for a hang.
constexpr u64 most_vertices = 50'000;

// What has to exist before a call is made. A window also requires a current context.
enum class needs { nothing, context, window };

struct kind_of_call {
  call* make;
  needs condition;
};

// The corpus names these by their places. Some stand twice, to come more often.
constexpr kind_of_call calls[] = {
    {open_window, needs::nothing},
    {change_window, needs::nothing},
    {create_context, needs::nothing},
    {make_current, needs::nothing},
    {fail_memory, needs::nothing},
    {switch_capability, needs::context},
    {switch_capability, needs::context},
    {switch_capability, needs::context},
    {change_transform, needs::context},
    {change_lighting, needs::context},
    {change_lighting, needs::context},
    {change_rasterization, needs::context},
    {change_fragment_state, needs::context},
    {change_frame_buffer_state, needs::context},
    {change_pixel_state, needs::context},
    {start_texturing, needs::context},
    {change_texture, needs::context},
    {change_texturing, needs::context},
    {move_pixels, needs::context},
    {move_pixels, needs::context},
    {draw_buffers, needs::window},
    {draw_buffers, needs::window},
    {draw_arrays, needs::window},
    {draw_arrays, needs::window},
    {draw_immediate, needs::window},
    {draw_compressed, needs::window},
    {compile_list, needs::window},
    {draw_list, needs::window},
    {call_nested, needs::window},
    {call_other_slot, needs::window},
    {clear_or_accumulate, needs::window},
    {change_rasterization, needs::context},
};

// A name may stand here with several values. The one that is set last wins, and run() clears them
// all at the end.
constexpr std::pair<const char*, const char*> options[] = {
    {"TKA_NO_VBLANK", ""},
    {"HXR_NO_XNP", ""},
    {"HXR_NO_FAST_FILL", ""},
    {"HXR_NO_PAGE_FILL", ""},
    {"HXR_NO_DB", ""},
    {"HXR_NO_WLUT", ""},
    {"HXR_NO_VP_CLIP", ""},
    {"HXR_NO_WID_CLIP", ""},
    {"HXR_NO_MC", ""},
    {"HXR_NO_DC", ""},
    {"HXR_NO_LOD", ""},
    {"HXR_IMM_TEXTURE", ""},
    {"HXR_FCORE_LIGHTING", ""},
    {"HXR_NO_DC_WIDE_LINE", ""},
    {"HXR_USE_SW_TEXTURE", ""},
    {"HXR_COMPLIANT_BIG_POINTS", ""},
    {"HXR_FP_LIGHTING", ""},
    {"HXR_SWAP_BUFFER_SYNC", ""},
    {"HXR_USE_BP", "1"},
    {"HXR_ABGR_READPIXELS", "FAST"},
    {"ZEQ_TKA_NO_HW_CG", ""},
    {"ZEQ_TKA_HXR_NO_LINE_CAP", ""},
    {"TKA_FORCE_GAMMA", "NEVER"},
    {"TKA_FORCE_GAMMA", "ALWAYS"},
    {"TKA_FORCE_GAMMA", "%s"},
    {"HXR_DC_BATCH_SIZE", "-99999999999999999999"},
    {"HXR_FEM", "fffffffffff"},
    {"HXR_FEM_TEX", "no number"},
};

void choose_options(input& in) {
  for (int i = 0; i < 3; ++i) {
    // The range is twice the table, so about half of the draws set nothing.
    const u32 option = in.below(2 * std::size(options));
    if (option < std::size(options)) setenv(options[option].first, options[option].second, 1);
  }
}

// The low bits of one byte are separate switches, and the last needs two of them, so it comes up
// one time in four. 0x1a gives a stereo board without page fill.
standin::board_config choose_board(input& in) {
  const u8 kind = in.byte();
  return {.device_id = (kind & 1) != 0 ? device_attribute::masked_wid_board : 0,
          .stereo = (kind & 2) != 0,
          .high_resolution = (kind & 4) != 0,
          .no_page_fill = (kind & 0x18) == 0x18,
          .hw_caps = in.wild() ? in.word() : standin::board_config{}.hw_caps,
          .draw = false,
          .most_vertices = most_vertices};
}

// False when the pipeline could not set the device up.
bool set_the_scene(hostile_host& host, input in) {
  using enum standin::window_planes;
  // The environment has to be complete before the device is loaded further down, and so do the
  // failures of memory and of device requests, if loading is to meet them.
  choose_options(in);
  host.planes = in.one_of({true_color, true_color, color_index, overlay});
  standin::simulated_device& hardware = host.hardware.emplace(choose_board(in));
  if (in.wild()) fail_memory(host, in);
  if (in.wild())
    hardware.fail.requests = {in.one_of({device_request::information, device_request::attributes,
                                         device_request::wlut_post, device_request::draw_active})};
  const standin::device_options loading{
      .path = hardware.path(), .entry_point = tka_dp_init, .threads = in.one_of({1U, 4U})};
  // A device that does not come up is no complaint in itself. run() still tears down and makes its
  // checks.
  if (!host.device.emplace(loading).ready()) return false;

  open_window(host, in);
  create_context(host, in);
  return true;
}

bool can_make(hostile_host& host, const kind_of_call& kind) {
  // A display list holds nothing that concerns windows or contexts.
  if (kind.condition == needs::nothing) return host.list_depth == 0;
  // host.gl() dereferences the current context, so this test has to come before the next line.
  if (standin::current_context() == nullptr) return false;
  return kind.condition == needs::context || host.gl().draw_drawable->not_window == 0;
}

// False when the run is over.
bool make_next_call(hostile_host& host) {
  const u64 vertices = host.hardware->engine_vertices + host.hardware->rasterizer_vertices;
  // Bytes at the end that do not fill a record are ignored. A complaint also stops the run, so
  // that the first one is not overwritten by later calls.
  if (host.calls_to_come.size() < record_bytes || !host.complaint.empty() || vertices >= most_vertices) return false;
  input in(host.calls_to_come.first<record_bytes>());
  // The record is taken off before the call is made, because call_nested comes back here and must
  // find the next one. It is used up even if can_make refuses the call.
  host.calls_to_come = host.calls_to_come.subspan(record_bytes);

  const kind_of_call& kind = in.one_of(calls);
  if (can_make(host, kind)) kind.make(host, in);
  // Looked at after each call, so that the complaint arises close to its cause.
  for (const auto& window : host.windows)
    if (window && window->system.locked()) host.complaint = "a drawable is still locked";
  return true;
}

}  // namespace

void hostile_host::with_traps(u32 mask, const std::function<void()>& bracket) {
  if (list_depth == 0) fpsetmask(mask);
  // Read back, not taken from `mask`: where traps are missing the two differ, and a comparison
  // with `mask` would blame the bracket.
  const int before = fegetexcept();  // not every processor can trap
  bracket();
  if (fegetexcept() != before) complaint = "a bracket has changed the floating-point mask";
  fpsetmask(0);
}

// The next few calls come from a display list.
void call_nested(hostile_host& host, input& in) {
  // Inexact is left out because almost any rounded result raises it.
  host.with_traps(FE_ALL_EXCEPT & ~FE_INEXACT, [&] {
    host.slots().call_list_begin(&host.gl());
    ++host.list_depth;
    // Makes up to five calls from the records that follow this one. If the run ends sooner the
    // loop stops, but the list is still closed below.
    for (u32 left = in.below(6); left > 0 && make_next_call(host);) --left;
    --host.list_depth;
    host.slots().call_list_end(&host.gl());
  });
}

void fail_memory(hostile_host& host, input& in) {
  // Drawn in a statement of its own, since the order in which two arguments are worked out is not
  // fixed.
  const s64 granted = in.below(12);
  host.memory.emplace(granted, in.one_of({1, 1, 2, 8}));
}

std::string run(std::span<const u8> bytes) {
  if (bytes.size() < record_bytes) return {};
  // Both counts are taken before the host exists, so that faults and blocks from earlier runs in
  // this process are not held against this one.
  const u64 faults = standin::fault_count();
  const s64 blocks = test::blocks_in_use();

  hostile_host host;
  host.calls_to_come = bytes.subspan(record_bytes);
  if (set_the_scene(host, input(bytes.first<record_bytes>())))
    while (make_next_call(host)) continue;

  // Contexts go before the windows and the device that they may use. The hardware stays, because
  // its log is read afterwards.
  for (auto& context : host.contexts) context.reset();
  for (auto& window : host.windows) window.reset();
  host.device.reset();
  // The environment belongs to the process, and without this the next run would inherit these
  // options and could not be repeated alone.
  for (const auto& option : options) unsetenv(option.first);

  const standin::driver_log driver = host.hardware->log();
  // The first finding is the one returned, so a complaint from the calls is reported only when
  // these three checks pass.
  if (standin::fault_count() != faults) return "a stand-in has met a fault";
  if (test::blocks_in_use() != blocks) return "the pipeline has leaked memory";
  if (driver.open_descriptors != 0 || driver.live_mappings != 0) return "the pipeline has left the device open";
  return host.complaint;
}

}  // namespace hxr::fuzz
