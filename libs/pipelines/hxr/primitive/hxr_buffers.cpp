// The entry points for host buffers, and the choice of their parser.

#include "primitive/buffers.h"
#include "primitive/fco.h"
#include "primitive/passes.h"
#include "primitive/streams.h"
#include "tessellate/parsers.h"
#include "vertex/buffer_walk.h"

namespace hxr {
namespace {

// A format of zero names no elements: the untextured choice gives such a buffer to the general
// parser, and it is not remembered as the last format.
constexpr u64 tagged = 0;

struct parser_choice {
  buffer_parser* parser;
  bool lasts = true;  // for as long as the format does
};

// A refusal may be down to the global alpha, so the next begin asks again.
parser_choice stream_or(gl_context* gl, u64 format, buffer_parser* streaming, buffer_parser* fallback) {
  // The line writer has a header before each position, so the record has one lane more than the
  // buffer's floats: header, x, y and z make 16 bytes, where the buffer holds 12 per vertex.
  const bool header_first = streaming == tka_hxr_output_lines_buffer;
  if (tka_hxr_setup_fco(gl, format, header_first)) return {streaming};
  return {fallback, false};
}

parser_choice choose_header_writer(gl_context* gl, u32 mode, u64 format) {
  if (mode == GL_TRIANGLES) return {tka_hxr_output_hollow_tris_buffer};
  if (mode == GL_QUADS) return {tka_hxr_output_hollow_quads_buffer};
  if (mode == GL_POLYGON) return {tka_hxr_output_hollow_polys_buffer};
  // A stream has no place to restart the stipple between segments.
  if (mode == GL_LINES && format == packed_format(ELEM_VERTEX3F) && context_of(gl).line_stipple_word == 0)
    return stream_or(gl, format, tka_hxr_output_lines_buffer, tka_hxr_output_special_buffer);
  return {tka_hxr_output_special_buffer};
}

parser_choice choose_untextured(gl_context* gl, u32 mode, u64 format) {
  // Texture coordinates have no lane, so tka_hxr_setup_fco would refuse them too. That refusal
  // would not last, whereas a choice made here stands as long as the format does.
  if (format == tagged || (gl->buffer_element_mask & element_mask::texcoord) != 0) return {tka_hxr_parse_buffer};
  if (mode != triangle_list_mode) return stream_or(gl, format, tka_hxr_block_copy_buffer, tka_hxr_parse_buffer);
  if (format == packed_format(ELEM_REPLACEMENT_CODE, ELEM_VERTEX3F) ||
      format == packed_format(ELEM_REPLACEMENT_CODE, ELEM_NORMAL3F, ELEM_VERTEX3F))
    return stream_or(gl, format, tka_hxr_output_tlist_buffer, tka_hxr_parse_buffer);
  return {tka_hxr_parse_buffer};
}

// The size of the first of these elements that the mask has.
template <element_code... Codes>
u32 bytes_of_first(u64 mask) {
  usize bytes = 0;
  // The fold stops at the first code that the mask has, because its size is not zero. A mask with
  // both ELEM_COLOR3F and ELEM_COLOR4F counts ELEM_COLOR3F alone, and a mask with none of the
  // codes gives zero.
  static_cast<void>((((mask & element_bits(Codes)) != 0 && (bytes = buffer_item<Codes>::bytes) != 0) || ...));
  return static_cast<u32>(bytes);
}

parser_choice choose_textured(gl_context* gl) {
  ctx_info& ci = context_of(gl);
  const u64 mask = gl->buffer_element_mask;
  // The key is the element mask, kept apart from last_buffer_format, so an untextured buffer in
  // between does not cause the sizes and functions to be worked out again.
  if (ci.last_buffer_format2 != mask) {
    ci.last_buffer_format2 = mask;
    ci.tex_vertex_words = bytes_of_first<ELEM_NORMAL3F>(mask) +
                          bytes_of_first<ELEM_COLOR3F, ELEM_COLOR4F, ELEM_COLOR4UB>(mask) +
                          bytes_of_first<ELEM_TEXCOORD2F, ELEM_TEXCOORD3F, ELEM_TEXCOORD4F>(mask) +
                          bytes_of_first<ELEM_VERTEX3F, ELEM_VERTEX2F>(mask);
    ci.tess_funcs = tess_funcs_for((mask & element_mask::color) != 0, (mask & element_mask::normal) != 0);
  }
  return {tka_hxr_parse_tex_buffer};
}

void draw_buffer(gl_context* gl, s64 nbytes, u64 aux, const void* buffer, list_rec* list) {
  ctx_info& ci = context_of(gl);
  const prim_mode_info& mode = ci.cur_mode();
  // The mode's header function runs before its data. Unless the mode has a special path with its
  // own hook, tka_hxr_buffer_changed must have set buffer_func by now.
  mode.hdr_func(gl);
  (mode.special_path ? mode.buffer_hook : ci.buffer_func)(gl, nbytes, aux, buffer, list);
}

}  // namespace

void tka_hxr_buffer_changed(gl_context* gl, u32 mode, u64 format) {
  ctx_info& ci = context_of(gl);
  ci.force_prim_reload = ci.modes[mode].mode_reload;
  // A mode that reloads its header comes before texturing here, so its writer is used even when
  // texturing is on.
  const parser_choice choice = ci.force_prim_reload ? choose_header_writer(gl, mode, format)
                               : ci.texturing_on    ? choose_textured(gl)
                                                    : choose_untextured(gl, mode, format);
  ci.buffer_func = choice.parser;
  // The format of a tagged buffer says nothing of what it holds.
  ci.last_buffer_format = choice.lasts && format != tagged ? format : no_format;
}

void tka_hxr_process_vertex_list(gl_context* gl, s32 nbytes, u32 aux, const void* buffer, list_rec* list) {
  draw_in_passes(gl, [&] { draw_buffer(gl, nbytes, aux, buffer, list); });
}

void tka_hxr_process_multi_vertex_list(gl_context* gl, u32 n, const u32* lengths, u32, const void* buffer,
                                       list_rec* list) {
  draw_in_passes(gl, [&] {
    // This return ends one pass, not the whole draw. The textured parser takes all the pieces in
    // one call.
    if (context_of(gl).texturing_on) return tka_hxr_parse_tex_multi_buffer(gl, n, lengths, buffer, list);
    const auto* first = static_cast<const u8*>(buffer);
    // The offset is local to the pass, so a further pass starts from the first piece again.
    // Lengths are in bytes, and with n zero the loop draws nothing.
    usize offset = 0;
    for (const u32 nbytes : std::span(lengths, n)) {
      draw_buffer(gl, nbytes, gl->buffer_element_mask, first + offset, list);
      offset = next_buffer_offset(offset, nbytes);
    }
  });
}

}  // namespace hxr
