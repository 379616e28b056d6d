/*
 * Checks the conversions from floating point to integers and colour bytes at their limits, and the
 * tables that describe the fields of four registers. Conversions are compared value by value. Each
 * table is flattened to one text, so a changed name, value, mask or order makes the comparison
 * fail.
 */
#include "device/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "device/field_tables.h"

namespace hxr::test {
namespace {

TEST(numbers, conversions_truncate_saturate_and_take_not_a_number_as_zero) {
  const struct {
    // 2147483520 is the largest float below 2^31. At 2^31 the signed result saturates while the
    // unsigned one is still exact, and at 2^32 both saturate. Negative values become 0 as unsigned
    // numbers and as colours.
    f32 x;
    s32 as_signed;
    u32 as_unsigned, as_color;
  } cases[] = {
      {0.5F, 0, 0, 127},
      {-1.9F, -1, 0, 0},
      {1.5F, 1, 1, 255},
      {2147483520.0F, 2147483520, 2147483520, 255},
      {2147483648.0F, INT32_MAX, 0x80000000, 255},
      {-2147483648.0F, INT32_MIN, 0, 0},
      {4294967296.0F, INT32_MAX, UINT32_MAX, 255},
      {INFINITY, INT32_MAX, UINT32_MAX, 255},
      {-INFINITY, INT32_MIN, 0, 0},
      {NAN, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(to_s32(c.x), c.as_signed);
    // Widening to double is exact, so the second overload must give the same result.
    EXPECT_EQ(to_s32(f64{c.x}), c.as_signed);
    EXPECT_EQ(to_u32(c.x), c.as_unsigned);
    EXPECT_EQ(color_byte(c.x), c.as_color);
  }
}

// Lower-case digits without a prefix, as the expected texts have them.
std::string hex(u32 word) { return (std::ostringstream() << std::hex << word).str(); }

// A line for each field, and one for the masks.
std::string listing(const field_description* field, const u32* mask) {
  // Three terminators are at work: a null name ends the fields, a value of 0 ends a field's
  // values, and a mask of 0 ends the masks. A field can therefore not list 0 as a value, and the
  // entry that ends its values must carry the text "NULL".
  std::string text;
  for (; field->name != nullptr; ++field) {
    text += field->name + std::string(":");
    const field_value* value = field->values;
    for (; value->value != 0; ++value) text += " " + hex(value->value) + " " + value->name;
    EXPECT_STREQ(value->name, "NULL");
    text += "\n";
  }
  for (; *mask != 0; ++mask) text += hex(*mask) + " ";
  return text;
}

TEST(field_tables, describe_the_four_registers) {
  // The last line holds one mask per field, covering its values: c000 belongs to alpha_blend with
  // c000 and 8000.
  EXPECT_EQ(listing(ppc_ftable, ppc_mtable),
            "alpha_blend: c000 enable 8000 disable\narea_pattern: c00 enable 800 disable\n"
            "auxiliary_clip: 80000 aux_sub c0000 aux_add 40000 disable\ncolor_channel_source: 2 variable 3 constant\n"
            "depth_cue: 30000 enable 20000 disable\ntransparent_background: 300 enable 200 disable\n"
            "viewport_clip: 2000 clip_2d 3000 clip_3d 1000 disable\nx_channel_source: 8 variable c constant 4 wid\n"
            "y_channel_source: 20 variable 30 constant\nz_channel_source: 80 variable c0 constant\n"
            "c000 c00 c0000 3 30000 300 3000 c 30 c0 ");
  // Buffer values combine by bits: a is 20000000 and b is 40000000, so ab is 60000000.
  EXPECT_EQ(listing(fbc_ftable, fbc_mtable),
            "r_channel: 1 off 2 on 3 use_mask\ng_channel: 4 off 8 on c use_mask\nb_channel: 10 off 20 on 30 use_mask\n"
            "x_channel: 40 off 80 on c0 use_mask\ny_channel: 100 off 200 on 300 use_mask\n"
            "z_channel: 400 off 800 on c00 use_mask\nstereo_buffer_enable: 1000 left 2000 right 3000 both\n"
            "write_buffer_enable: 20000000 a 40000000 b 80000000 c 60000000 ab a0000000 ac c0000000 bc e0000000 abc\n"
            "3 c 30 c0 300 c00 3000 e0000000 ");
  // Here the masks do not follow the order of the fields: 83000000 comes first but belongs to
  // match_c, the second field.
  EXPECT_EQ(listing(fbcmp_ftable, fbcmp_mtable),
            "ab_compare: 80 always 81 gt 82 eq 83 ge 84 never 85 le 86 ne 87 lt\n"
            "match_c: 80000000 always 81000000 never 82000000 eq 83000000 ne\n"
            "match_ab: 8000 always 8100 never 8200 eq 8300 ne\n"
            "z_compare: 800000 always 810000 gt 820000 eq 830000 ge 840000 never 850000 le 860000 ne 870000 lt\n"
            "83000000 870000 8300 87 ");
  EXPECT_EQ(listing(tppcr_ftable, tppcr_mtable),
            "texture_magnification: c0 nearest 80 bilinear\ntexture_minification: 300 nearest 200 bilinear\n"
            "texture_mipmap: 400 level_0 800 nearest c00 interpolate\ntexture_wf_z: 30000 send_wf 20000 send_z\n"
            "texture_function: 2d ble_alp 2e ble_int 2c ble_lum 2f ble_lum_alp 30 ble_rgb 31 ble_rgba 32 dec_rgb "
            "33 dec_rgba 27 mod_alp 28 mod_int 26 mod_lum 29 mod_lum_alp 2a mod_rgb 2b mod_rgba 21 rep_alp 22 rep_int "
            "20 rep_lum 23 rep_lum_alp 24 rep_rgb 25 rep_rgba\n"
            "c0 300 c00 30000 3f ");
}

}  // namespace
}  // namespace hxr::test
