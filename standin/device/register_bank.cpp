/*
 * Holds register values, and merges stores into registers whose fields can be set independently.
 * `store` asks which bits a word is to change, and keeps the others. Registers without such a rule
 * take the whole word.
 */
#include "standin/device/register_bank.h"

namespace hxr::standin {
namespace {

// Treats two flags as a single field: a word with either one set replaces both.
struct board_bits {
  static constexpr u32 mask = fbc::masked_wid_board | fbc::separate_wid;
};

// The bits of the fields that this word gives a value.
template <class... Fields>
u32 written(u32 word) {
  // A field counts as written when any of its bits is set, and then all its bits are. Over a
  // two-bit field holding 1, a word with 2 there leaves 2, not 3.
  return (((word & Fields::mask) != 0 ? Fields::mask : 0) | ...);
}

u32 written_bits(reg r, u32 word) {
  // Both twins of a register follow the same rule.
  switch (low_twin(r)) {
    case reg::PPC: {
      using namespace ppc;
      return written<color_channel_source, x_channel_source, y_channel_source, z_channel_source, transparent_background,
                     area_pattern, viewport_clip, alpha_blend, depth_cue, auxiliary_clip, wid_select>(word);
    }
    case reg::FBC: {
      using namespace fbc;
      return written<r_channel, g_channel, b_channel, x_channel, y_channel, z_channel, stereo_buffer_enable,
                     read_select, write_buffer_enable, board_bits>(word);
    }
    case reg::FBCMP:
      return written<fbcmp::ab_compare, fbcmp::match_ab, fbcmp::z_compare, fbcmp::match_c>(word);
    case reg::TPPCR: {
      using namespace tppcr;
      return written<texture_function, texture_magnification, texture_minification, texture_mipmap, projection,
                     texture_wf_z>(word);
    }
    case reg::unit_control:
      return written<unit_control::geometry, unit_control::decompression, unit_control::texture>(word);
    case reg::fifo_status:
      return written<fifo_status::occlusion_result, fifo_status::occlusion_test>(word);
    case reg::prim_code:
      // A restart is a command, so the earlier primitive code stays.
      return word == prim_code::restart ? 0 : ~0U;
    default:
      return ~0U;
  }
}

}  // namespace

void register_bank::store(reg r, u32 word) {
  const u32 bits = written_bits(r, word);
  u32& value = words_[index_of(r)];
  value = (value & ~bits) | (word & bits);
}

}  // namespace hxr::standin
