/*
 * Brings a newly mapped device to its starting state: pixel registers first, then a blank area
 * pattern, then the engine, and last three one-word parameter packets. The register stores use the
 * FIFO of the entry passed in, while the packets look theirs up in the thread table, so that entry
 * must be the calling thread's own and already hold its mapping.
 */
#include "state/cbuf.h"
#include "state/threads.h"

namespace hxr {
namespace {

// Unlike the PPC image of a new context, where z is variable, this takes z from the constant
// source.
constexpr u32 start_up_ppc =
    ppc::color_channel_source::variable | ppc::x_channel_source::wid | ppc::y_channel_source::constant |
    ppc::z_channel_source::constant | ppc::transparent_background::enable | ppc::area_pattern::disable |
    ppc::viewport_clip::disable | ppc::alpha_blend::disable | ppc::depth_cue::disable | ppc::auxiliary_clip::disable;

constexpr u32 start_up_param = 2;

// FBCMP, the raster operation and FBC come from a default register_images, so the device agrees
// with what a new context believes is loaded. The reservation covers exactly these ten stores.
void start_pixel_processor(fifo queue) {
  constexpr register_images fresh;
  reservation out = queue.reserve(10);
  out.store(reg::fifo_status, fifo_status::occlusion_test::off | fifo_status::occlusion_result::clear);
  out.store(reg::wid_match_mask, wid_match_mask::all);
  out.store(reg::start_up_a, 0);
  out.store(reg::start_up_b, 0);
  out.store(reg::start_up_c, depth_stencil::depth_mask);
  out.store(reg::start_up_d, depth_stencil::depth_mask);
  out.store(reg::FBCMP, fresh.fbcmp);
  out.store(reg::raster_op, fresh.raster_op);
  out.store(reg::FBC, fresh.fbc);
  out.store(reg::PPC, start_up_ppc);
}

// A device that is just starting is given twice the room that the stores need.
reservation reserve_twice(fifo queue, s32 entries) {
  static_cast<void>(queue.reserve(entries));
  return queue.reserve(entries);
}

void clear_area_pattern(fifo queue) {
  constexpr std::array<u32, 32> blank{};
  reserve_twice(queue, blank.size()).store_each(high_twin(reg::area_pattern_rows), blank);
}

void start_engine(fifo queue) {
  reservation out = reserve_twice(queue, 7);
  out.store(reg::prim_code, prim_code::restart);
  out.store(reg::unit_control, unit_control::geometry::on);
  out.store(reg::load_mode, load_mode::vertices);
}

}  // namespace

void tka_hxr_init_regs(dp_info* dp, thr_info* entry) {
  fifo queue = fifo_of(*entry);
  start_pixel_processor(queue);
  clear_area_pattern(queue);
  start_engine(queue);

  // The null context makes the packet go through thread_entry(*dp).
  const auto send = [dp](geparam_id id, u32 word) { tka_hxr_output_cbuf(nullptr, dp, id, 1, &word); };
  send(geparam_id::start_up, start_up_param);
  send(geparam_id::filter_split, 1);
  send(geparam_id::stereo, dp->fb_stereo ? 1 : 0);
}

}  // namespace hxr
