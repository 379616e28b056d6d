/*
 * Loads a tree of texture tiles and a colour table, and shades fragments with them. Register
 * stores set the state; entering and leaving the texel load mode brackets a load, whose data goes
 * to the table or the tree as the load format says. `shade` filters the tree at the fragment's
 * position, sends each component through the table, and combines the result with the fragment's
 * colour.
 */
#include "standin/device/texture_unit.h"

#include <algorithm>

#include "device/fields.h"
#include "device/numbers.h"
#include "standin/faults.h"

namespace hxr::standin {
namespace {

// A block has one more texel than its tile has steps, 16 + 1, 8 + 1 and so on, so that filtering
// can reach the far edge.
constexpr std::array<s32, 7> block_sides{17, 9, 5, 3, 2, 2, 2};
constexpr f64 tile_texels = 16;
constexpr usize burst_bytes = 60;
// The seven blocks hold 416 texels. At 32 bits each that is 1664 bytes, which needs 28 bursts of
// 60, or 1680.
constexpr usize longest_tree = 28 * burst_bytes;

// Under nearest magnification a vertex's coordinates come shrunk and shifted.
constexpr f64 nearest_scale = 0.995, nearest_shift = 1.0 / 34;

// The widths of a texel's fields, the most significant first. With no green, red is a luminance.
struct texel_layout {
  u32 alpha = 0, blue = 0, green = 0, red = 0;

  u32 bits() const { return alpha + blue + green + red; }
};

texel_layout layout_of(u32 load_format) {
  using code = tex_load_format::texel;
  // clang-format off
  switch (load_format & code::mask) {
    case code::a8: return {8, 0, 0, 0};
    case code::l8: return {0, 0, 0, 8};
    case code::a4_l4: return {4, 0, 0, 4};
    case code::a8_l8: return {8, 0, 0, 8};
    case code::b2_g3_r3: return {0, 2, 3, 3};
    case code::bgr4: return {0, 4, 4, 4};
    case code::bgr8: return {0, 8, 8, 8};
    case code::abgr2: return {2, 2, 2, 2};
    case code::abgr4: return {4, 4, 4, 4};
    case code::a1_bgr5: return {1, 5, 5, 5};
    case code::abgr8: return {8, 8, 8, 8};
    // All widths 0, which `end_load` recognises as an unknown format by its total of 0 bits.
    default: return {};
  }
  // clang-format on
}

// Blocks lie one after another, finest first: level 2 starts after 289 + 81 = 370 texels.
usize texels_before(u32 level) {
  usize texels = 0;
  for (u32 i = 0; i < level; ++i) texels += static_cast<usize>(block_sides[i] * block_sides[i]);
  return texels;
}

// Reads fields one after another, each as a fraction of its greatest value. Past the end, bits are 0.
struct field_reader {
  std::span<const u8> bytes;
  usize bit;

  // Reads from the top bit of each byte down: the four bits 1001 give 9 / 15 = 0.6. A width of 0
  // returns 0 early, since its greatest value would be a zero divisor.
  f64 take(u32 width) {
    u32 value = 0;
    for (u32 i = 0; i < width; ++i, ++bit)
      value = value << 1 | (bit / 8 < bytes.size() ? bytes[bit / 8] >> (7 - bit % 8) & 1 : 0);
    return width == 0 ? 0 : value / static_cast<f64>((1U << width) - 1);
  }
};

vec4 unpacked(u32 color) {
  return vec4{f64(color & 0xff), f64(color >> 8 & 0xff), f64(color >> 16 & 0xff), f64(color >> 24)} * (1 / 255.0);
}

// The codes come in three runs, replace, modulate and blend, of these six each.
enum class texel_kind : u32 { luminance, alpha, intensity, luminance_alpha, rgb, rgba, count };

vec4 apply_function(u32 code, vec4 fragment, vec4 texel, vec4 env) {
  using function = tppcr::texture_function;
  // A code outside the known range leaves the fragment untouched.
  if (code < function::rep_lum || code > function::dec_rgba) return fragment;

  vec4 result;
  // Decals keep the fragment's alpha; the `rgba` one uses the texel's alpha to decide how much of
  // the texel covers the colour.
  if (code >= function::dec_rgb) {
    result = code == function::dec_rgb ? texel : mix(fragment, texel, texel.w);
    result.w = fragment.w;
    return result;
  }

  // The position within a run of six gives the kind, whichever run the code is in.
  const auto kind = static_cast<texel_kind>((code - function::rep_lum) % static_cast<u32>(texel_kind::count));
  if (code < function::mod_lum) {
    result = texel;
  } else if (code < function::ble_lum) {
    result = fragment * texel;
  } else {
    // Moves the fragment towards the environment colour by the texel, component by component.
    result = fragment + (env - fragment) * texel;
    // Just the intensity kind blends alpha like the colours; for the others the two alphas are
    // multiplied.
    if (kind != texel_kind::intensity) result.w = fragment.w * texel.w;
  }
  // These two kinds carry no alpha of their own, and the alpha kind below has no colour, so the
  // fragment supplies what is absent.
  if (kind == texel_kind::luminance || kind == texel_kind::rgb) result.w = fragment.w;
  return kind == texel_kind::alpha ? vec4{fragment.x, fragment.y, fragment.z, result.w} : result;
}

}  // namespace

texture_unit::texture_unit() {
  for (u32 i = 0; i < table_.size(); ++i) table_[i] = pack_index(i);
}

void texture_unit::register_stored(reg r, u32 value) {
  if (r == reg::TPPCR) control_ = value;
  if (r == reg::unit_control) on_ = (value & unit_control::texture::mask) == unit_control::texture::on;
  if (r == reg::tex_env_color) env_color_ = value;
  if (r == reg::tex_load_format) load_format_ = value;
  if (r == reg::tex_levels_below) levels_below_ = value;
  if (r == reg::load_address) load_address_ = value;
  // Acts only on a change of mode, so storing the texel mode twice does not clear a tree that is
  // half loaded.
  if (r == reg::load_mode && loading_ != (value == load_mode::texels)) loading_ ? end_load() : begin_load();
}

bool texture_unit::loads_table() const {
  return (load_format_ & tex_load_format::target::mask) == tex_load_format::target::color_table;
}

void texture_unit::begin_load() {
  loading_ = true;
  if (loads_table()) return;
  // Kept apart from `load_format_`, because a later table load changes that register while the
  // tree must still be decoded in its own format.
  tree_format_ = load_format_;
  tree_.clear();
}

void texture_unit::end_load() {
  loading_ = false;
  // Goes by the load format at the end of the load, so that register should not change target in
  // between.
  if (loads_table()) return;
  const u32 bits = layout_of(tree_format_).bits();
  if (bits == 0) fault("a tile in a texel format that the model does not know");
  if (tree_.size() % burst_bytes != 0) fault("a tile load ends within a burst");
  // One level of 32-bit texels needs 289 * 4 = 1156 bytes, which 20 bursts, 1200 bytes, cover; the
  // padding is allowed.
  if (8 * tree_.size() < bits * texels_before(last_level() + 1)) fault("a tile load is too short for its levels");
}

// The words that fill up the last burst fall off the end of the table.
void texture_unit::load_word(u32 word) {
  if (!loads_table()) return fault("the model takes a tile's texels from the stream port only");
  // The address moves on with each word, so a table can be loaded in part from any starting entry.
  if (load_address_ < table_.size()) table_[load_address_++] = word;
}

void texture_unit::load_bytes(std::span<const u8> bytes) {
  if (loads_table()) return fault("the model takes a colour table by words only");
  // Checked before the insertion, so the tree cannot grow past its bound.
  if (tree_.size() + bytes.size() > longest_tree) return fault("a tile load is longer than any tree");
  tree_.insert(tree_.end(), bytes.begin(), bytes.end());
}

// Caps the register at level 6, the last block there is.
u32 texture_unit::last_level() const { return std::min<u32>(levels_below_, block_sides.size() - 1); }

vec4 texture_unit::texel(u32 level, s32 x, s32 y) const {
  const s32 side = block_sides.at(level);
  // Clamping lets `sample` ask for a neighbour past the edge and get the edge again.
  const auto within = static_cast<usize>(std::clamp(y, 0, side - 1) * side + std::clamp(x, 0, side - 1));
  const texel_layout layout = layout_of(tree_format_);
  // For level 1, x 2, y 1 the texel is number 289 + 9 + 2 = 300, which at 16 bits starts at bit
  // 4800.
  field_reader fields{tree_, (texels_before(level) + within) * layout.bits()};
  const f64 alpha = fields.take(layout.alpha);
  const f64 blue = fields.take(layout.blue);
  const f64 green = fields.take(layout.green);
  const f64 red = fields.take(layout.red);
  // A lone luminance is an intensity to the functions that read its alpha.
  if (layout.green == 0) return {red, red, red, layout.alpha != 0 ? alpha : red};
  return {red, green, blue, layout.alpha != 0 ? alpha : 1};
}

// The position is in texels of the tree's first block, with their centres at halves.
vec4 texture_unit::sample(u32 level, f64 x, f64 y, bool bilinear) const {
  // Halves the position for each level. At level 1 a bilinear x of 7 becomes 7 * 0.5 - 0.5 = 3,
  // exactly on column 3.
  const f64 scale = 1.0 / (1U << level), shift = bilinear ? 0.5 : 0;
  x = clamp_to(x * scale - shift, 0.0, tile_texels);
  y = clamp_to(y * scale - shift, 0.0, tile_texels);
  const s32 column = to_s32(x), row = to_s32(y);
  if (!bilinear) return texel(level, column, row);
  // The fraction past the column is the weight of its right neighbour; rows are then mixed in the
  // same way.
  const auto along = [&](s32 r) { return mix(texel(level, column, r), texel(level, column + 1, r), x - column); };
  return mix(along(row), along(row + 1), y - row);
}

vec4 texture_unit::filter(const texture_point& at) const {
  using mipmap = tppcr::texture_mipmap;
  const bool smooth_up = (control_ & tppcr::texture_magnification::mask) == tppcr::texture_magnification::bilinear;
  const bool smooth_down = (control_ & tppcr::texture_minification::mask) == tppcr::texture_minification::bilinear;
  const u32 between_levels = control_ & mipmap::mask;

  const f64 scale = smooth_up ? tile_texels : tile_texels / nearest_scale;
  // The bilinear half cancels the one that `sample` takes off at level 0, so coordinate 0 lands on
  // texel 0 and 1 on texel 16. The other branch undoes the shrinking and shifting.
  const auto position = [&](f64 c) { return smooth_up ? scale * c + 0.5 : scale * (c + nearest_shift); };
  const f64 x = position(at.s), y = position(at.t);
  // The base-2 logarithm of how many texels one pixel step covers, along the worse axis: 4 texels
  // give 2. No change at all gives minus infinity, which counts as magnification.
  const f64 lambda = std::log2(scale * std::max(std::hypot(at.ds_dx, at.dt_dx), std::hypot(at.ds_dy, at.dt_dy)));

  const bool mipmapped = between_levels == mipmap::nearest || between_levels == mipmap::interpolate;
  // Delays the change to minification where it would go from smooth to nearest sampling.
  const f64 switch_over = mipmapped && smooth_up && !smooth_down ? 0.5 : 0;
  // Written as a negation so that a lambda that is not a number also ends here, at level 0.
  if (!(lambda > switch_over)) return sample(0, x, y, smooth_up);
  if (!mipmapped) return sample(0, x, y, smooth_down);

  const f64 depth = std::min<f64>(lambda, last_level());
  // Rounds to the nearest level with halves going down: 1.5 gives 1 and 1.6 gives 2.
  if (between_levels == mipmap::nearest) return sample(to_u32(std::ceil(depth - 0.5)), x, y, smooth_down);
  // A depth of 1.25 mixes levels 1 and 2 with a quarter of the latter. At the last level both are
  // the same block.
  const u32 finer = to_u32(depth), coarser = std::min(finer + 1, last_level());
  return mix(sample(finer, x, y, smooth_down), sample(coarser, x, y, smooth_down), depth - finer);
}

vec4 texture_unit::look_up(vec4 color) const {
  // Each component picks its own entry and reads only its own byte there, so the table works as
  // four separate curves.
  const auto entry = [&](f64 component) { return unpacked(table_[to_u32(clamp_to(component, 0.0, 1.0) * 255 + 0.5)]); };
  return {entry(color.x).x, entry(color.y).y, entry(color.z).z, entry(color.w).w};
}

vec4 texture_unit::shade(vec4 color, const texture_point& at) const {
  // With the unit off, the colour passes through and the tree is not read.
  if (!on_) return color;
  return apply_function(control_ & tppcr::texture_function::mask, color, look_up(filter(at)), unpacked(env_color_));
}

}  // namespace hxr::standin
