// The pipeline's record of a device, with the mapping of each thread that draws on it.
#pragma once

#include <atomic>
#include <mutex>

#include "device/fifo.h"
#include "hxr/gl_device.h"
#include "state/memory.h"

namespace hxr {

// What the environment asked for when the device was set up.
struct dp_options {
  u32 fem = 0x3f;
  u32 fem_tex = 0x3c;
  u32 fem_geom = 3;
  s32 force_gamma = 0;  // 1 always, -1 never
  bool fcore_lighting = false;
  bool no_db = false;
  bool no_fast_fill = false;
  bool no_page_fill = false;
  bool no_vp_clip = false;
  bool no_vblank = false;
  bool no_wid_clip = false;
  bool no_wlut = false;
  bool use_xnp = true;
  u8 use_bp = 0;  // the low byte of the number given; any but 0 turns buffered immediate mode on
  bool no_mc = false;
  bool no_dc = false;
  bool no_lod = false;
  bool imm_texture = false;
  bool abgr_readpixels = true;  // GL_ABGR_EXT reads give alpha 255, not the x plane
  bool use_sw_texture = false;
  bool compliant_big_points = false;
  bool fp_lighting = false;
  bool swap_buffer_sync = false;
  s32 dc_batch_size = 20;
  bool no_dc_wide_line = false;
};

// One entry of the thread table: a view of a mapping that the device record owns.
struct thr_info {
  s32 fd = -1;
  u8* window_base = nullptr;
  s32 fifo_count = 0;  // for stores made without a context
  bool set_up = false;
};

inline fifo fifo_of(thr_info& entry) { return {entry.window_base, entry.fifo_count}; }

// A descriptor of the device file and its mapping, kept until the device is released.
struct device_mapping {
  device_mapping() = default;
  device_mapping(const device_mapping&) = delete;
  device_mapping& operator=(const device_mapping&) = delete;
  ~device_mapping();

  s32 fd = -1;
  u8* window_base = nullptr;
  owned<device_mapping> next;
};

struct dp_info : dp_options {
  buffer<char> device_path;
  bool multi_thread = false;
  u32 thread_count = 0;
  buffer<thr_info> thread_table;
  owned<device_mapping> mappings;  // every one ever made: entries can come to share one, or lose theirs
  std::mutex thread_table_lock;    // threads whose identities agree in the low bits share an entry

  driver_record device_attributes{};
  bool fb_stereo = false;
  u8 fb_hires = 0;  // 0 or device_information::high_resolution
  // Reserved for the pixel reads and copies; 0 after set-up.
  u8 readback_flag = 0;
  u32 readback_word = 0;
  u32 cg_level = 0;
  std::atomic<bool> cg_setup_done = false;
  // One past the highest ctx_index at which a context has made a texture record: no object holds one beyond it. It only
  // grows, under the mutex of the object whose record raised it.
  std::atomic<u32> texture_record_slots = 0;

  u32 attribute(usize word) const { return load_big_endian<u32>(&device_attributes[word * sizeof(u32)]); }

  bool decompresses_geometry() const { return cg_level >= 2; }

  bool masks_wids() const {
    using namespace device_attribute;
    return (attribute(device_id_word) & board_mask) == masked_wid_board;
  }
};

}  // namespace hxr
