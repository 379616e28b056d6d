/*
 * Turns a context's clip list into settings for one view clip rectangle and four auxiliary ones.
 * Up to five rectangles are loaded as they are; a longer list is tried as a bounding box less
 * holes, then as a comparison of window ids, and at last as several passes of five. The choice is
 * kept in the context as a register image, a pass count and a multipass flag, and then sent to the
 * device. Drawing code reads the count and flag, and loads the passes one by one.
 */
#include <bit>

#include "window/rects.h"
#include "window/view_clip.h"

namespace hxr {
namespace {

constexpr usize aux_rects = 4;
constexpr usize rects_per_pass = 1 + aux_rects;

// How the device is to read the clip registers.
struct clip_method {
  // Holds bits of clip_fields and no others, since it is ORed into the shadow register after those
  // are cleared.
  u32 ppc;
  u32 match_ab = fbcmp::match_ab::always;
  u32 wid_match_mask = 0;  // 0: left as it is
};

// Has to cover whatever a method may set, or bits of the previous method would survive a change.
constexpr u32 clip_fields = ppc::viewport_clip::mask | ppc::auxiliary_clip::mask | ppc::wid_select::mask;
constexpr clip_method single_rectangle{ppc::viewport_clip::clip_2d | ppc::auxiliary_clip::disable};
constexpr clip_method union_of_rectangles{ppc::viewport_clip::clip_2d | ppc::auxiliary_clip::aux_add};
constexpr clip_method bound_minus_holes{ppc::viewport_clip::clip_2d | ppc::auxiliary_clip::aux_sub};

constexpr u32 corner_word(s32 x, s32 y) {
  using namespace view_clip;
  // Masking x keeps the sign bits of a negative coordinate out of the half that holds y.
  return (static_cast<u32>(x) & coordinate_mask) | (static_cast<u32>(y) & coordinate_mask) << y_shift;
}

void put_rect(u32* words, const clip_rect* rect) {
  words[0] = rect != nullptr ? corner_word(rect->x0, rect->y0) : view_clip::empty_min;
  words[1] = rect != nullptr ? corner_word(rect->x1, rect->y1) : view_clip::empty_max;
}

// The first rectangle becomes the view clip and the next four the auxiliary ones; those that are missing, empty.
vclip_record record_of(std::span<const clip_rect> rects) {
  // Slots past the end get a null pointer, which put_rect writes as an empty rectangle, so no
  // earlier clip lingers there.
  const auto nth = [rects](usize n) { return n < rects.size() ? &rects[n] : nullptr; };
  vclip_record record{};
  put_rect(record.view.data(), nth(0));
  for (usize i = 0; i < aux_rects; ++i) put_rect(&record.aux[2 * i], nth(1 + i));
  return record;
}

bool clip_by_holes(ctx_info& ci, const clip_list& list) {
  std::array<clip_rect, rects_per_pass> rects{};
  // The holes are written right behind the bound, so that the array can go to record_of as it is:
  // bound to the view clip, holes to the auxiliary ones. Two holes make a span of three and leave
  // two auxiliary slots empty.
  clip_list holes{.count = 0, .unused = 0, .rects = &rects[1]};
  if (!tka_hxr_compute_exclusion_list(&list, aux_rects, rects.data(), &holes)) return false;
  ci.vclip_image = record_of(std::span(rects).first(1 + holes.view().size()));
  return true;
}

clip_method clip_by_wid(gl_context* gl, ctx_info& ci, const drawable_info& window) {
  // Unlike a visible rectangle, a window can hang over the edge of the screen, where its coordinates would wrap.
  const clip_rect box = on_screen(gl->scissor_enabled != 0 ? gl->scissor_box : window.win_rect);
  // An empty box is passed as no rectangle. The -1 in empty_rect would be masked to the largest
  // coordinate and open the clip instead of closing it.
  ci.vclip_image = record_of({&box, is_empty(box) ? 0U : 1U});

  // The box is just an outer limit; the comparison of window ids picks the pixels inside it.
  clip_method method{single_rectangle.ppc, fbcmp::match_ab::eq};
  if (device_of(gl).masks_wids()) {
    method.ppc |= ppc::wid_select::masked;
    method.wid_match_mask = window.wid_kind == wid_kind::high_bits
                                ? window.in_wid_bits(window.wid_mask) << wid_match_mask::shift
                                : wid_match_mask::all;
  }
  return method;
}

vclip_record record_of_pass(std::span<const clip_rect> rects, usize pass) {
  // Starting a subspan beyond the end is undefined, so the start is clamped and a pass past the
  // list comes out empty. Of 12 rectangles, pass 2 starts at 10 and holds two.
  return record_of(rects.subspan(std::min(pass * rects_per_pass, rects.size())));
}

void clip_in_passes(ctx_info& ci, std::span<const clip_rect> rects) {
  ci.vclip_image = record_of(rects);
  // Rounds up: 12 rectangles give (12 + 4) / 5 = 3 passes.
  ci.vclip_count = static_cast<u32>((rects.size() + rects_per_pass - 1) / rects_per_pass);
  ci.vclip_multipass = true;
  // The count and flag are already set, so drawing still goes in passes if this fails;
  // load_clip_pass then builds the records from the list.
  if (ci.vclip_records.size() < ci.vclip_count && tka_hxr_buffer_alloc(ci.vclip_records, ci.vclip_count) == nullptr)
    return;
  for (u32 pass = 0; pass < ci.vclip_count; ++pass) ci.vclip_records[pass] = record_of_pass(rects, pass);
}

// Every further pass draws every primitive again, so passes come last.
clip_method choose_method(gl_context* gl, ctx_info& ci) {
  const std::span<const clip_rect> rects = gl->clip_list_ptr->view();
  if (rects.size() <= rects_per_pass) {
    ci.vclip_image = record_of(rects);
    // An empty list also takes the union, with all five slots empty.
    return rects.size() == 1 ? single_rectangle : union_of_rectangles;
  }
  if (clip_by_holes(ci, *gl->clip_list_ptr)) return bound_minus_holes;

  const drawable_info& window = window_of(gl);
  if (window.wid_clip && window.wid_kind != wid_kind::separate) return clip_by_wid(gl, ci, window);
  clip_in_passes(ci, rects);
  return union_of_rectangles;
}

}  // namespace

void tka_hxr_eval_vclip(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  // Reset first, because clip_in_passes is the one method that sets them otherwise.
  ci.vclip_multipass = false;
  ci.vclip_count = 1;
  ci.dc_dirty |= dc_change::view_clip;

  const clip_method method = choose_method(gl, ci);
  // Set either way, so that the flag also goes away when the region becomes simple again.
  for (prim_class_info& prim_class : ci.classes) prim_class.class_flags.set(class_flag::multipass, ci.vclip_multipass);
  ci.shadow_regs.ppc = (ci.shadow_regs.ppc & ~clip_fields) | method.ppc;
  set_field<fbcmp::match_ab>(ci.shadow_regs.fbcmp, method.match_ab);

  reservation out = fifo_of(gl).reserve(3);
  out.store(reg::PPC, ci.shadow_regs.ppc);
  out.store(reg::FBCMP, ci.shadow_regs.fbcmp);
  if (method.wid_match_mask != 0) out.store(reg::wid_match_mask, method.wid_match_mask);
  tka_hxr_set_vclip_params(gl, &ci.vclip_image);
}

void tka_hxr_set_vclip_params(gl_context* gl, const vclip_record* pass) {
  reservation out = fifo_of(gl).reserve(static_cast<s32>(pass->view.size() + pass->aux.size()));
  out.store_each(reg::view_clip, pass->view);
  out.store_each(reg::aux_clip, pass->aux);
}

// The window may never change again, so one that found no memory for its records must do without them.
void load_clip_pass(gl_context* gl, u32 pass) {
  const buffer<vclip_record>& kept = context_of(gl).vclip_records;
  const vclip_record record = kept.empty() ? record_of_pass(gl->clip_list_ptr->view(), pass) : kept[pass];
  tka_hxr_set_vclip_params(gl, &record);
}

void tka_hxr_swizzle_area_pattern(const stipple_pattern* source, stipple_pattern* rotated, u32 dx, u32 dy) {
  constexpr u32 size = 32;
  // Rows move down by dy and bits right by dx, both modulo 32: with dx = 35 and dy = 3, row 30
  // lands in row 1, rotated by 3. The two patterns must be distinct, or rows would be overwritten
  // before they are read.
  for (u32 row = 0; row < size; ++row)
    rotated->rows[(row + dy) % size] = std::rotr(source->rows[row], static_cast<int>(dx % size));
}

}  // namespace hxr
