/*
 * Converts rows of pixels between memory and frame-buffer formats. Each conversion is a
 * `row_kernel`, which holds the pixel sizes on either side, a plain function and perhaps a vector
 * one. Byte shuffles are generated from a list of picks; the others, but for the stencil widening,
 * compute each element from a big-endian word. convert_rows chooses the function once for a
 * rectangle and runs it row by row through move_row. The vector code takes eight pixels at a time
 * and leaves the remainder to the plain code.
 */
#include <array>
#include <utility>

#include "device/numbers.h"
#include "pixel/row_kernels.h"

#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace hxr {
namespace {

// Most conversions only move bytes: each of a destination pixel is one of the source pixel, or a constant.
constexpr s8 zero = -1;
// Both markers are negative, so they cannot be taken for byte positions, and the vector shuffle
// gives 0 for a negative index; the 0xff of `full` is then put in separately.
constexpr s8 full = -2;

template <usize FromBytes, s8... Picks>
struct shuffle {
  static constexpr usize from_bytes = FromBytes;
  static constexpr usize to_bytes = sizeof...(Picks);
  static constexpr std::array<s8, to_bytes> picks{Picks...};

  static u32 byte(const u8* pixel, s8 pick) {
    if (pick >= 0) return pixel[pick];
    return pick == full ? 0xff : 0;
  }

  static void convert(u8* to, const u8* from) {
    if constexpr (to_bytes == sizeof(u32)) {
      // The first pick ends up in the highest byte, which a big-endian store puts at the lowest
      // address, so the picks read in address order.
      u32 word = 0;
      ((word = word << 8 | byte(from, Picks)), ...);
      store_big_endian(to, word);
    } else {
      store_native(to, std::array{static_cast<u8>(byte(from, Picks))...});
    }
  }
};

template <class Shuffle>
void shuffle_plain(u8* to, const u8* from, usize pixels) {
  for (usize i = 0; i < pixels; ++i) Shuffle::convert(to + i * Shuffle::to_bytes, from + i * Shuffle::from_bytes);
}

#ifdef __x86_64__

// A step takes eight pixels, four in each half of a vector, and touches no byte outside them.
constexpr usize step_pixels = 8;
constexpr usize half_pixels = 4;
constexpr usize half_bytes = 16;
using vector_bytes = std::array<s8, 2 * half_bytes>;

template <usize PixelBytes>
[[gnu::target("avx2")]] __m256i load_step(const u8* from) {
  if constexpr (PixelBytes == 4) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
  } else if constexpr (PixelBytes == 3) {
    // The second half is the last 16 of the 24 bytes.
    return _mm256_set_m128i(load_native<__m128i>(from + 8), load_native<__m128i>(from));
  } else {
    // The vector shuffle cannot move bytes from one half to the other, so both halves get all
    // eight pixels and the masks choose four for each.
    return _mm256_set1_epi64x(load_native<s64>(from));
  }
}

// Where in the second half load_step leaves the fifth pixel.
constexpr usize fifth_pixel(usize pixel_bytes) { return pixel_bytes == 4 ? 0 : 4; }

// Each half holds its four pixels at its start.
template <usize PixelBytes>
[[gnu::target("avx2")]] void store_step(u8* to, __m256i halves) {
  if constexpr (PixelBytes == 4) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), halves);
  } else if constexpr (PixelBytes == 3) {
    // Each half has 12 bytes in use, followed by 4 idle ones; the permutation closes the gap. The
    // 24 bytes are then stored as 16 and 8, so that nothing after them is overwritten.
    const __m256i joined = _mm256_permutevar8x32_epi32(halves, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 0, 0));
    store_native(to, _mm256_castsi256_si128(joined));
    store_native<s64>(to + half_bytes, _mm256_extract_epi64(joined, 2));
  } else {
    store_native(to, std::array{_mm256_extract_epi32(halves, 0), _mm256_extract_epi32(halves, 4)});
  }
}

struct step_masks {
  vector_bytes picks{};  // a negative one gives 0
  vector_bytes constants{};
};

template <class Shuffle>
constexpr step_masks masks_for() {
  step_masks masks;
  for (usize pixel = 0; pixel < step_pixels; ++pixel) {
    const usize half = pixel / half_pixels;
    // For from_rgb, pixel 5 begins at byte 15 of the step. The second half starts at byte 8, so
    // that is its byte 7, here 1 * 4 + 1 * 3. The target is 16 + 4 = 20.
    const usize from = half * fifth_pixel(Shuffle::from_bytes) + pixel % half_pixels * Shuffle::from_bytes;
    usize to = half * half_bytes + pixel % half_pixels * Shuffle::to_bytes;
    for (const s8 pick : Shuffle::picks) {
      // In the same example the picks `full`, 2, 1, 0 become -2, 9, 8, 7 at places 20 to 23, and
      // of these only place 20 gets the constant 0xff.
      masks.picks[to] = pick < 0 ? pick : static_cast<s8>(static_cast<s8>(from) + pick);
      masks.constants[to++] = pick == full ? s8{-1} : s8{0};
    }
  }
  return masks;
}

template <class Shuffle>
[[gnu::target("avx2")]] void shuffle_vector(u8* to, const u8* from, usize pixels) {
  constexpr step_masks masks = masks_for<Shuffle>();
  const __m256i picks = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(masks.picks.data()));
  const __m256i constants = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(masks.constants.data()));
#pragma GCC unroll 4
  for (; pixels >= step_pixels; pixels -= step_pixels) {
    const __m256i picked = _mm256_shuffle_epi8(load_step<Shuffle::from_bytes>(from), picks);
    store_step<Shuffle::to_bytes>(to, _mm256_or_si256(picked, constants));
    from += step_pixels * Shuffle::from_bytes;
    to += step_pixels * Shuffle::to_bytes;
  }
  // Of 19 pixels, two steps take 16 and the plain loop does the last 3.
  shuffle_plain<Shuffle>(to, from, pixels);
}

#else

// Without the vector code the pointer is null, and convert_rows falls back on the plain function.
template <class Shuffle>
constexpr row_kernel::function* shuffle_vector = nullptr;

#endif

template <usize FromBytes, s8... Picks>
constexpr row_kernel shuffling() {
  using order = shuffle<FromBytes, Picks...>;
  return {FromBytes, order::to_bytes, shuffle_plain<order>, shuffle_vector<order>};
}

// The others compute an element of the application's from the frame buffer's word.
template <auto Convert>
constexpr row_kernel computing() {
  // The element's size follows from the return type of `Convert`, so a new conversion need only
  // return the right type.
  constexpr usize to_bytes = sizeof(Convert(0));
  return {sizeof(u32), to_bytes, [](u8* to, const u8* from, usize pixels) {
            for (usize i = 0; i < pixels; ++i)
              store_native(to + i * to_bytes, Convert(load_big_endian<u32>(from + i * sizeof(u32))));
          }};
}

u8 luminance(u32 pixel) {
  // The sum of the three channels is capped: 0x50 + 0x60 + 0x70 = 0x120 becomes 0xff.
  return static_cast<u8>(std::min((pixel & 0xff) + (pixel >> 8 & 0xff) + (pixel >> 16 & 0xff), 0xffU));
}
std::array<u8, 2> luminance_alpha(u32 pixel) { return {luminance(pixel), 0xff}; }

template <class T>
T stencil(u32 pixel) {
  return static_cast<T>(pixel >> depth_stencil::stencil_shift);
}

constexpr auto depth_one = static_cast<f32>(depth_stencil::depth_one);
constexpr f32 depth_unit = 1 / depth_one;

s32 depth(u32 pixel) { return static_cast<s32>(pixel & depth_stencil::depth_mask); }

u8 depth_byte(u32 pixel) { return static_cast<u8>(to_s32(static_cast<f32>(depth(pixel)) * 255.0F / depth_one + 0.5F)); }

// The upper half of the range is measured from the largest signed number, and so comes out one higher.
u32 depth_uint(u32 pixel) {
  constexpr f64 largest_signed = 2147483647.0;
  constexpr u32 upper_half = 1U << 31;
  const auto scaled = static_cast<f64>(static_cast<f32>(depth(pixel)) * depth_unit * 4294967296.0F + 0.5F);
  // A scaled value of 2147483648, for example, gives 1 + 2147483648 = 2147483649.
  return scaled > largest_signed ? static_cast<u32>(to_s32(scaled - largest_signed)) + upper_half : to_u32(scaled);
}

// A depth has more bits than a float. The product is exact in double precision, and so is rounded only once.
f32 depth_float(u32 pixel) { return static_cast<f32>(depth(pixel) * static_cast<f64>(depth_unit)); }

// Each byte becomes 8 in the target. The shift puts it in the high word, which is stored first, at
// the place where stencil() looks for it; the other word is 0.
void widen_stencil(u8* to, const u8* from, usize pixels) {
  for (usize i = 0; i < pixels; ++i)
    store_big_endian(to + i * sizeof(u64), u64{from[i]} << (32 + depth_stencil::stencil_shift));
}

// The bytes of a frame-buffer pixel, in address order.
constexpr s8 x = 0, b = 1, g = 2, r = 3;

void convert_rectangle(const row_kernel& kernel, void* to, s32 to_stride, s32 row_bytes, s32 rows, const void* from,
                       s32 from_stride) {
  // `row_bytes` measures the target's rows: for qm_gswap_3_4, 4096 bytes are 1024 pixels, read
  // from 3072 bytes of source.
  convert_rows(kernel, {static_cast<u8*>(to), to_stride}, {static_cast<const u8*>(from), from_stride},
               row_bytes / kernel.to_bytes, rows);
}

}  // namespace

namespace kernel {
// Reversal undoes itself, so one kernel serves both directions.
constexpr row_kernel reverse = shuffling<4, 3, 2, 1, 0>();

// A shuffle towards the frame buffer must leave the pixel in the order x, b, g, r: here source
// byte 3 comes first, then 0, 1 and 2.
constexpr row_kernel from_bgra = shuffling<4, 3, 0, 1, 2>();
constexpr row_kernel from_rgb = shuffling<3, full, 2, 1, 0>();
constexpr row_kernel from_bgr = shuffling<3, full, 0, 1, 2>();
// The channels that the source lacks become 0, and the first byte 0xff.
constexpr row_kernel from_red = shuffling<1, full, zero, zero, 0>();
constexpr row_kernel from_green = shuffling<1, full, zero, 0, zero>();
constexpr row_kernel from_blue = shuffling<1, full, 0, zero, zero>();
constexpr row_kernel from_stencil{1, sizeof(u64), widen_stencil};

constexpr row_kernel to_rgb = shuffling<4, r, g, b>();
constexpr row_kernel to_bgr = shuffling<4, b, g, r>();
constexpr row_kernel to_bgra = shuffling<4, b, g, r, full>();
// Differs from a plain copy only in the first byte, which becomes 0xff.
constexpr row_kernel to_opaque_abgr = shuffling<4, full, b, g, r>();
constexpr row_kernel to_alpha = shuffling<4, x>();
constexpr row_kernel to_luminance = computing<luminance>();
constexpr row_kernel to_luminance_alpha = computing<luminance_alpha>();
constexpr row_kernel to_stencil_byte = computing<stencil<u8>>();
constexpr row_kernel to_stencil_uint = computing<stencil<u32>>();
constexpr row_kernel to_stencil_float = computing<stencil<f32>>();
constexpr row_kernel to_depth_byte = computing<depth_byte>();
constexpr row_kernel to_depth_uint = computing<depth_uint>();
constexpr row_kernel to_depth_float = computing<depth_float>();
}  // namespace kernel

// The compiler's run-time library has asked the processor when this library was loaded.
bool has_vector_unit() {
#ifdef __x86_64__
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

void convert_rows(const row_kernel& kernel, rows_of<u8> to, rows_of<const u8> from, s32 columns, s32 rows) {
  // A negative count would turn into a huge one in the cast below.
  if (columns <= 0) return;
  row_kernel::function* convert = kernel.vector != nullptr && has_vector_unit() ? kernel.vector : kernel.plain;
  const auto pixels = static_cast<usize>(columns);
  const usize to_bytes = pixels * static_cast<usize>(kernel.to_bytes);
  const usize from_bytes = pixels * static_cast<usize>(kernel.from_bytes);
  for (s32 row = 0; row < rows; ++row)
    move_row(to[row], to_bytes, from[row], from_bytes, [&](u8* out, const u8* in) { convert(out, in, pixels); });
}

void qm_gswap_m2f(void* to, s32 to_stride, s32 row_bytes, s32 rows, const void* from, s32 from_stride) {
  convert_rectangle(kernel::reverse, to, to_stride, row_bytes, rows, from, from_stride);
}

void qm_gswap_f2m(void* to, s32 to_stride, s32 row_bytes, s32 rows, const void* from, s32 from_stride) {
  convert_rectangle(kernel::reverse, to, to_stride, row_bytes, rows, from, from_stride);
}

void qm_gswap_3_4(void* to, s32 to_stride, s32 row_bytes, s32 rows, const void* from, s32 from_stride) {
  convert_rectangle(kernel::from_rgb, to, to_stride, row_bytes, rows, from, from_stride);
}

}  // namespace hxr
