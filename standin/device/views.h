// The frame-buffer views of the window, a row at a time. A row must be whole pixels of one line of the screen.
#pragma once

#include <span>

#include "standin/device/pixel_processor.h"

namespace hxr::standin {

void store_view_row(pixel_processor& pixels, usize offset, std::span<const u8> bytes);
void load_view_row(board& device, const register_bank& regs, usize offset, std::span<u8> bytes);

}  // namespace hxr::standin
