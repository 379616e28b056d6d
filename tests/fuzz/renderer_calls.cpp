// Batches in device coordinates, of any length and with any flags.
#include <numeric>

#include "tests/fuzz/hostile_host.h"

namespace hxr::fuzz {
namespace {

using table = dc_output_table;

// Members rather than functions, so that a choice is resolved in whichever table the context holds
// at the time of the call.
constexpr dc_renderer table::*renderers[] = {&table::points,
                                             &table::lines,
                                             &table::line_strip,
                                             &table::line_loop,
                                             &table::triangles,
                                             &table::triangle_strip,
                                             &table::triangle_fan,
                                             &table::triangle_list,
                                             &table::quads,
                                             &table::quad_strip,
                                             &table::polygon,
                                             &table::triangle_strip_zoffset,
                                             &table::triangle_fan_zoffset,
                                             &table::triangle_list_zoffset,
                                             &table::quad_strip_zoffset};

// The last element is not followed by the gap that the others have.
usize span_of(usize elements, usize size, usize stride) { return elements == 0 ? 0 : (elements - 1) * stride + size; }

}  // namespace

// Builds one call to a renderer with arrays that are exactly as long as its counts and strides
// imply. The renderer is chosen regardless of mode, which decides only whether the vertices carry
// colors.
void call_renderer(host_context& gl, u32 mode, input& in) {
  if (in.one_in(8)) gl.dc_table->face_output(&gl, in.enumerant(GL_FRONT, GL_BACK));
  const dc_renderer renderer = gl.dc_table->*in.one_of(renderers);
  // Up to three batches, some empty. A wild count is -1, passed on as it stands.
  const std::vector<s32> counts = in.several(in.below(4), [&] { return in.wild() ? -1 : in.between(0, 7); });
  const std::vector<u32> flags = in.several(counts.size(), [&] { return in.below(16); });
  // Negative counts add nothing: 4, -1 and 3 make 7 vertices. Cast without the clamp, -1 would
  // wrap the unsigned sum.
  const usize total = std::accumulate(counts.begin(), counts.end(), usize{0}, [](usize sum, s32 count) {
    return sum + static_cast<usize>(std::max(count, 0));
  });

  const bool colored = (gl.settings(standin::render_class_of(mode)).stages & swp_stage::dc_color) != 0;
  // Four floats for RGBA, one for a color index, none if the class has no color stage.
  const usize color_floats = !colored ? 0 : gl.rgba_mode != 0 ? 4 : 1;
  // Strides are counted in floats here: zero shares one color among all vertices, otherwise they
  // are packed or have a gap. For 7 RGBA vertices span_of gives 4, 28 or 52 floats, the last from
  // 6 * 8 + 4.
  const usize color_stride = color_floats * in.below(3);
  const usize code_stride = in.below(3);

  const auto vertices = in.several(total, [&] { return dc_vertex{in.parameter(), in.parameter(), in.parameter(), 1}; });
  const std::vector<f32> colors = in.parameters(span_of(total, color_floats, color_stride));
  const std::vector<f32> offsets = in.parameters(total);
  const auto codes =
      in.several(span_of(total, 1, code_stride), [&] { return in.enumerant(RC_RESTART, RC_REPLACE_OLDEST); });
  // The renderer gets its strides in bytes, hence the factor. A code stride of zero makes one code
  // serve all vertices, and with no vertices the arrays are empty.
  const dc_buffer buffer{codes.data(), static_cast<s32>(code_stride * sizeof(u32)), offsets.data()};
  renderer(&gl, static_cast<s32>(counts.size()), counts.data(), vertices.data(), colors.data(),
           static_cast<s32>(color_stride * sizeof(f32)), flags.data(), &buffer);
}

}  // namespace hxr::fuzz
