// The host's image records, each with one owner. Making one can fail, and then yields null.
#pragma once

#include <memory>

#include "hxr/gl_context.h"
#include "hxr/host_imaging.h"

namespace hxr {

struct free_image {
  void operator()(host_image* image) const { tkaFreeImage(image); }
};

using owned_image = std::unique_ptr<host_image, free_image>;

struct pixel_layout {
  u32 format, type;
};

// The frame buffer's own pixels.
inline constexpr pixel_layout abgr_bytes{GL_ABGR_EXT, GL_UNSIGNED_BYTE};
inline constexpr pixel_layout index_bytes{GL_COLOR_INDEX, GL_UNSIGNED_BYTE};

inline constexpr u32 image_dimensions = 2;

// An image in memory or in the frame buffer, whose rows start `row_pixels` apart.
inline owned_image wrap_image(s32 width, s32 height, pixel_layout layout, const void* data, s32 row_pixels) {
  if (width <= 0 || height <= 0) return nullptr;
  const s32 size = tkaImageSize(row_pixels, height, layout.format, layout.type);
  if (size <= 0) return nullptr;
  return owned_image(
      tkaAllocImage(0, image_dimensions, width, height, 1, layout.format, layout.type, size / height, size, data));
}

inline owned_image wrap_image(s32 width, s32 height, pixel_layout layout, const void* data) {
  return wrap_image(width, height, layout, data, width);
}

// An image for which the host finds the room.
inline owned_image make_image(s32 width, s32 height, pixel_layout layout) {
  return owned_image(tkaAllocImage(1, image_dimensions, width, height, 1, layout.format, layout.type, 0, 0, nullptr));
}

// The part of an image that is to be delivered; it lives as long as the image.
inline host_image child_of(gl_context* gl, const host_image& image) {
  host_image child_image{};
  tkaShrinkOutputImageToChildIfNeeded(gl, &image, &child_image);
  return child_image;
}

inline bool transfer_is_on(const gl_context* gl) { return (gl->pixel_transfer_flags & pixel_transfer::by_call) != 0; }

}  // namespace hxr
