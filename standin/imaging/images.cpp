// Image records and their formats.
#include <limits>
#include <vector>

#include "hxr/gl_enums.h"
#include "hxr/host_imaging.h"
#include "standin/faults.h"
#include "standin/imaging/formats.h"

namespace hxr::standin {
namespace {

// The record and the pixels that it may own, in one allocation. With borrowed pixels `storage`
// stays empty and `data` points to the caller's memory.
struct stored_image : host_image {
  std::vector<u8> storage;
};

}  // namespace

s32 bytes_of(u32 type) {
  if (type == GL_BYTE || type == GL_UNSIGNED_BYTE) return 1;
  if (type == GL_SHORT || type == GL_UNSIGNED_SHORT) return 2;
  if (type == GL_INT || type == GL_UNSIGNED_INT || type == GL_FLOAT) return 4;
  // The zero carries through `pixel_bytes_of` and `tkaImageSize`, so an unknown type ends as a
  // null image.
  return type == GL_DOUBLE ? 8 : 0;
}

// Stencil and depth share the letter of a colour index, so code that looks only at the letters
// treats all three alike. The views refer to string literals and outlive the call.
std::string_view components_of(u32 format) {
  constexpr std::pair<u32, std::string_view> formats[] = {{GL_COLOR_INDEX, "i"},
                                                          {GL_STENCIL_INDEX, "i"},
                                                          {GL_DEPTH_COMPONENT, "i"},
                                                          {GL_RED, "r"},
                                                          {GL_GREEN, "g"},
                                                          {GL_BLUE, "b"},
                                                          {GL_ALPHA, "a"},
                                                          {GL_RGB, "rgb"},
                                                          {GL_RGBA, "rgba"},
                                                          {GL_LUMINANCE, "l"},
                                                          {GL_LUMINANCE_ALPHA, "la"},
                                                          {GL_ABGR_EXT, "abgr"},
                                                          {GL_BGR, "bgr"},
                                                          {GL_BGRA, "bgra"}};
  for (const auto& [known, components] : formats) {
    if (known == format) return components;
  }
  return {};
}

// GL_RGBA in GL_SHORT gives 4 * 2 = 8; an unknown format or type makes one factor 0.
s32 pixel_bytes_of(u32 format, u32 type) { return static_cast<s32>(components_of(format).size()) * bytes_of(type); }

}  // namespace hxr::standin

namespace hxr {

// 0 when the result would not fit.
s32 tkaImageSize(s32 width, s32 height, u32 format, u32 type) {
  const s32 pixel_bytes = standin::pixel_bytes_of(format, type);
  if (width <= 0 || height <= 0 || pixel_bytes == 0) return 0;
  const s64 pixels = s64{width} * height;
  // Divides the limit instead of multiplying the pixels. For 32768 by 16384 in GL_RGBA bytes,
  // 536870912 pixels exceed 2147483647 / 4 = 536870911, so the answer is 0.
  return pixels <= std::numeric_limits<s32>::max() / pixel_bytes ? static_cast<s32>(pixels * pixel_bytes) : 0;
}

// With `own_storage` the image allocates tightly packed pixels and ignores `row_stride`, `size`
// and `data`; otherwise it borrows `data`, which must outlive it. The caller releases the record
// with `tkaFreeImage`.
host_image* tkaAllocImage(u32 own_storage, u32 dimensions, s32 width, s32 height, s32 depth, u32 format, u32 type,
                          s32 row_stride, s32 size, const void* data) {
  const s32 needed = tkaImageSize(width, height, format, type);
  if (needed == 0) return nullptr;
  if (dimensions != 2 || depth != 1) standin::fault("an image that is not two-dimensional");
  // Ten by four GL_RGB bytes need 120, so a stride of at least 30; with a stride of 32 the memory
  // must hold 128, the last row's padding included.
  if (own_storage == 0 && (row_stride < needed / height || size < s64{row_stride} * height))
    standin::fault("an image that does not fit its memory");

  auto* image = new standin::stored_image{{width, height, format, type, standin::pixel_bytes_of(format, type),
                                           row_stride, static_cast<u8*>(const_cast<void*>(data))},
                                          {}};
  if (own_storage != 0) {
    // Fills with zeros. `data` is taken only afterwards, since resizing moves the buffer.
    image->storage.resize(static_cast<usize>(needed));
    image->data = image->storage.data();
    image->row_stride = needed / height;
  }
  return image;
}

// The cast relies on the record having come from `tkaAllocImage`. Borrowed pixels stay untouched,
// and null does nothing.
void tkaFreeImage(host_image* image) { delete static_cast<standin::stored_image*>(image); }

}  // namespace hxr
