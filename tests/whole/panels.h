// A picture that takes every subsystem to draw: a row of panels, in each of which another road paints the same emblem.
#pragma once

#include "tests/support/fixture.h"

namespace hxr::test {

inline constexpr s32 panel_size = 32;
inline constexpr screen_box panels_box{101, 57, 9 * panel_size, panel_size};

// What shows of the window. Every panel has the same rows, so no copy or read takes a hidden pixel to a visible one.
std::vector<window_rect> stripes_with_two_holes();
std::vector<window_rect> stripes_for_two_passes();  // under HXR_NO_WID_CLIP

// The textures and the display list, once for a share group.
void define_panels();

// With the current context.
void draw_panels();

// Draws on a blank window, and says which pixel is the first that is wrong.
testing::AssertionResult draws_the_panels(standin::screen& pixels, const std::vector<window_rect>& visible);

}  // namespace hxr::test
