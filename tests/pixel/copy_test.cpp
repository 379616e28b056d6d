/*
 * Checks glCopyPixels by painting a known pattern, copying part of it and working out what each
 * pixel should hold as though the source had been read whole beforehand. The cases vary what makes
 * that hard: overlap, a window cut into pieces, two buffers in one word, clipping at the window
 * and the screen, and two eyes. Others take away memory or let the host's pixel transfer fail, to
 * see how much is copied before the copy gives up. The raster position must be set before each
 * copy, since it is the destination.
 */
#include <climits>
#include <cmath>

#include "tests/pixel/pixel_rig.h"

namespace hxr::test {
namespace {

using testing::ElementsAre;
using copy_pixels = pixel_test;

const std::vector<window_rect> whole{{0, 0, 256, 192}};
// The pieces meet near (15, 12) without lining up and are not in order. Row 11 from column 15 on
// belongs to none of them and is hidden.
const std::vector<window_rect> quarters{{0, 0, 15, 12}, {16, 12, 30, 30}, {0, 12, 16, 30}, {15, 0, 30, 11}};

TEST_F(copy_pixels, overlapping_copies_are_as_if_the_whole_source_had_been_read_first) {
  for (const bool rgba : {true, false}) {
    start(rgba ? rig_options{} : index_window);
    glDrawBuffer(GL_FRONT_AND_BACK), glReadBuffer(GL_FRONT);
    const u32 planes = window->drawable_info_ptr->front().pixel_mask;
    for (const auto& visible : {whole, quarters}) {
      window->set_visible(visible);
      // Nine directions, with and without a pixel transfer by the host. Way 0 moves by (-2, -3),
      // way 4 not at all, and way 13 repeats way 4 with the transfer.
      for (s32 way = 0; way < 18; ++way) {
        const s32 dx = 2 * (way % 3 - 1), dy = 3 * (way / 3 % 3 - 1);
        gl->pixel_transfer_flags = static_cast<u32>(way / 9);
        paint_pattern(40, 30);
        glWindowPos2i(5 + dx, 4 + dy);
        glCopyPixels(5, 4, 25, 20, GL_COLOR);

        const window_rect target{5 + dx, 4 + dy, 25, 20};
        for (const bool front : {true, false}) {
          expect_colors(
              40, 30,
              [&](s32 x, s32 y) {
                // Only the drawable's own planes are copied. What is copied always comes from the
                // front pattern, while the remaining bits keep the pattern of the buffer being
                // looked at.
                const u32 copied = contains({&target, 1}, x, y) && contains(visible, x, y) ? planes : 0;
                return (copied != 0 ? pattern(x - dx, y - dy, true) & copied : 0) | (pattern(x, y, front) & ~copied);
              },
              front);
        }
        ASSERT_FALSE(HasFailure()) << (rgba ? "colours" : "indexes") << ", " << visible.size() << " pieces, way "
                                   << way;
      }
    }
  }
}

// Here the destination's top left pixel, its first in memory, is the source's bottom right, its last: screen pixel
// (130, 218). A forward copy would write the source's first pixel there before reading it.
TEST_F(copy_pixels, a_destination_that_begins_on_the_last_pixel_of_its_source_is_copied_backwards) {
  paint_pattern(60, 50);
  calls->take();
  glWindowPos2i(29, 11);
  glCopyPixels(5, 30, 25, 20, GL_COLOR);
  // 100 bytes are 25 pixels of four bytes, and 8192 is the distance between two rows of the frame
  // buffer.
  EXPECT_THAT(calls->take("qm_gcopy"), ElementsAre(call("qm_gcopyrl_f2f", 8192, 100, 20, 8192)));
  expect_colors(60, 50, [](s32 x, s32 y) {
    return x >= 29 && x < 54 && y >= 11 && y < 31 ? pattern(x - 24, y + 19) : pattern(x, y);
  });
}

TEST_F(copy_pixels, indexes_in_two_planes_are_both_copied_from_the_old_front) {
  start({.window = {.planes = window_planes::color_index,
                    .adjust_device_info = [](auto& info) { info.pg_code[0] = 2, info.pg_code[1] = 1; }}});
  const auto planes = [&](s32 x) -> u32& { return color_at(x, 0, true); };  // red is the front, green the back
  // Both planes lie in one word. If the front were copied first and then read again for the back,
  // pixel 2 would get the new value of pixel 1 instead of the old 2.
  planes(0) = 1, planes(1) = 2, planes(2) = 3;
  glDrawBuffer(GL_FRONT_AND_BACK), glReadBuffer(GL_FRONT);
  glWindowPos2i(1, 0);
  glCopyPixels(0, 0, 3, 1, GL_COLOR);
  EXPECT_THAT((std::array{planes(0), planes(1), planes(2), planes(3)}), ElementsAre(1, 0x101, 0x202, 0x303));
}

TEST_F(copy_pixels, needs_memory_only_when_pieces_interfere) {
  window->set_visible(quarters);
  paint_pattern(40, 30);
  const failing_memory none;
  // Moving by one pixel across the pieces makes one piece's target another's source, which needs a
  // buffer. Without memory the copy is given up whole and the pattern stays as it was.
  glWindowPos2i(12, 9);
  glCopyPixels(11, 8, 8, 8, GL_COLOR);
  expect_colors(40, 30, [](s32 x, s32 y) { return pattern(x, y); });

  forget_all();
  gl->raster_pos[2] = 0.5F;
  // The source is now clear of the target, which still starts at (12, 9), so the copy succeeds
  // although memory is still failing.
  glCopyPixels(30, 20, 8, 8, GL_COLOR);
  EXPECT_EQ(color_at(19, 16), pattern(37, 27));
  EXPECT_THAT(take_writes(device()), testing::IsSupersetOf(stores{{CONST_Z, 0x7fc0000}, {PPC, 0xc2}}));
  expect_images_restored();
}

TEST_F(copy_pixels, what_is_cut_off_the_source_moves_the_destination) {
  paint_pattern(40, 30);
  glWindowPos2i(20, 10);
  // Three columns and two rows of the source lie outside the window. The 2 by 2 pixels left land
  // at (23, 12), not at the raster position.
  glCopyPixels(-3, -2, 5, 4, GL_COLOR);
  expect_colors(40, 30, [](s32 x, s32 y) {
    return x >= 23 && x < 25 && y >= 12 && y < 14 ? pattern(x - 23, y - 12) : pattern(x, y);
  });

  // So does what the window has off the screen: here four columns and two rows.
  start({.window = {.box = {-4, 2000, 50, 50}}});
  // The first source pixel that is on the screen, at screen position (0, 2047). It must arrive at
  // the raster position plus (4, 2).
  color_at(4, 2) = 0x123456;
  glWindowPos2i(20, 10);
  glCopyPixels(0, 0, 5, 3, GL_COLOR);
  EXPECT_EQ(color_at(24, 12), 0x123456U);
  EXPECT_EQ(take_row_count(), 2U);
}

TEST_F(copy_pixels, empty_sizes_and_wild_positions_touch_nothing) {
  const window_rect nothing[] = {
      {0, 0, 0, 5}, {9, 9, -5, -5}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, 0, INT_MAX, 5}};
  // Called below the GL entry, which would refuse negative sizes with an error before the pipeline
  // saw them.
  for (const window_rect& r : nothing) gl->dp_procs.copy_pixels(gl, r.x, r.y, r.width, r.height, GL_COLOR);
  // 2.1e9 still fits a 32-bit integer, but adding a size near INT_MAX to it would not.
  for (const f32 far : {NAN, -INFINITY, 2.1e9F}) {
    gl->raster_pos[1] = far;
    glCopyPixels(0, 0, INT_MAX, INT_MAX, GL_COLOR);
  }
  EXPECT_EQ(take_row_count(), 0U);
}

TEST_F(copy_pixels, a_failing_transfer_ends_the_copy) {
  window->set_visible(quarters);
  glPixelTransferf(GL_RED_BIAS, 0.008F);  // two steps
  // The first piece is granted its transfer and the second is not, so only the part in the bottom
  // left piece is drawn, up to column 14 and row 11. The two calls are the granted one and the
  // refused one.
  gl->pixels.transfers_granted = 1;
  glWindowPos2i(10, 8);
  glCopyPixels(100, 100, 10, 10, GL_COLOR);
  expect_colors(40, 30, [](s32 x, s32 y) { return x >= 10 && x < 15 && y >= 8 && y < 12 ? 2U : 0; });
  EXPECT_THAT(calls->take("tkaApply"), testing::SizeIs(2));

  const failing_memory none;
  testing::internal::CaptureStderr();
  glWindowPos2i(0, 0);
  glCopyPixels(100, 100, 40, 40, GL_COLOR);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nAssertion failed in module 'm4/jvr_raster' at line 3210\n\tctx_info->scratch != NULL\n\n");
}

TEST_F(copy_pixels, indexes_without_scratch_say_so_in_their_own_words) {
  start(index_window);
  color_at(100, 100) = 5;
  // Source and target are far apart, so it is the transfer alone that makes this copy need scratch
  // memory.
  gl->pixel_transfer_flags = 1;
  const failing_memory none;
  testing::internal::CaptureStderr();
  glWindowPos2i(0, 0);
  glCopyPixels(100, 100, 40, 40, GL_COLOR);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nAssertion failed in module 'm4/jvr_raster' at line 3330\n\tctx_info->scratch != NULL\n\n");
  EXPECT_EQ(color_at(0, 0), 0U);
}

// A transfer that leaves a smaller image, as a convolution does, delivers it to the bottom left corner.
TEST_F(copy_pixels, between_the_eyes_reads_one_and_then_writes_the_other) {
  for (const s32 loss : {0, 3, 30}) {
    start(stereo_window);
    window->set_visible(quarters);
    glDrawBuffer(GL_BACK_RIGHT), glReadBuffer(GL_BACK_LEFT);
    gl->pixel_transfer_flags = loss != 0 ? 1 : 0;
    gl->pixels.transfer_loss = loss;
    paint_pattern(40, 30);
    glWindowPos2i(6, 5);
    glCopyPixels(5, 4, 25, 20, GL_COLOR);

    const window_rect target{6, 5, 25 - loss, 20 - loss};
    expect_pixels(
        40, 30, [&](s32 x, s32 y) { return right_eye_at(x, y); },
        [&](s32 x, s32 y) {
          // With a loss of 3 the image is 22 by 17 and its bottom row comes from source row 7,
          // three above the first. A loss of 30 leaves a target of negative size, so nothing is
          // drawn.
          return contains({&target, 1}, x, y) && contains(quarters, x, y) ? pattern(x - 1, y - 1 + loss) : 0;
        });
    expect_colors(40, 30, [](s32 x, s32 y) { return pattern(x, y); });
    expect_images_restored();
  }
}

}  // namespace
}  // namespace hxr::test
