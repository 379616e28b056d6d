/*
 * Maps OpenGL internal formats to the device's texel formats and turns the host's images into
 * them. Each texel_format constant joins format codes to instances of the pack and convert
 * templates, and format_for picks one by number. tka_hxr_fill_texture_setup stores that format's
 * name in tex_format, by which update_texture_image finds it again, so setup has to come first. A
 * level's image then points at the host's own texels or at the level's converted buffer, until
 * release_texture_images lets go of both.
 */
#include "device/bytes.h"
#include "device/numbers.h"
#include "texture/formats.h"

namespace hxr {
namespace {

constexpr usize host_color_bytes = 4;

// Scales a byte by (2^Bits - 1) / 255 ahead of time, so that convert needs no floating point for
// each texel. With 5 bits, 51 becomes 51 * 31 / 255 = 6.2 before to_u32 makes it whole.
template <u32 Bits>
constexpr std::array<u8, 256> narrowed = [] {
  std::array<u8, 256> table{};
  for (u32 c = 0; c < table.size(); ++c)
    table[c] = static_cast<u8>(to_u32(static_cast<f64>(c * ((1U << Bits) - 1)) * (1 / 255.0)));
  return table;
}();

template <u32 Bits>
u32 component(u32 color, u32 index) {
  const u8 byte = static_cast<u8>(color >> 8 * index);
  if constexpr (Bits == 8) {
    return byte;
  } else {
    return narrowed<Bits>[byte];
  }
}

// Red, which also stands for luminance, is the lowest field of a texel and alpha the highest.
template <u32 R, u32 G, u32 B, u32 A>
u32 pack(u32 color) {
  // Fields enter from the top down, each shift making room for the next; one of no bits is left
  // out. With <8, 0, 0, 8>, 0x80402010 gives 0x80 and then 0x8010.
  u32 texel = 0;
  if constexpr (A != 0) texel = component<A>(color, 3);
  if constexpr (B != 0) texel = texel << B | component<B>(color, 2);
  if constexpr (G != 0) texel = texel << G | component<G>(color, 1);
  if constexpr (R != 0) texel = texel << R | component<R>(color, 0);
  return texel;
}

// Host colours are read most significant byte first, so alpha leads in memory and red comes last.
// The widths must add up to whole bytes, as 5 + 5 + 5 + 1 makes 2.
template <u32 R, u32 G, u32 B, u32 A>
void convert(u8* to, const u8* from, usize texels) {
  constexpr usize bytes = (R + G + B + A) / 8;
  for (; texels > 0; --texels, to += bytes, from += host_color_bytes) {
    const u32 texel = pack<R, G, B, A>(load_big_endian<u32>(from));
    for (usize i = 0; i < bytes; ++i) to[i] = static_cast<u8>(texel >> 8 * (bytes - 1 - i));
  }
}

using code = tex_load_format::texel;

// The null convert lets a level use the host's texels without a copy; pack still serves for the
// border colour.
template <u32 R, u32 G, u32 B, u32 A>
constexpr texel_format as_the_host_has_it(u32 name, texel_kind kind, u32 tile_format) {
  constexpr u32 bytes = (R + G + B + A) / 8;
  return {name, kind, bytes, tile_format, bytes, tile_format, pack<R, G, B, A>, nullptr};
}

// An untiled load is sent from the host's image, hence four bytes and abgr8 there, whatever the
// tiles hold.
template <u32 R, u32 G, u32 B, u32 A>
constexpr texel_format converted(u32 name, texel_kind kind, u32 tile_format) {
  constexpr u32 bytes = (R + G + B + A) / 8;
  return {name, kind, bytes, tile_format, host_color_bytes, code::abgr8, pack<R, G, B, A>, convert<R, G, B, A>};
}

using enum texel_kind;

constexpr auto luminance8 = as_the_host_has_it<8, 0, 0, 0>(GL_LUMINANCE, lum, code::l8);
constexpr auto alpha8 = as_the_host_has_it<0, 0, 0, 8>(GL_ALPHA, alp, code::a8);
// Differs from luminance8 only in name and kind; the device code is the same.
constexpr auto intensity8 = as_the_host_has_it<8, 0, 0, 0>(GL_INTENSITY, intensity, code::l8);
constexpr auto luminance8_alpha8 = as_the_host_has_it<8, 0, 0, 8>(GL_LUMINANCE_ALPHA, lum_alp, code::a8_l8);
constexpr auto rgba8 = as_the_host_has_it<8, 8, 8, 8>(GL_RGBA, rgba, code::abgr8);
// Untiled, the device takes this format as a byte of luminance and one of alpha. The host keeps its texels as
// colours, which that would misread, so such a texture is always tiled.
constexpr texel_format luminance4_alpha4 = [] {
  texel_format format = converted<4, 0, 0, 4>(GL_LUMINANCE4_ALPHA4, lum_alp, code::a4_l4);
  format.notile_bytes = 2;
  format.notile_format = code::a8_l8;
  return format;
}();
constexpr auto r3_g3_b2 = converted<3, 3, 2, 0>(GL_R3_G3_B2, rgb, code::b2_g3_r3);
constexpr auto rgb4 = converted<8, 8, 8, 0>(GL_RGB4, rgb, code::bgr4);  // narrowed only as its trees are packed
constexpr auto rgb8 = converted<8, 8, 8, 0>(GL_RGB, rgb, code::bgr8);
constexpr auto rgba2 = converted<2, 2, 2, 2>(GL_RGBA2, rgba, code::abgr2);
constexpr auto rgba4 = converted<4, 4, 4, 4>(GL_RGBA4, rgba, code::abgr4);
constexpr auto rgb5_a1 = converted<5, 5, 5, 1>(GL_RGB5_A1, rgba, code::a1_bgr5);

}  // namespace

// Each format's own name must stay among the cases that return it, because update_texture_image
// looks up the stored tex_format and relies on getting the same entry.
const texel_format* format_for(u32 internal_format) {
  // clang-format off
  switch (internal_format) {
    case 1: case GL_LUMINANCE: case GL_LUMINANCE4: case GL_LUMINANCE8: case GL_LUMINANCE12: case GL_LUMINANCE16:
      return &luminance8;
    case 2: case GL_LUMINANCE_ALPHA: case GL_LUMINANCE6_ALPHA2: case GL_LUMINANCE8_ALPHA8: case GL_LUMINANCE12_ALPHA4:
    case GL_LUMINANCE12_ALPHA12: case GL_LUMINANCE16_ALPHA16:
      return &luminance8_alpha8;
    case 3: case GL_RGB: case GL_RGB5: case GL_RGB8: case GL_RGB10: case GL_RGB12: case GL_RGB16:
      return &rgb8;
    case 4: case GL_RGBA: case GL_RGBA8: case GL_RGBA12: case GL_RGBA16:
      return &rgba8;
    case GL_ALPHA: case GL_ALPHA4: case GL_ALPHA8: case GL_ALPHA12: case GL_ALPHA16:
      return &alpha8;
    case GL_INTENSITY: case GL_INTENSITY4: case GL_INTENSITY8: case GL_INTENSITY12: case GL_INTENSITY16:
      return &intensity8;
    case GL_LUMINANCE4_ALPHA4: return &luminance4_alpha4;
    case GL_R3_G3_B2: return &r3_g3_b2;
    case GL_RGB4: return &rgb4;
    case GL_RGBA2: return &rgba2;
    case GL_RGBA4: return &rgba4;
    case GL_RGB5_A1: case GL_RGB10_A2: return &rgb5_a1;
    default: return nullptr;
  }
  // clang-format on
}

const texel_format* format_for(const gl_tex_image& image) {
  const texel_format* requested = format_for(image.requested_format);
  return requested != nullptr ? requested : format_for(image.base_format);
}

void tka_hxr_fill_texture_setup(tex_private& tex, const texel_format& format) {
  // Not every header renews the codes, and those of another format would misread this image.
  if (tex.tile_format != format.tile_format) tex.tile_format = tex.notile_format = tex.notile_burst_texels = 0;
  tex.tex_format = format.tex_format;
  tex.texel_class = format.texel_class;
  // texel_axis::select asks for the fill only where the border is 0.
  if (tex.level_images[0].border == 0) tex.fill_texel = format.pack(tex.border_color);
}

bool tka_hxr_fill_texture_compute_image(tex_level& level, const texel_format& format, const u8* texels) {
  if (format.convert == nullptr) {
    level.image = texels;
    return true;
  }
  const usize count = usize{level.stored_width} * level.stored_height;
  // On failure the level's image pointer stays as it was.
  if (!level.converted.allocate(count * format.texel_class)) return false;
  format.convert(level.converted.data(), texels, count);
  level.image = level.converted.data();
  return true;
}

// Stops at the first level without memory and leaves the earlier ones prepared, for
// release_texture_images to clear.
bool update_texture_image(tex_private& tex, u32 levels) {
  const texel_format& format = *format_for(tex.tex_format);
  for (u32 i = 0; i < levels; ++i)
    if (!tka_hxr_fill_texture_compute_image(tex.level_images[i], format, tex.tex_object->images[i].texels))
      return false;
  return true;
}

void release_texture_images(tex_private& tex) {
  // Covers every level, however many were prepared, and clears the pointer along with the buffer
  // it may point into.
  for (tex_level& level : tex.level_images) {
    level.image = nullptr;
    level.converted.reset();
  }
}

}  // namespace hxr
