// The host's record of a device, and the one symbol by which the host finds the pipeline.
#pragma once

#include "hxr/types.h"

namespace hxr {

struct gl_device_desc {
  static constexpr u32 format = 8;  // the only layout that the pipeline knows

  u32 desc_format;
  u32 desc_flags;
  u8 desc_byte;
  const char* device_name;
  const char* device_version;
  const char* package_name;
};

struct gl_device {
  u32 interface_version;
  // 1 with *result set, or 0. The thread count should be a power of two.
  u32 (*device_init)(u32, const char* path, u32 thread_count, u32, u32 format, s32 extra, gl_device_desc* desc,
                     struct dp_info** result);
  u32 (*create_context)(gl_context*);
  u32 (*create_drawable)(gl_drawable*);
  void (*free_dp_info)(gl_device*);
  struct dp_info* dp_info;  // the host keeps the result of device_init here

  // Written by context initialisation; their meaning is the host's.
  u8 device_flag1;
  u8 device_flag2;
  u32 device_word1;
};

// Stamps the interface version and the four entry points into the record, and returns 1.
HXR_EXPORT u32 tka_dp_init(gl_device* device);

}  // namespace hxr
