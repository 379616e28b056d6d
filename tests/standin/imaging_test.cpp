// The imaging library as the pipeline may rely on it, and no further: what its contract leaves out is a fault.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "hxr/host_imaging.h"
#include "standin/faults.h"
#include "tests/support/fixture.h"

namespace hxr::test {
namespace {

using testing::ElementsAreArray;

// Counts the faults of the work alone and keeps their messages out of the test's output.
// GoogleTest allows one capture of stderr at a time, so the work must not start another.
u64 faults_of(const std::function<void()>& work) {
  const u64 before = standin::fault_count();
  testing::internal::CaptureStderr();
  work();
  testing::internal::GetCapturedStderr();
  return standin::fault_count() - before;
}

// The contract covers 8 or 16 bits with 1 or 4 components. Two components are refused here, which
// is why the expansion test below fills in its records by hand.
TEST(imaging_stand_in, sets_up_only_the_records_that_its_contract_names) {
  const struct {
    s32 bits, components;
    bool taken;
  } cases[] = {
      {8, 1, true},   {16, 1, true}, {8, 4, true},  {16, 4, true},  {8, 2, false},  {8, 3, false},
      {16, 2, false}, {8, 0, false}, {8, 5, false}, {12, 1, false}, {32, 4, false},
  };
  const std::array<u8, 64> data{};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.components << " components");
    qm_image image{};
    // A value that no case asks for, so a refused call that wrote to the record would be noticed.
    image.bits = -1;
    EXPECT_EQ(faults_of([&] { qm_initimage(&image, c.bits, c.components, 3, 2, data.data(), 0); }), c.taken ? 0U : 1U);
    if (!c.taken) {
      EXPECT_EQ(image.bits, -1) << "a refused record is left as it was";
      continue;
    }
    EXPECT_EQ(image.bits, c.bits);
    EXPECT_EQ(image.components, c.components);
    EXPECT_EQ(image.component_mask, c.components == 4 ? 0xfU : 1U);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.data, data.data());
    // For 16 bits and 4 components this is 3 * 4 * 16 / 8 = 24 bytes, with no padding between
    // rows.
    EXPECT_EQ(image.row_stride, 3 * c.components * c.bits / 8);  // our own choice: the contract leaves it to the user
  }
}

// Two pixels, over a frame buffer that holds alpha 0x11, blue 0x22, green 0x33 and red 0x44 in each.
TEST(imaging_stand_in, an_expansion_writes_only_the_components_that_its_mask_names) {
  using pixels = std::array<u8, 8>;
  const std::array<u8, 4> luminance_alpha{0x80, 0x90, 0xa0, 0xb0};  // (luminance, alpha) twice
  const std::array<u8, 2> luminance{0x80, 0xa0};
  const std::array<s16, 2> wide_luminance{0x4000, 0x5000};  // 0x80 and 0xa0 on 8 bits
  const void* const la = luminance_alpha.data();
  const void* const l8 = luminance.data();
  const void* const l16 = wide_luminance.data();
  const struct {
    const char* name;
    luminance_expansion* expand;
    s32 bits, components;
    const void* source;
    // Bit 0 stands for alpha, the first byte of a pixel, then come blue, green and red: 0xa writes
    // blue and red. A bit above these four, as in 0x1f, is a fault and leaves the pixels as they
    // were. A source without alpha gives 0xff where alpha is asked for.
    u32 mask;
    pixels expected;
    u64 faults = 0;
  } cases[] = {
      // clang-format off
      {"all", qm_expand_la8_abgr, 8, 2, la, 0xf, {0x90, 0x80, 0x80, 0x80, 0xb0, 0xa0, 0xa0, 0xa0}},
      {"alpha", qm_expand_la8_abgr, 8, 2, la, 0x1, {0x90, 0x22, 0x33, 0x44, 0xb0, 0x22, 0x33, 0x44}},
      {"colour", qm_expand_la8_abgr, 8, 2, la, 0xe, {0x11, 0x80, 0x80, 0x80, 0x11, 0xa0, 0xa0, 0xa0}},
      {"blue, red", qm_expand_la8_abgr, 8, 2, la, 0xa, {0x11, 0x80, 0x33, 0x80, 0x11, 0xa0, 0x33, 0xa0}},
      {"none", qm_expand_la8_abgr, 8, 2, la, 0, {0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44}},
      {"a fifth component", qm_expand_la8_abgr, 8, 2, la, 0x1f, {0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44}, 1},
      {"green of luminance", qm_expand_l8_abgr, 8, 1, l8, 0x4, {0x11, 0x22, 0x80, 0x44, 0x11, 0x22, 0xa0, 0x44}},
      {"alpha of luminance", qm_expand_l8_abgr, 8, 1, l8, 0x1, {0xff, 0x22, 0x33, 0x44, 0xff, 0x22, 0x33, 0x44}},
      {"red of 16 bits", qm_cast_16_8_l_expand_to_abgr, 16, 1, l16, 0x8,
       {0x11, 0x22, 0x33, 0x80, 0x11, 0x22, 0x33, 0xa0}},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled anew for each case, so that a byte the mask leaves out can be told from one that an
    // earlier case wrote.
    pixels frame_buffer{0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44};
    // Two components give the mask 3 and a stride of 2 * 2 * 8 / 8 = 4 bytes. The const_cast is
    // needed because the record's data pointer is not const, though the source serves for reading.
    const qm_image from{.bits = c.bits,
                        .components = c.components,
                        .component_mask = (1U << c.components) - 1,
                        .width = 2,
                        .height = 1,
                        .data = static_cast<u8*>(const_cast<void*>(c.source)),
                        .row_stride = 2 * c.components * c.bits / 8};
    const qm_image to{.bits = 8,
                      .components = 4,
                      .component_mask = 0xf,
                      .width = 2,
                      .height = 1,
                      .data = frame_buffer.data(),
                      .row_stride = 8};
    EXPECT_EQ(faults_of([&] { c.expand(c.mask, &to, &from); }), c.faults);
    EXPECT_THAT(frame_buffer, ElementsAreArray(c.expected));
  }
}

using imaging_on_the_device = pipeline_test;

// The frame buffer forgets a row at the next store, so what the mask leaves out must be read before it is written back.
TEST_F(imaging_on_the_device, an_expansion_under_a_mask_keeps_the_other_colours_of_the_frame_buffer) {
  const std::array<u8, 2> luminance{0x80, 0xa0};
  const screen_box& box = window->system.box();
  // A row of the frame buffer takes 8192 bytes and a pixel 4. Rows count downwards while GL counts
  // y upwards, so window row 0 is the last row of the box.
  u8* corner = gl->dev_base + 0x1000000 + (box.y + box.height - 1) * 8192 + box.x * 4;  // window pixel (0, 0)
  // The pixels must hold known colours before the raster operation begins, because the masked
  // write has to bring back their red and blue.
  color_at(0, 0) = 0x443322, color_at(1, 0) = 0x665544;
  // The device is set up for direct drawing between this call and raster_end, so the expansion has
  // to run inside the pair.
  gl->dp_procs.raster_begin(gl, raster_op_code::draw, GL_LUMINANCE, GL_UNSIGNED_BYTE);
  qm_image from{}, to{};
  qm_initimage(&from, 8, 1, 2, 1, luminance.data(), 0);
  qm_initimage(&to, 8, 4, 2, 1, corner, 0);
  qm_expand_l8_abgr(0x4, &to, &from);  // green alone
  gl->dp_procs.raster_end(gl, raster_op_code::draw);
  // Of 0x443322 the middle byte, green, becomes 0x80; blue 0x44 and red 0x22 are as before.
  EXPECT_EQ(color_at(0, 0), 0x448022U);
  EXPECT_EQ(color_at(1, 0), 0x66a044U);
}

}  // namespace
}  // namespace hxr::test
