/*
 * Opens the device for the host and gives it the entry points to go on with. tka_dp_init fills in
 * the callbacks; through them the host has the device described, mapped and queried into one
 * dp_info, and later has that record freed.
 */
#include <cstring>

#include "entry/lifecycle.h"
#include "entry/options.h"
#include "state/threads.h"

namespace hxr {
namespace {

constexpr u32 interface_version = 0x10000;

bool copy_string(buffer<char>& copy, const char* text) {
  // One more than the length, for the terminator that is copied along.
  const usize bytes = std::strlen(text) + 1;
  if (!copy.allocate(bytes)) return false;
  std::memcpy(copy.data(), text, bytes);
  return true;
}

bool query_device(dp_info& dp, thr_info& entry) {
  driver_record information{};
  if (!bus::control(entry.fd, device_request::information, information.data())) return false;
  // The record is an array of bytes in big-endian order, so the index of the word is turned into a
  // byte offset and the word is converted on loading.
  const u32 configuration = load_big_endian<u32>(&information[device_information::flags_word * sizeof(u32)]);
  dp.fb_stereo = (configuration & device_information::stereo) != 0;
  dp.fb_hires = configuration & device_information::high_resolution;

  if (!bus::control(entry.fd, device_request::attributes, dp.device_attributes.data())) return false;
  dp.cg_level = fifo_of(entry).read(reg::hw_caps) >> hw_caps::cg_level_shift;
  // Has to follow the read of the register, which would otherwise overwrite the 0.
  if (is_option_set("ZEQ_TKA_NO_HW_CG")) dp.cg_level = 0;
  return true;
}

// The record owns all that it opens, so a failure at any step leaves nothing behind.
owned<dp_info> open_device(const char* path, u32 thread_count) {
  owned<dp_info> dp = make_owned<dp_info>();
  if (!dp || !copy_string(dp->device_path, path)) return nullptr;
  tka_hxr_init_env(dp.get());
  dp->multi_thread = thread_count > 1;
  // The opening thread needs an entry even if the host names no threads: 0 and 1 both give a table
  // of one with multi_thread off, and 4 gives a table of four with it on.
  dp->thread_count = std::max(thread_count, 1U);
  if (!dp->thread_table.allocate(dp->thread_count)) return nullptr;

  thr_info& entry = thread_entry(*dp);
  if (!map_device(*dp, entry) || !query_device(*dp, entry)) return nullptr;
  tka_hxr_init_regs(dp.get(), &entry);
  return dp;
}

}  // namespace

u32 tka_dp_init(gl_device* device) {
  device->interface_version = interface_version;
  device->device_init = tka_hxr_device_init;
  device->create_context = tka_hxr_create_context;
  device->create_drawable = tka_hxr_create_drawable;
  device->free_dp_info = tka_hxr_free_dp_info;
  return 1;
}

u32 tka_hxr_device_init(u32, const char* path, u32 thread_count, u32, u32 format, s32 extra, gl_device_desc* desc,
                        dp_info** result) {
  desc->desc_flags = 0;
  desc->desc_format = gl_device_desc::format;
  desc->desc_byte = 0;
  desc->device_version = "1.3";
  // The fields above are filled even for a caller that is turned away here, so it can still read
  // which format is spoken; the names follow only on a match.
  if (format != gl_device_desc::format || extra < 0) return 0;
  desc->device_name = "Maroq-3D";
  desc->package_name = "ZEQWtmv";

  owned<dp_info> dp = open_device(path, thread_count);
  // On failure *result is left untouched.
  if (!dp) return 0;
  *result = dp.release();
  return 1;
}

void tka_hxr_free_dp_info(gl_device* device) {
  // Taking the pointer out first makes a second call find null and do nothing. The thread
  // information is freed while the record still exists; the record itself goes on return.
  const owned<dp_info> dp(std::exchange(device->dp_info, nullptr));
  if (dp) tka_hxr_free_thread_info(dp.get());
}

u32 tka_hxr_get_state_count() { return 0; }

}  // namespace hxr
