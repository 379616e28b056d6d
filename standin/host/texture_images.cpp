/*
 * Turns an application's texels into the byte layout that the pipeline reads, and sorts internal
 * formats into base formats. The layout's base format decides which components are kept and in
 * what order, and each kept byte is then looked up by letter in the client's pixel. The image's
 * layout and client format must therefore be filled in before its texels are unpacked.
 */
#include <string_view>

#include "hxr/gl_enums.h"
#include "standin/faults.h"
#include "standin/host/textures.h"
#include "standin/imaging/formats.h"

namespace hxr::standin {
namespace {

std::string_view stored_components(const gl_tex_image& layout) {
  if (layout.base_format == GL_LUMINANCE || layout.base_format == GL_INTENSITY) return "r";
  if (layout.base_format == GL_ALPHA) return "a";
  return layout.base_format == GL_LUMINANCE_ALPHA && layout.requested_format != GL_LUMINANCE4_ALPHA4 ? "ar" : "abgr";
}

// A luminance pixel has no r, g or b, so its l stands for each of them. Alpha that was not given
// is opaque, and a missing colour is 0.
u8 component_of(const u8* pixel, std::string_view components, char wanted) {
  usize at = components.find(wanted);
  if (at == std::string_view::npos && wanted != 'a') at = components.find('l');
  if (at != std::string_view::npos) return pixel[at];
  return wanted == 'a' ? 0xff : 0;
}

}  // namespace

u32 base_format_of(u32 internal_format) {
  // A count of 0 means that no component count names the format, so that internal format 0 matches
  // nothing.
  const auto is = [&](u32 count, u32 base, u32 first_sized, u32 last_sized) {
    return (count != 0 && internal_format == count) || internal_format == base ||
           (internal_format >= first_sized && internal_format <= last_sized);
  };
  if (is(0, GL_ALPHA, GL_ALPHA4, GL_ALPHA16)) return GL_ALPHA;
  if (is(0, GL_INTENSITY, GL_INTENSITY4, GL_INTENSITY16)) return GL_INTENSITY;
  if (is(1, GL_LUMINANCE, GL_LUMINANCE4, GL_LUMINANCE16)) return GL_LUMINANCE;
  if (is(2, GL_LUMINANCE_ALPHA, GL_LUMINANCE4_ALPHA4, GL_LUMINANCE16_ALPHA16)) return GL_LUMINANCE_ALPHA;
  // GL_R3_G3_B2 lies outside the run from GL_RGB4 to GL_RGB16 and needs its own test.
  if (is(3, GL_RGB, GL_RGB4, GL_RGB16) || internal_format == GL_R3_G3_B2) return GL_RGB;
  return is(4, GL_RGBA, GL_RGBA2, GL_RGBA16) ? GL_RGBA : 0;
}

bool unpack_texture_image(texture_image& image, const void* client_texels, u32 alignment) {
  const std::string_view given = components_of(image.client_format);
  if (given.empty() || given == "i" || image.client_type != GL_UNSIGNED_BYTE) {
    fault("the host takes texture images in unsigned bytes of colour only");
    return false;
  }

  const std::string_view kept = stored_components(image.layout);
  const usize width = image.layout.stored_width, height = image.layout.stored_height;
  // Rows are padded up to the alignment: three RGB pixels take 9 bytes, and with an alignment of 4
  // the next row starts at byte 12.
  const usize pitch = (width * given.size() + alignment - 1) / alignment * alignment;
  image.texels.assign(width * height * kept.size(), 0);
  // Without client texels the image is still defined, with every byte 0.
  if (client_texels == nullptr) return true;

  u8* to = image.texels.data();
  for (usize y = 0; y < height; ++y) {
    for (usize x = 0; x < width; ++x) {
      const u8* pixel = static_cast<const u8*>(client_texels) + y * pitch + x * given.size();
      for (const char component : kept) *to++ = component_of(pixel, given, component);
    }
  }
  return true;
}

}  // namespace hxr::standin
