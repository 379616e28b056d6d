// What a device model provides, so that the bus of libhxr_sim.so can call it. Only bus.h uses these.
#pragma once

#include "hxr/types.h"

namespace hxr {

// The device file. Results and errno are those of the system calls, but a failed mapping is null.
HXR_EXPORT int hxr_model_open(const char* path);
HXR_EXPORT void hxr_model_close(int fd);
HXR_EXPORT u8* hxr_model_map(int fd, usize bytes);
HXR_EXPORT void hxr_model_unmap(u8* window, usize bytes);
HXR_EXPORT int hxr_model_ioctl(int fd, u32 request, void* argument);

// One access of 1, 2, 4, 8 or 64 bytes to a register or to the read-back area. A store returns how many FIFO entries
// it took: none when it goes on filling the eight stream bytes that the store before it began.
HXR_EXPORT s32 hxr_model_store(u8* address, const void* value, usize bytes);
HXR_EXPORT void hxr_model_load(const u8* address, void* value, usize bytes);

// Plain memory that stands for a row of a frame-buffer view until it is closed; with `load` it holds the row's pixels,
// and with `store` they become fragments. A row that lies in no window stands for itself.
HXR_EXPORT u8* hxr_model_open_row(const u8* address, usize bytes, bool load);
HXR_EXPORT void hxr_model_close_row(const u8* address, u8* row, usize bytes, bool store);

HXR_EXPORT void hxr_model_reserved(const u8* window, s32 entries);
HXR_EXPORT void hxr_model_fault(const u8* window, const char* what);

}  // namespace hxr
