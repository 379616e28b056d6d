#include "entry/current.h"
#include "entry/lifecycle.h"
#include "entry/options.h"
#include "entry/tables.h"
#include "hxr/host_calls.h"
#include "state/threads.h"
#include "texture/loads.h"

namespace hxr {
namespace {

// The place for set-up that is not particular to this device. There is none.
void tka_hxr_generic_init_context(gl_context* /*gl*/) {}

// Several threads may be making contexts, or reading these, so only the first context writes them.
void set_device_flags(gl_device& device) {
  const std::scoped_lock lock(device.dp_info->thread_table_lock);
  if (device.device_flag1 == 1 && device.device_flag2 == 1 && device.device_word1 == 0) return;
  device.device_flag1 = 1;
  device.device_flag2 = 1;
  device.device_word1 = 0;
}

// Tells the host the units of device coordinates and colours, and some constants whose meaning is its own.
void describe_device_to_host(gl_context* gl) {
  constexpr f32 subpixels = 65536;
  constexpr f32 depth_scale = 1.75F;
  constexpr f32 sample_offset = 32112.64F;  // 0.49 of a pixel: the device samples at whole coordinates
  constexpr f32 color_scale = 511.0F / 512;
  constexpr u32 device_param_a = 0x2e23f7c;
  constexpr u32 device_param_b = 0x1ff7ffe;

  set_device_flags(*gl->device);
  tkaDrdDpSetScaleTrans(gl, subpixels, subpixels, depth_scale, -sample_offset, sample_offset, 0,
                        depth_stencil::depth_one);
  tkaSetColorScale(gl, color_scale);
  gl->device_param_a = device_param_a;
  gl->device_param_b = device_param_b;
  gl->device_param_c = 1;
}

}  // namespace

u32 tka_hxr_create_context(gl_context* gl) {
  dp_procs& procs = gl->dp_procs;
  procs.init_context = tka_hxr_init_context;
  procs.make_current = tka_hxr_make_current;
  procs.use_context = tka_hxr_use_context;
  procs.context_destroy = tka_hxr_context_destroy;
  procs.get_device_maximums = tka_hxr_get_device_maximums;
  return 1;
}

ctx_info* tka_hxr_init_context(gl_context* gl) {
  const bool line_caps = !is_option_set("ZEQ_TKA_HXR_NO_LINE_CAP");
  ctx_info* ci = gl->ctx_info_ptr = make_owned<ctx_info>().release();
  if (ci == nullptr) return nullptr;
  dp_info& dp = device_of(gl);
  const thr_info* entry = tka_hxr_get_thr_info(&dp);
  if (entry == nullptr) return ci;
  gl->dev_base = entry->window_base;

  install_slots(gl->dp_procs, dp);
  tkaSetRenderLevel(gl, render_class::host_own, render_level::rasterizer);
  init_prim_info(*ci, dp, line_caps);
  init_texture_clut(gl);
  tka_hxr_generic_init_context(gl);
  describe_device_to_host(gl);
  // Another context may be current on this mapping, with an estimate of the free entries from before these stores.
  fifo_of(gl).drain_wait(0);
  ci->usable = true;
  return ci;
}

void tka_hxr_context_destroy(gl_context* gl) { const owned<ctx_info> ci(std::exchange(gl->ctx_info_ptr, nullptr)); }

void tka_hxr_get_device_maximums(gl_context* /*gl*/, device_limits* limits) {
  *limits = {.limit_count_a = 32,
             .limit_count_b = 13,
             .limit_max_a = 100,
             .limit_step_a = 1,
             .limit_max_b = 15,
             .limit_step_b = 1,
             .limit_flag = 1};
}

}  // namespace hxr
