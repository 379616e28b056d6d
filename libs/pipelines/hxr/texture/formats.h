// The texel formats of the device, and the conversion of the host's images into them.
#pragma once

#include "texture/records.h"

namespace hxr {

// What a texture supplies to the texture function, in the order of the device's function codes.
enum class texel_kind : u32 { lum, alp, intensity, lum_alp, rgb, rgba };

struct texel_format {
  u32 tex_format;
  texel_kind kind;
  u32 texel_class;  // bytes of a converted texel
  u32 tile_format;
  u32 notile_bytes;  // of a texel that is sent from the host's image
  u32 notile_format;
  // From a host colour to a texel.
  u32 (*pack)(u32 color);
  // The same for a run of the host's texels; null where those serve as they are.
  void (*convert)(u8* to, const u8* from, usize texels);
};

// A texel as it lies in memory, most significant byte first.
template <usize Bytes>
constexpr std::array<u8, Bytes> texel_bytes_of(u32 texel) {
  std::array<u8, Bytes> bytes{};
  for (usize i = 0; i < Bytes; ++i) bytes[i] = static_cast<u8>(texel >> 8 * (Bytes - 1 - i));
  return bytes;
}

// What the device keeps a texture of this internal format as; null for a format that it does not know.
const texel_format* format_for(u32 internal_format);
// The same for an image, which may have asked for a format that only its base format explains.
const texel_format* format_for(const gl_tex_image& image);

// Gives the record its device format, and its fill texel unless the image has a border of its own.
void tka_hxr_fill_texture_setup(tex_private& tex, const texel_format& format);
// Points the level's `image` at the host's texels in that format. False without memory.
[[nodiscard]] bool tka_hxr_fill_texture_compute_image(tex_level& level, const texel_format& format, const u8* texels);

// Converts the first `levels` images of a record that is set up. The caller holds the object's mutex until it has
// released them.
[[nodiscard]] bool update_texture_image(tex_private& tex, u32 levels);
void release_texture_images(tex_private& tex);

}  // namespace hxr
