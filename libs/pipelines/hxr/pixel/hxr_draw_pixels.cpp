#include <algorithm>

#include "eval/fragment.h"
#include "pixel/fill.h"
#include "pixel/images.h"
#include "pixel/operations.h"
#include "pixel/raster_state.h"
#include "pixel/row_kernels.h"

namespace hxr {
namespace {

bool holds_depth_or_stencil(u32 format) { return format == GL_DEPTH_COMPONENT || format == GL_STENCIL_INDEX; }

pixel_layout layout_after_transfer(const gl_context* gl, pixel_layout given) {
  if ((gl->pixel_transfer_flags & pixel_transfer::makes_abgr) != 0) return abgr_bytes;
  const bool keeps_type =
      given.format == GL_DEPTH_COMPONENT || (given.format == GL_LUMINANCE && given.type == GL_SHORT);
  return {given.format, keeps_type ? given.type : GL_UNSIGNED_BYTE};
}

owned_image transferred(gl_context* gl, owned_image input, pixel_layout given) {
  const pixel_layout layout = layout_after_transfer(gl, given);
  owned_image output = make_image(input->width, input->height, layout);
  if (!output || tkaApplyPixelTransfer(gl, input.get(), layout.format, output.get()) != 1) return nullptr;
  return output;
}

void write_stencil_control(gl_context* gl, u32 word) { tka_hxr_stcntl_write(gl, &device_of(gl), word); }

// An emulated overlay must not be given its transparent index. So the substitute goes under the whole image first, and
// the alpha test, which sees the index, then keeps those pixels of the image from being drawn.
void sov_drawpixels_setup(gl_context* gl, const placement& image) {
  ctx_info& ci = context_of(gl);
  const register_images& images = ci.shadow_regs;
  const gl_drawable& drawable = *window_of(gl).drawable;
  const bool writes_depth = gl->depth_writemask != 0 && gl->depth_test_enabled != 0 && drawable.depth_buffer.present();
  const bool writes_stencil = gl->stencil_test_enabled != 0 && drawable.stencil_buffer.present();
  fifo queue = fifo_of(gl);

  reservation fill = queue.reserve(5);
  fill.store(reg::PPC, ppc::depth_cue::disable | ppc::alpha_blend::disable | ppc::area_pattern::disable |
                           ppc::x_channel_source::constant | ppc::y_channel_source::constant |
                           ppc::z_channel_source::constant);
  fill.store(reg::FBC, (writes_depth ? fbc::z_channel::off : 0) | (writes_stencil ? fbc::y_channel::off : 0));
  fill.store(high_twin(reg::alpha_test), alpha_test::pass_all);
  fill.store(reg::const_color, ci.sov_state.substitute << alpha_shift);
  fill.store(reg::draw_op, draw_op::block_fill);
  ci.fg_color_borrowed = true;
  write_stencil_control(gl, writes_stencil ? stcntl::keep_all : images.stcntl);

  for_each_piece(*gl->clip_list_ptr, image.visible,
                 [&](const clip_rect& piece) { hxr_fast_fill(fill_mode::block, queue, device_of(gl), piece); });

  reservation sources = queue.reserve(2);
  sources.store(reg::PPC, images.ppc);
  sources.store(reg::PPC, unclipped_pixels | pixel_x_source(gl));
  reservation test = queue.reserve(2);
  test.store(reg::FBC, images.fbc);
  test.store(high_twin(reg::alpha_test), compare::ne << alpha_test::compare_shift | ci.sov_state.transparent);
  write_stencil_control(gl, images.stcntl);
  queue.pixel_idle_wait();
}

// PPC's colour and x sources, with the constant alpha loaded if that is one of them.
u32 prepare_sources(gl_context* gl) {
  constexpr u32 color = ppc::color_channel_source::variable;
  if (gl->rgba_mode == 0) return window_of(gl).overlay ? ppc::x_channel_source::variable : color;
  const flags<blend_flag> blend = context_of(gl).blend_flags;
  if (!blend.has(blend_flag::constant_alpha)) return blend.any() ? color | ppc::x_channel_source::variable : color;
  load_constant_alpha(gl);
  return color | ppc::x_channel_source::constant;
}

// A stencil image is subject to no test, and to no mask but the stencil's own.
void open_stencil_planes(gl_context* gl) {
  constexpr u32 planes = fbc::y_channel::use_mask | fbc::write_buffer_enable::c;
  fifo queue = fifo_of(gl);
  reservation out = queue.reserve(3);
  out.store(reg::PPC, ppc::y_channel_source::variable);
  out.store(reg::FBCMP, fbcmp::all_pass);
  out.store(reg::FBC, fbc::rgbx_off | fbc::z_channel::off | (gl->stencil_test_enabled != 0 ? 0 : planes));
  write_stencil_control(gl, stcntl::replace_all);
  if (gl->alpha_test_enabled != 0) queue.write(reg::alpha_test, alpha_test::pass_all);
  context_of(gl).stencil_test_on = true;  // a clear of depth alone must now spare these planes
}

void set_up_registers(gl_context* gl, u32 format) {
  const u32 sources = prepare_sources(gl);
  fifo queue = fifo_of(gl);
  reservation out = queue.reserve(2);
  if (format == GL_DEPTH_COMPONENT) {
    out.store(reg::PPC, sources | ppc::z_channel_source::variable);
    queue.write(reg::FBC, fbc::y_channel::off);
    write_stencil_control(gl, stcntl::keep_all);
    return;
  }
  out.store(reg::const_z, raster_depth(gl));
  out.store(reg::PPC, sources | ppc::z_channel_source::constant);
  if (format == GL_STENCIL_INDEX) open_stencil_planes(gl);
}

// One piece of an image on its way up the screen.
struct piece_rows {
  rows_of<u8> to;
  rows_of<const u8> from;
  s32 columns, rows;

  void convert(const row_kernel& kernel) const { convert_rows(kernel, to, from, columns, rows); }
  void copy(rectangle_copy* mover, s32 pixel_bytes = fb_pixel_view.pixel_bytes) const {
    mover(to.first, to.stride, columns * pixel_bytes, rows, from.first, from.stride);
  }
};

// The host's own set-up of a record takes one component or four.
void expand_luminance(const piece_rows& piece, luminance_expansion* expand, s32 bits) {
  qm_image from{}, to{};
  qm_initimage(&from, bits, 1, piece.columns, piece.rows, piece.from.first, 0);
  qm_initimage(&to, 8, 4, piece.columns, piece.rows, piece.to.first, 0);
  from.row_stride = piece.from.stride;
  to.row_stride = piece.to.stride;
  expand(qm_components::abgr, &to, &from);
}

// Pixels of two components are beyond the host's set-up of a record, so both records are filled here, as it would.
void expand_luminance_alpha(const piece_rows& piece) {
  const qm_image from{.bits = 8,
                      .components = 2,
                      .component_mask = qm_components::luminance_alpha,
                      .width = piece.columns,
                      .height = piece.rows,
                      .data = const_cast<u8*>(piece.from.first),
                      .row_stride = piece.from.stride};
  const qm_image to{.bits = 8,
                    .components = 4,
                    .component_mask = qm_components::abgr,
                    .width = piece.columns,
                    .height = piece.rows,
                    .data = piece.to.first,
                    .row_stride = piece.to.stride};
  qm_expand_la8_abgr(qm_components::abgr, &to, &from);
}

// Each depth is stored together with the raster colour.
void write_depths(const piece_rows& piece, u32 color) {
  constexpr u64 depth_step = depth_stencil::depth_one / 255;
  const auto pixels = static_cast<usize>(piece.columns);
  for (s32 row = 0; row < piece.rows; ++row) {
    move_row(piece.to[row], pixels * sizeof(u64), piece.from[row], pixels, [&](u8* out, const u8* in) {
      for (usize i = 0; i < pixels; ++i) store_big_endian(out + i * sizeof(u64), in[i] * depth_step << 32 | color);
    });
  }
}

void write_piece(const gl_context* gl, const host_image& image, const piece_rows& piece) {
  if (gl->rgba_mode == 0) return piece.copy(qm_gcopy_m2f, 1);
  switch (image.format) {
    case GL_RGBA:
      return piece.copy(qm_gswap_m2f);
    case GL_ABGR_EXT:
      return piece.copy(qm_gcopy_m2f);
    case GL_BGRA:
      return piece.convert(kernel::from_bgra);
    case GL_RGB:
      return piece.copy(qm_gswap_3_4);
    case GL_BGR:
      return piece.convert(kernel::from_bgr);
    case GL_RED:
      return piece.convert(kernel::from_red);
    case GL_GREEN:
      return piece.convert(kernel::from_green);
    case GL_BLUE:
      return piece.convert(kernel::from_blue);
    case GL_LUMINANCE:
      if (image.type == GL_UNSIGNED_BYTE) expand_luminance(piece, qm_expand_l8_abgr, 8);
      if (image.type == GL_SHORT) expand_luminance(piece, qm_cast_16_8_l_expand_to_abgr, 16);
      return;
    case GL_LUMINANCE_ALPHA:
      return expand_luminance_alpha(piece);
    case GL_DEPTH_COMPONENT:
      return write_depths(piece, raster_color_word(gl));
    case GL_STENCIL_INDEX:
      return piece.convert(kernel::from_stencil);
    default:
      return;
  }
}

void write_image(const gl_context* gl, const host_image& image, const placement& where) {
  const draw_surfaces color_buffers(gl);
  const bool wide = gl->rgba_mode != 0 && holds_depth_or_stencil(image.format);
  for_each_piece(*gl->clip_list_ptr, where.visible, [&](const clip_rect& piece) {
    const u8* from = image.data + where.offset_of(piece, image.row_stride, image.pixel_bytes);
    for (const surface& color_buffer : color_buffers) {
      const surface to = wide ? surface_of(gl, fb_wide_view) : color_buffer;
      write_piece(gl, image,
                  {{to.bottom_left(piece), -to.pitch()}, {from, image.row_stride}, width_of(piece), height_of(piece)});
    }
  });
}

// The host writes wherever the list says, so it is never shown a rectangle that leaves the screen.
void transform_on_screen(gl_context* gl, const host_image& image, host_image& window) {
  const clip_list& clips = *gl->clip_list_ptr;
  if (std::ranges::all_of(clips.view(), [](const clip_rect& r) { return intersection(r, whole_screen) == r; }))
    return tkaPixelTransform(gl, &image, &window, &clips, 1);
  for_each_piece(clips, whole_screen, [&](clip_rect piece) {
    const clip_list one{1, 0, &piece};
    tkaPixelTransform(gl, &image, &window, &one, 1);
  });
}

// A zoom is lent to the host's transform for the one image, unless the application has a transform of its own.
void transform_image(gl_context* gl, const host_image& image) {
  const screen_box& box = window_of(gl).win_rect;
  if (is_empty(on_screen(box))) return;
  // The host finds a pixel from the window's top-left corner and the frame buffer's pitch of 2048 pixels, so the image
  // can be no wider than a row: a window wider than the screen is drawn within its first 2048 columns.
  const owned_image window = wrap_image(std::min(box.width, screen_size), box.height, abgr_bytes,
                                        surface_of(gl, fb_pixel_view).at(box.x, box.y), screen_size);
  if (!window) return;

  const auto lend_zoom = [&](f32 x, f32 y) {
    if (is_zoomed(gl) && tkaPixelTransformIsIdentity(gl) != 0)
      tkaStuffZoomIntoPixelTransformMatrix(gl, static_cast<f64>(x), static_cast<f64>(y));
  };
  lend_zoom(gl->pixel_zoom[0], gl->pixel_zoom[1]);
  transform_on_screen(gl, image, *window);
  lend_zoom(1, 1);
}

bool needs_host_transform(gl_context* gl, u32 format) {
  if (gl->rgba_mode == 0 || holds_depth_or_stencil(format)) return false;
  return is_zoomed(gl) || tkaPixelTransformIsIdentity(gl) == 0;
}

}  // namespace

void tka_jvr_draw_pixels(gl_context* gl, s32 width, s32 height, u32 format, u32 type, const void* pixels,
                         u8 apply_transfer) {
  const ctx_info& ci = context_of(gl);
  if (!draws_color(ci)) return;
  owned_image whole = wrap_image(width, height, {format, type}, pixels);
  if (whole && apply_transfer != 0 && transfer_is_on(gl)) whole = transferred(gl, std::move(whole), {format, type});
  if (!whole) return;

  const host_image image = child_of(gl, *whole);
  const placement where = place_at_raster_position(gl, image.width, image.height);
  if (ci.sov_state.on) sov_drawpixels_setup(gl, where);
  set_up_registers(gl, image.format);
  if (needs_host_transform(gl, image.format)) {
    transform_image(gl, image);
  } else {
    write_image(gl, image, where);
  }
}

}  // namespace hxr
