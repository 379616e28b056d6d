// Pixel operations anywhere, on the screen or far off it, with images of exactly their size.
#include <cfenv>

#include "hxr/host_imaging.h"
#include "standin/imaging/formats.h"
#include "tests/fuzz/hostile_host.h"

namespace hxr::fuzz {
namespace {

// Format and type stay beside the pixels because bracket announces them to raster_begin and the
// slot called inside must get the same pair.
struct image {
  s32 width, height;
  u32 format, type;
  block pixels;
};

// One side may be longer than the screen's, or negative.
std::pair<s32, s32> any_size(input& in) {
  // Tame sizes start at zero, so empty images turn up here too.
  if (!in.wild()) return {in.between(0, 70), in.between(0, 20)};
  // One side is extreme while the other stays tiny, which keeps the buffer small: 4100 by 5 is the
  // largest area. The values 2047 and 2049 lie on either side of 2048, and the smallest s32 is a
  // number whose negation does not fit in 32 bits.
  const s32 odd = in.one_of({-1, std::numeric_limits<s32>::min(), 2047, 2049, 4100}), other = in.between(-1, 5);
  return in.flag() ? std::pair(odd, other) : std::pair(other, odd);
}

// A negative side counts as no pixels. Without the clamp, -1 would turn into the largest usize and
// the product of sides into a senseless allocation.
usize length_of(s64 side) { return static_cast<usize>(std::max<s64>(side, 0)); }

image any_image(const host_context& gl, input& in) {
  const auto [width, height] = any_size(in);
  // In color index mode this mostly keeps to GL_COLOR_INDEX. Otherwise it takes a reordered format
  // or one of the run from GL_COLOR_INDEX, 0x1900, to GL_LUMINANCE_ALPHA, 0x190A. The added 1
  // brings the last of those eleven within reach, since below leaves out its bound.
  const u32 format = gl.rgba_mode == 0 && !in.one_in(4) ? GL_COLOR_INDEX
                     : in.one_in(4)                     ? in.one_of({GL_ABGR_EXT, GL_BGR, GL_BGRA})
                                    : GL_COLOR_INDEX + in.below(GL_LUMINANCE_ALPHA - GL_COLOR_INDEX + 1);
  const u32 type =
      in.one_in(3) ? in.one_of({GL_SHORT, GL_UNSIGNED_INT, GL_FLOAT, GL_UNSIGNED_BYTE_3_3_2}) : GL_UNSIGNED_BYTE;
  // Rows are packed without padding: 3 by 2 pixels of four bytes need 24 bytes. The sides are
  // widened before they are multiplied, and a negative one makes the whole product zero.
  const usize bytes = length_of(width) * length_of(height) * length_of(standin::pixel_bytes_of(format, type));
  return {width, height, format, type, block(bytes, in.below(8))};
}

// Wraps one pixel operation the way a host does: raster_begin, the operation, the choice of read
// buffer, raster_end. The callers pass the operation as a closure so that it runs under the same
// floating-point traps as the calls around it.
void bracket(hostile_host& host, raster_op_code op, u32 format, u32 type, const std::function<void()>& operation) {
  host_context& gl = host.gl();
  host.with_traps(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW, [&] {
    gl.dp_procs.raster_begin(&gl, op, format, type);
    // The level is read after raster_begin, so what that call leaves there decides. At another
    // level the operation is skipped, yet raster_end still follows, so begin and end stay paired.
    if (gl.pixel_render_level == render_level::engine) operation();
    if (gl.pixels.select_read_buffer != nullptr) gl.pixels.select_read_buffer(&gl);
    gl.dp_procs.raster_end(&gl, op);
  });
}

// Passes up to three bitmaps in a single call, as parallel arrays with one entry per bitmap. A
// count of zero is possible and leaves all the arrays empty.
void draw_bitmaps(hostile_host& host, input& in) {
  const usize count = in.below(4);
  std::vector<s32> widths(count), heights(count);
  // The blocks get their final number here and the vector does not grow later, so the addresses
  // stored in rows hold until the slot has returned.
  std::vector<block> bits(count);
  std::vector<const u8*> rows(count);
  for (usize i = 0; i < count; ++i) {
    std::tie(widths[i], heights[i]) = any_size(in);
    // One bit per pixel, with each row rounded up to whole bytes: a width of 9 gives (9 + 7) / 8 =
    // 2. The sum is made in 64 bits, and a width of -1 gives 6 / 8 = 0.
    bits[i] = block(length_of((s64{widths[i]} + 7) / 8) * length_of(heights[i]), in.below(4));
    rows[i] = bits[i].data();
  }
  // Four arrays of count floats each, drawn before the bracket opens and handed over as separate
  // pointers.
  const auto offsets = in.several(4, [&] { return in.parameters(count); });
  bracket(host, raster_op_code::bitmap, GL_COLOR_INDEX, GL_BITMAP, [&] {
    host.slots().bitmaps(&host.gl(), static_cast<s32>(count), widths.data(), heights.data(), offsets[0].data(),
                         offsets[1].data(), offsets[2].data(), offsets[3].data(), rows.data());
  });
}

void draw_image(hostile_host& host, input& in) {
  image drawn = any_image(host.gl(), in);
  // False just for formats whose components are "i", those of a single index.
  const bool holds_colors = standin::components_of(drawn.format) != "i";
  bracket(host, raster_op_code::draw, drawn.format, drawn.type, [&] {
    host.slots().draw_pixels(&host.gl(), drawn.width, drawn.height, drawn.format, drawn.type, drawn.pixels.data(),
                             holds_colors);
  });
}

void read_image(hostile_host& host, input& in) {
  image read = any_image(host.gl(), in);
  // The corner may lie left of or below the window, so a read can begin outside it and reach in.
  const s32 x = in.integer(-20, 60), y = in.integer(-15, 40);
  bracket(host, raster_op_code::read, read.format, read.type, [&] {
    host.slots().read_pixels(&host.gl(), x, y, read.width, read.height, read.format, read.type, read.pixels.data());
  });
}

// Copies within the frame buffer, so there is no client memory. Format is therefore GL_NONE, and
// the kind of buffer takes the place of the type. GL_COLOR is listed three times to be drawn more
// often than depth or stencil.
void copy_image(hostile_host& host, input& in) {
  const screen_box from{in.integer(-20, 40), in.integer(-15, 30), in.integer(0, 90), in.integer(0, 50)};
  const u32 kind = in.one_of({GL_COLOR, GL_COLOR, GL_COLOR, GL_DEPTH, GL_STENCIL});
  bracket(host, raster_op_code::copy, GL_NONE, kind,
          [&] { host.slots().copy_pixels(&host.gl(), from.x, from.y, from.width, from.height, kind); });
}

}  // namespace

void change_pixel_state(hostile_host& host, input& in) {
  host_context& gl = host.gl();
  switch (in.below(8)) {
    case 0:
      // Braces evaluate their elements from left to right, while C++ leaves the order of ordinary
      // call arguments open. With in_order, the same input gives the same values under any
      // compiler.
      in_order{glPixelZoom, in.coordinate(), in.coordinate()};
      return;
    case 1:
      in_order{glPixelTransferf, in.one_of({GL_RED_SCALE, GL_ALPHA_BIAS, GL_DEPTH_SCALE, GL_DEPTH_BIAS}),
               in.parameter()};
      return;
    case 2:
      *in.one_of({&gl.map_color, &gl.map_stencil, &gl.pixel_sw_enable}) ^= 1;
      gl.index_shift = in.one_in(4);
      return;
    case 3:
      gl.pixels.transfer_loss = in.between(0, 9);
      // The empty optional is a case of its own, distinct from a grant of 0.
      gl.pixels.transfers_granted = in.flag() ? std::optional(in.between(0, 2)) : std::nullopt;
      return;
    case 4:
      std::ranges::copy(in.parameters(4), gl.raster_color);
      return;
    default:
      // Reached for 5, 6 and 7, so the flags change more often than any other state here. The
      // value 1 is listed twice to favor it.
      gl.pixel_transfer_flags = in.one_of({0U, 1U, 1U, pixel_transfer::makes_abgr, pixel_transfer::host_only});
  }
}

// Runs three operations in a row, so that later ones meet what earlier ones left behind. The
// raster position is drawn afresh before each.
void move_pixels(hostile_host& host, input& in) {
  for (int i = 0; i < 3; ++i) {
    call* const operation = in.one_of({draw_bitmaps, draw_image, read_image, copy_image});
    // Tame positions are whole numbers around the window's edge, such as -15, which makes part of
    // an image fall outside. Wild ones can be any coordinate.
    for (f32& at : host.gl().raster_pos) at = in.wild() ? in.coordinate() : static_cast<f32>(in.integer(-15, 40));
    operation(host, in);
  }
}

void clear_or_accumulate(hostile_host&, input& in) {
  if (in.one_in(4)) {
    // GL_ACCUM and the four operations after it have consecutive values, so adding 0 to 4 names
    // each of the five.
    in_order{glAccum, GL_ACCUM + in.below(5), in.coordinate()};
    return;
  }
  // The accumulation buffer joins seldom, and the other three bits are drawn one by one. The mask
  // may stay zero, in which case glClear is called with nothing to clear.
  u32 mask = in.one_in(8) ? GL_ACCUM_BUFFER_BIT : 0;
  for (const u32 bit : {GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT}) mask |= in.flag() ? bit : 0;
  glClear(mask);
}

}  // namespace hxr::fuzz
