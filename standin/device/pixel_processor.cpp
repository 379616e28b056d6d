/*
 * Takes one fragment at a time through the tests and merges that end in the screen's planes. In
 * `write` it must pass the clip, window ID and area pattern tests, then takes constant values
 * where PPC asks for them, is fogged, and meets the alpha test and the stencil and depth tests.
 * What survives is blended, put through the logic operation and merged under the plane masks.
 * Settings are read from the register bank for each fragment, so a register store takes effect
 * with the next one. The screen is changed without locking here, so callers run `write` inside
 * `draw`, which holds the lock.
 */
#include "standin/device/pixel_processor.h"

#include <algorithm>

#include "device/numbers.h"

namespace hxr::standin {
namespace {

using depth_stencil::depth_mask;
using depth_stencil::stencil_max;
using depth_stencil::stencil_shift;

// Callers only shift a code down to the bottom of the word; this mask drops the fields above it.
constexpr u32 code_mask = 7;  // of a test or a stencil operation

// The incoming value is the left operand: with `lt`, an incoming 3 against a stored 5 holds. A
// code without a case fails.
bool holds(u32 test, u32 incoming, u32 stored) {
  switch (test & code_mask) {
    case compare::always:
      return true;
    case compare::gt:
      return incoming > stored;
    case compare::eq:
      return incoming == stored;
    case compare::ge:
      return incoming >= stored;
    case compare::le:
      return incoming <= stored;
    case compare::ne:
      return incoming != stored;
    case compare::lt:
      return incoming < stored;
    default:
      return false;
  }
}

// `never` rejects both outcomes, `ne` rejects equality and `eq` rejects inequality. Any other mode
// lets both through, which is how a comparison is switched off.
template <class Match>
bool matches(const register_bank& regs, bool equal) {
  const u32 mode = regs.field<Match>(reg::FBCMP);
  return mode != Match::never && mode != (equal ? Match::ne : Match::eq);
}

// Two consecutive registers hold opposite corners, each with x at the bottom and y from `y_shift`
// up. The rectangle is built from both x values first, then both y values.
bool is_in_rectangle(const register_bank& regs, reg first, s32 x, s32 y) {
  const auto coordinate = [&](usize word, u32 shift) {
    return static_cast<s32>(regs[first + word] >> shift & view_clip::coordinate_mask);
  };
  return contains(
      {coordinate(0, 0), coordinate(1, 0), coordinate(0, view_clip::y_shift), coordinate(1, view_clip::y_shift)}, x, y);
}

// Replaces just the bits under `mask`: old 0xAB with new 0xCD under 0x0F gives 0xAD.
u32 merged(u32 old_bits, u32 new_bits, u32 mask) { return (old_bits & ~mask) | (new_bits & mask); }

// Those of the channel's `bits` that FBC lets through.
template <class Channel>
u32 writable(const register_bank& regs, u32 bits, u32 write_mask) {
  // A mode other than `on` and `use_mask` yields 0, so the channel is left as it was.
  const u32 mode = regs.field<Channel>(reg::FBC);
  return mode == Channel::on ? bits : mode == Channel::use_mask ? bits & write_mask : 0;
}

// Works on a stencil already shifted down to bit 0; an operation without a case keeps the stored
// value.
u32 stencil_result(u32 operation, u32 stored, u32 reference) {
  switch (operation & code_mask) {
    case stcntl::zero:
      return 0;
    case stcntl::invert:
      return stored ^ stencil_max;
    case stcntl::replace:
      return reference;
    case stcntl::increment:
      // Increment and decrement stop at the ends of the range. The sum must not pass
      // `stencil_max`, or it would not fit the stencil field when shifted back.
      return std::min(stored + 1, stencil_max);
    case stcntl::decrement:
      // Raising 0 to 1 before subtracting keeps the unsigned value from wrapping: 0 stays 0, and 5
      // becomes 4.
      return std::max(stored, 1U) - 1;
    default:
      return stored;
  }
}

// The four bits of an OpenGL logic operation's number are its truth table.
u32 logic_result(u32 operation, u32 source, u32 destination) {
  // With the enabling bit clear, the source goes through whatever the operation number says.
  if ((operation & raster_op::op) == 0) return source;
  // Bit 0 stands for both operands set, bit 1 for source only, bit 2 for destination only, bit 3
  // for neither. Number 6 has bits 1 and 2, which makes exclusive or; number 3 has bits 0 and 1,
  // which copies the source.
  const auto when = [operation](u32 bit, u32 bits) { return (operation >> bit & 1) != 0 ? bits : 0; };
  return when(0, source & destination) | when(1, source & ~destination) | when(2, ~source & destination) |
         when(3, ~source & ~destination);
}

// Channel 0 is the lowest byte, which is red.
f64 byte_at(u32 word, u32 channel) { return word >> 8 * channel & 0xff; }

// Red, green and blue from `value(channel)`, under the top byte of `color`.
template <class Value>
u32 with_channels(u32 color, Value value) {
  // The half rounds to the nearest step. The limit matters in blending, where two full factors can
  // give 200 + 100 = 300, which must become 255 and not spill out of its byte.
  const auto byte = [&](u32 channel) { return std::min(to_u32(value(channel) + 0.5), 255U); };
  return pack_bytes(byte(0), byte(1), byte(2), color >> alpha_shift);
}

// 1 is no fog.
f64 fog_factor(const register_bank& regs, u32 depth) {
  constexpr std::array depths{reg::fog_depth0, reg::fog_depth1, reg::fog_depth2, reg::fog_depth3, reg::fog_depth4};
  constexpr std::array values{reg::fog_value0, reg::fog_value1, reg::fog_value2, reg::fog_value3, reg::fog_value4};
  constexpr std::array slopes{reg::fog_slope0, reg::fog_slope1, reg::fog_slope2, reg::fog_slope3};

  // Finds the last entry that is not beyond `depth`, which relies on the depth registers rising. A
  // depth before the first entry stays at entry 0.
  usize entry = 0;
  while (entry + 1 < depths.size() && regs[depths[entry + 1]] <= depth) ++entry;
  // A register value of 256 makes a factor of 1.
  f64 factor = regs[values[entry]] / 256.0;
  // The last entry has no slope, so its value holds from there on. The second condition keeps the
  // unsigned difference below from wrapping when the depth lies before entry 0.
  if (entry < slopes.size() && depth > regs[depths[entry]]) {
    // A signed mantissa in the top ten bits and an exponent, biased by 8, in the low five.
    const auto word = static_cast<s32>(regs[slopes[entry]]);
    // The shift of a signed word carries the mantissa's sign down. A mantissa of 1 with 8 in the
    // low bits is a slope of 1.
    const f64 slope = std::ldexp(word >> 22, (word & 31) - 8);
    // The slope is the fall in factor over the whole depth range, so a slope of 1 takes off about
    // 0.5 halfway along it.
    factor -= slope * (depth - regs[depths[entry]]) / depth_mask;
  }
  return clamp_to(factor, 0.0, 1.0);
}

}  // namespace

fragment to_fragment(const scan_fragment& scanned) {
  constexpr f64 slack = 1e-6;  // so that a whole number of steps survives the division that made the component
  // Saturating comes first, so a component's greatest product is 255.5 plus the slack, which still
  // gives 255 in its byte.
  const vec4 color = saturate(scanned.color) * channel_full_scale + vec4{slack, slack, slack, slack};
  // Limiting the depth to `depth_mask` also leaves the stencil bits at 0; a stencil reference
  // comes in through `with_sources`.
  return {scanned.x, scanned.y, pack_bytes(to_u32(color.x), to_u32(color.y), to_u32(color.z), to_u32(color.w)),
          std::min(to_u32(scanned.z + 0.5), depth_mask)};
}

fragment pixel_processor::constant_fragment(s32 x, s32 y) const {
  // The depth is masked so that stray high bits of its register cannot reach the stencil
  // reference.
  return {x, y, regs_[reg::const_color], regs_[reg::stencil_ref] << stencil_shift | (regs_[reg::const_z] & depth_mask)};
}

// Assigning a whole new object also drops the place that earlier lines had reached in the pattern.
// A factor of 0 selects the default stipple.
void pixel_processor::restart_stipple() {
  const u32 word = regs_[reg::line_pattern];
  const u32 factor = word >> line_pattern::factor_shift & line_pattern::max_factor;
  stipple_ = factor == 0 ? line_stipple{} : line_stipple{word & line_pattern::pattern_mask, factor};
}

void pixel_processor::write(const fragment& incoming) {
  if (!is_visible(incoming.x, incoming.y)) return;
  fragment f = with_sources(incoming);
  // Runs after the sources are chosen, so a constant depth also governs the fog. Fog keeps the top
  // byte, so the alpha test below sees the chosen alpha.
  if (regs_.field<ppc::depth_cue>(reg::PPC) == ppc::depth_cue::enable)
    f.color = fogged(f.color, f.depth_stencil & depth_mask);

  const u32 alpha_word = regs_[reg::alpha_test];
  if (!holds(alpha_word >> alpha_test::compare_shift, f.color >> alpha_shift, alpha_word & alpha_test::reference_mask))
    return;
  // Even when this returns false, the stored stencil may have changed.
  if (!passes_stencil_and_depth(f)) return;

  // Reached only by fragments that passed all the tests. The word stored has no bits for the
  // test's own field, and the bank keeps fields that are zero, so the test stays on.
  if (regs_.field<fifo_status::occlusion_test>(reg::fifo_status) == fifo_status::occlusion_test::on)
    regs_.store(reg::fifo_status, fifo_status::occlusion_result::seen);
  write_color(f);
}

bool pixel_processor::is_visible(s32 x, s32 y) const {
  if (!is_in_clip(x, y)) return false;
  // Exclusive or leaves ones where the IDs differ. With a plane of 0x15, a value of 0x05 and a
  // match mask of 0x0F, the difference 0x10 is masked away and the two count as equal.
  const u32 differing = board_.pixels.x_plane(x, y) ^ regs_[reg::wid_value];
  if (!matches<fbcmp::match_ab>(regs_, (differing & regs_[reg::wid_match_mask] >> wid_match_mask::shift) == 0))
    return false;
  // The pattern repeats every 32 pixels both ways, one register a row with the leftmost pixel in
  // the top bit. Pixel (33, 34) reads bit 30 of row 2.
  return regs_.field<ppc::area_pattern>(reg::PPC) != ppc::area_pattern::enable ||
         (regs_[reg::area_pattern_rows + static_cast<usize>(y % 32)] >> (31 - x % 32) & 1) != 0;
}

bool pixel_processor::is_in_clip(s32 x, s32 y) const {
  constexpr usize aux_rectangles = 4;
  // The field is compared by size: values below `clip_2d` skip the view rectangle, the others
  // apply it.
  const bool in_view = regs_.field<ppc::viewport_clip>(reg::PPC) < ppc::viewport_clip::clip_2d ||
                       is_in_rectangle(regs_, reg::view_clip, x, y);
  const u32 aux = regs_.field<ppc::auxiliary_clip>(reg::PPC);
  if (aux != ppc::auxiliary_clip::aux_add && aux != ppc::auxiliary_clip::aux_sub) return in_view;
  // One containing rectangle settles the matter and overrides the view clip: adding accepts a
  // pixel outside the view, subtracting rejects one inside it. Pixels in none fall back to the
  // view clip.
  for (usize i = 0; i < aux_rectangles; ++i) {
    // Each rectangle takes two registers, hence the step of 2.
    if (is_in_rectangle(regs_, reg::aux_clip + 2 * i, x, y)) return aux == ppc::auxiliary_clip::aux_add;
  }
  return in_view;
}

fragment pixel_processor::with_sources(fragment incoming) const {
  // The coordinates are placeholders; just the colour and the depth and stencil word are used.
  const fragment constant = constant_fragment(0, 0);
  // The first argument is an empty tag whose type names the PPC field to look at.
  const auto choose = [this]<class Source>(Source, u32& value, u32 constant_value, u32 bits) {
    if (regs_.field<Source>(reg::PPC) == Source::constant) value = merged(value, constant_value, bits);
  };
  choose(ppc::color_channel_source{}, incoming.color, constant.color, plane_mask::rgb);
  choose(ppc::x_channel_source{}, incoming.color, constant.color, ~plane_mask::rgb);
  // The y channel is the stencil and the z channel the depth, though they share one word.
  choose(ppc::y_channel_source{}, incoming.depth_stencil, constant.depth_stencil, ~depth_mask);
  choose(ppc::z_channel_source{}, incoming.depth_stencil, constant.depth_stencil, depth_mask);
  // A third choice of the same field as the x channel's constant, so the two do not compete.
  if (regs_.field<ppc::x_channel_source>(reg::PPC) == ppc::x_channel_source::wid)
    incoming.color = merged(incoming.color, regs_[reg::wid_value] << alpha_shift, ~plane_mask::rgb);
  return incoming;
}

u32 pixel_processor::fogged(u32 color, u32 depth) const {
  const f64 factor = fog_factor(regs_, depth);
  // A factor of 1 keeps the colour and 0 gives pure fog: a byte of 200 with fog 100 and factor
  // 0.25 becomes 125.
  return with_channels(color, [&](u32 channel) {
    const f64 fog = regs_[reg::blend_color1] >> blend_color::component_bits * channel & blend_color::component_mask;
    return fog + (byte_at(color, channel) - fog) * factor;
  });
}

// Tests and updates the shared word in one go, since the outcome of the tests picks the stencil
// operation.
bool pixel_processor::passes_stencil_and_depth(const fragment& f) {
  constexpr u32 depth_test_shift = std::countr_zero(fbcmp::z_compare::mask);
  u32& stored = board_.pixels.depth_stencil(f.x, f.y);
  const u32 control = regs_[reg::stcntl];
  const u32 reference = f.depth_stencil >> stencil_shift;
  const u32 stencil = stored >> stencil_shift;
  // The compare mask narrows both sides of the test only; the update below works on the full
  // stencil.
  const u32 compared = regs_[reg::stencil_compare_mask] >> stencil_compare_mask::shift & stencil_max;

  // The stencil comparison's result goes through the `match_c` mode, which can invert or ignore
  // it.
  const bool stencil_passes =
      matches<fbcmp::match_c>(regs_, holds(control >> stcntl::compare_shift, reference & compared, stencil & compared));
  // Skipped when the stencil fails, so `passes` implies `stencil_passes`.
  const bool passes =
      stencil_passes && holds(regs_[reg::FBCMP] >> depth_test_shift, f.depth_stencil & depth_mask, stored & depth_mask);

  // Without this bit the tests still decide, but nothing is stored.
  if ((regs_[reg::FBC] & fbc::write_buffer_enable::c) != 0) {
    // Three operation fields in one register, for passing both tests, failing at depth and failing
    // at the stencil.
    const u32 outcome = passes ? stcntl::pass_shift : stencil_passes ? stcntl::depth_fail_shift : stcntl::fail_shift;
    // Unlike the depth, the stencil is updated on failure too. `stencil` was copied before this
    // store, so the operation sees the old value.
    stored = merged(stored, stencil_result(control >> outcome, stencil, reference) << stencil_shift,
                    writable<fbc::y_channel>(regs_, ~depth_mask, regs_[reg::stencil_write_mask] << stencil_shift));
    // Passing `depth_mask` as the write mask makes `use_mask` act like `on` for depth.
    if (passes) stored = merged(stored, f.depth_stencil, writable<fbc::z_channel>(regs_, depth_mask, depth_mask));
  }
  return passes;
}

u32 pixel_processor::blended(u32 source, u32 destination) const {
  if (regs_.field<ppc::alpha_blend>(reg::PPC) != ppc::alpha_blend::enable) return source;
  const f64 alpha = (source >> alpha_shift) / 255.0;
  // Indexed by the register's code; entries not set below keep a factor of 0.
  std::array<f64, 4> factors{};
  factors[blend_ctl::one] = 1;
  factors[blend_ctl::one_minus_alpha] = 1 - alpha;
  factors[blend_ctl::alpha] = alpha;
  // The remainder by 4 keeps the two bits of the code and drops the fields above.
  const auto factor = [&](u32 shift) { return factors[(regs_[reg::blend_ctl] >> shift) % factors.size()]; };
  // With alpha 51, or 0.2, and factors alpha and one minus alpha, 200 over 100 gives 40 + 80 =
  // 120. The top byte stays the source's.
  return with_channels(source, [&](u32 channel) {
    return byte_at(source, channel) * factor(blend_ctl::source_shift) +
           byte_at(destination, channel) * factor(blend_ctl::destination_shift);
  });
}

void pixel_processor::write_color(const fragment& f) {
  using buffers = fbc::write_buffer_enable;
  using eyes = fbc::stereo_buffer_enable;
  const u32 control = regs_[reg::FBC];
  const u32 masked = regs_[reg::plane_mask];
  // A bit must be allowed by the fragment as well as by its channel's FBC mode.
  const u32 planes = f.planes & (writable<fbc::r_channel>(regs_, plane_mask::red, masked) |
                                 writable<fbc::g_channel>(regs_, plane_mask::green, masked) |
                                 writable<fbc::b_channel>(regs_, plane_mask::blue, masked));

  // Blending and the logic operation are redone for each buffer and eye, because each has its own
  // destination.
  const auto write_eye = [&](color_buffer buffer, stereo_eye eye) {
    u32& stored = board_.pixels.color(buffer, f.x, f.y, eye);
    stored = merged(stored, logic_result(regs_[reg::raster_op], blended(f.color, stored), stored), planes);
  };
  const auto write_buffer = [&](color_buffer buffer) {
    const bool stereo = board_.config.stereo;
    // Without stereo the eye bits are ignored and the left eye is written.
    if (!stereo || (control & eyes::left) != 0) write_eye(buffer, stereo_eye::left);
    if (stereo && (control & eyes::right) != 0) write_eye(buffer, stereo_eye::right);
  };
  if ((control & buffers::a) != 0) write_buffer(color_buffer::a);
  if ((control & buffers::b) != 0) write_buffer(color_buffer::b);

  // The one x plane goes with both buffers, under the second byte of the raster operation.
  const u32 x_planes = writable<fbc::x_channel>(regs_, f.planes >> alpha_shift, regs_[reg::index_mask]);
  // Written once even when both buffers are enabled, as a second pass would apply an operation
  // such as exclusive or twice.
  if ((control & buffers::ab) != 0 && x_planes != 0) {
    u8& stored = board_.pixels.x_plane(f.x, f.y);
    // The x plane is not blended; it has its own operation, with its own enabling bit.
    const u32 result = logic_result(regs_[reg::raster_op] >> 8, f.color >> alpha_shift, stored);
    stored = static_cast<u8>(merged(stored, result, x_planes));
  }
}

}  // namespace hxr::standin
