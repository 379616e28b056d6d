// The imaging library: rectangle copies and the expansion of luminance.
#include <algorithm>
#include <array>

#include "device/bytes.h"
#include "hxr/host_imaging.h"
#include "standin/call_log.h"
#include "standin/faults.h"
#include "standin/imaging/rows.h"

namespace hxr {
namespace {

using standin::row_reader;
using standin::row_writer;

struct memory_row {
  memory_row(const u8* address, usize /*bytes*/) : first(const_cast<u8*>(address)) {}
  u8* data() const { return first; }

  u8* first;
};

// Only the frame buffer's side goes through the model, so that a copy under the wrong name stops the program.
template <class From, class To>
void copy_rows(const char* name, bool backwards, void* to, s32 to_stride, s32 row_bytes, s32 rows, const void* from,
               s32 from_stride) {
  standin::log_call(name, to_stride, row_bytes, rows, from_stride);
  if (row_bytes <= 0) return;
  const auto bytes = static_cast<usize>(row_bytes);
  for (isize done = 0; done < rows; ++done) {
    const isize row = backwards ? rows - 1 - done : done;
    const u8* source = static_cast<const u8*>(from) + row * from_stride;
    const u8* destination = static_cast<u8*>(to) + row * to_stride;
    const u8* first_written = backwards ? source : destination;
    const u8* first_read = backwards ? destination : source;
    if (first_read < first_written && first_written < first_read + bytes)
      standin::fault("a copy in the direction that overwrites its own source");

    const From in(source, bytes);
    const To out(destination, bytes);
    std::memmove(out.data(), in.data(), bytes);
  }
}

// The mask and every field of both records, the data as addresses: what the expansion was handed, for tests to see.
void log_expansion(const char* name, u32 component_mask, const qm_image& to, const qm_image& from) {
  const auto address = [](const u8* data) { return reinterpret_cast<std::uintptr_t>(data); };
  standin::log_call(name, component_mask, to.bits, to.components, to.component_mask, to.width, to.height, to.row_stride,
                    address(to.data), from.bits, from.components, from.component_mask, from.width, from.height,
                    from.row_stride, address(from.data));
}

// `read` gives the luminance and the alpha of a pixel. Bit i of the mask names the i-th byte of a frame-buffer pixel
// (1 alpha, 2 blue, 4 green, 8 red); the bytes that it does not name keep what the frame buffer holds.
template <class Read>
void expand(const char* name, u32 component_mask, const qm_image& to, const qm_image& from, s32 bits, s32 components,
            Read read) {
  constexpr u32 all_four = qm_components::abgr;
  log_expansion(name, component_mask, to, from);
  if ((component_mask & ~all_four) != 0 || to.bits != 8 || to.components != 4 || from.bits != bits ||
      from.components != components || from.width != to.width || from.height != to.height)
    return standin::fault("an expansion of luminance between images that do not suit it");

  for (isize y = 0; y < to.height; ++y) {
    const row_writer out(to.data + y * to.row_stride, 4 * static_cast<usize>(to.width), component_mask != all_four);
    for (isize x = 0; x < to.width; ++x) {
      const auto [luminance, alpha] = read(from.data + y * from.row_stride + x * components * bits / 8);
      const std::array pixel{alpha, luminance, luminance, luminance};
      for (usize i = 0; i < pixel.size(); ++i)
        if ((component_mask >> i & 1) != 0) out.data()[4 * x + static_cast<isize>(i)] = pixel[i];
    }
  }
}

constexpr u8 opaque = 0xff;

}  // namespace

#define HXR_RECTANGLE_COPY(name, From, To, backwards)                                              \
  void name(void* to, s32 to_stride, s32 row_bytes, s32 rows, const void* from, s32 from_stride) { \
    copy_rows<From, To>(#name, backwards, to, to_stride, row_bytes, rows, from, from_stride);      \
  }
HXR_RECTANGLE_COPY(qm_gcopy_m2m, memory_row, memory_row, false)
HXR_RECTANGLE_COPY(qm_gcopy_m2f, memory_row, row_writer, false)
HXR_RECTANGLE_COPY(qm_gcopy_f2m, row_reader, memory_row, false)
HXR_RECTANGLE_COPY(qm_gcopy_f2f, row_reader, row_writer, false)
HXR_RECTANGLE_COPY(qm_gcopyrl_f2f, row_reader, row_writer, true)
#undef HXR_RECTANGLE_COPY

// The library takes one or four components of 8 or 16 bits, and refuses any other record.
void qm_initimage(qm_image* image, s32 bits, s32 components, s32 width, s32 height, const void* data, u32) {
  if ((bits != 8 && bits != 16) || (components != 1 && components != 4))
    return standin::fault("an image set up with a component size or count that the imaging library does not take");
  *image = {.bits = bits,
            .components = components,
            .component_mask = (1U << components) - 1,
            .width = width,
            .height = height,
            .data = static_cast<u8*>(const_cast<void*>(data)),
            .row_stride = width * components * bits / 8};
}

void qm_expand_l8_abgr(u32 component_mask, const qm_image* to, const qm_image* from) {
  expand(__func__, component_mask, *to, *from, 8, 1, [](const u8* pixel) { return std::pair(pixel[0], opaque); });
}

void qm_expand_la8_abgr(u32 component_mask, const qm_image* to, const qm_image* from) {
  expand(__func__, component_mask, *to, *from, 8, 2, [](const u8* pixel) { return std::pair(pixel[0], pixel[1]); });
}

void qm_cast_16_8_l_expand_to_abgr(u32 component_mask, const qm_image* to, const qm_image* from) {
  expand(__func__, component_mask, *to, *from, 16, 1, [](const u8* pixel) {
    return std::pair(static_cast<u8>(std::max<s16>(load_native<s16>(pixel), 0) >> 7), opaque);
  });
}

}  // namespace hxr
