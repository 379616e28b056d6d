/*
 * Tests triangles whose front and back faces have different polygon modes, so that one draw has to
 * go over its vertices twice. The fixture sets the back to lines, leaves the front filled and
 * settles the class before a test begins. The tests then read back what a draw sent: culling
 * codes, attribute words, viewport packets and vertex headers. These show the order of the passes
 * as well as the state that is left after them.
 */
#include <functional>

#include "tests/primitive/slots.h"

namespace hxr::test {
namespace {

struct two_pass : slot_test {
  void SetUp() override {
    start();
    glPolygonMode(GL_BACK, GL_LINE);
    // The array reads the same nine words as the buffered draw, so one expectation can serve both
    // roads.
    only_vertex_array(3, GL_FLOAT, 0, triangle.data.data());
    settle(GL_TRIANGLES);
  }

  std::vector<u32> take_cull_codes() {
    std::vector<u32> codes;
    for (const auto& one : take_packets(device()))
      if (one.id == 113) codes.push_back(one.words[0]);
    return codes;
  }

  const host_buffer triangle = packed(6, counting(9));
};

TEST_F(two_pass, every_drawer_leaves_out_the_faces_that_are_culled) {
  const u8 indices[] = {0, 1, 2}, stream[12] = {};
  const std::function<void()> drawers[] = {[&] { draw(GL_TRIANGLES, triangle); },
                                           [&] { draw_arrays(GL_TRIANGLES, 0, 3); },
                                           [&] { draw_elements(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, indices); },
                                           [&] {
                                             gl->dp_procs.cg_begin(gl, 0x860a, 4, 3, 0, nullptr, nullptr);
                                             gl->dp_procs.cg_draw(gl, sizeof stream, stream);
                                             gl->dp_procs.cg_end(gl);
                                           }};
  const struct {
    u32 culled;
    usize passes;
    std::vector<u32> codes;
  } cases[] = {{GL_NONE, 2, {1, 2, 0}}, {GL_FRONT, 1, {2, 2}}, {GL_BACK, 1, {}}, {GL_FRONT_AND_BACK, 0, {}}};

  for (const auto& c : cases) {
    // Culling is off in the first case and, once enabled, stays on for the later ones.
    if (c.culled != GL_NONE) glEnable(GL_CULL_FACE), glCullFace(c.culled);
    ci->modes[GL_TRIANGLES].special_path = c.culled != GL_BACK;
    for (const auto& drawer : drawers) {
      forget_all();
      drawer();
      // Six vertices or 24 stream bytes count as two passes; a drawer fills one of the two terms
      // and leaves the other at zero.
      EXPECT_EQ(take_xs().size() / 3 + take_cg_bytes(device()).size() / sizeof stream, c.passes) << c.culled;
      EXPECT_EQ(take_cull_codes(), c.codes) << c.culled;
    }
  }
}

TEST_F(two_pass, the_back_face_has_its_own_attributes_and_the_front_gets_its_own_back) {
  const struct {
    u32 front, back;
    f32 point_size;
    u32 back_word, front_word;
  } cases[] = {{GL_FILL, GL_LINE, 1, 0x300000c, 0x4000016},
               {GL_FILL, GL_POINT, 1, 0x100000e, 0x4000016},
               {GL_LINE, GL_POINT, 3, 0x100000f, 0x300000c},
               {GL_POINT, GL_FILL, 1, 0x4000016, 0x100000e}};
  for (const auto& c : cases) {
    glPointSize(c.point_size), glPolygonMode(GL_FRONT, c.front), glPolygonMode(GL_BACK, c.back);
    draw(GL_TRIANGLES, triangle);
    // The first draw absorbs the mode changes. What remains to be recorded is the switch within a
    // repeated draw: the back's word, then the front's.
    forget_all();
    draw(GL_TRIANGLES, triangle);
    EXPECT_EQ(values_at(take_writes(device()), PRIM_ATTR), words(c.back_word, c.front_word));
  }
}

TEST_F(two_pass, an_offset_back_face_moves_the_viewport_and_moves_it_back) {
  glEnable(GL_POLYGON_OFFSET_LINE), glPolygonOffset(0, 1000);
  settle(GL_TRIANGLES);
  const std::vector<u32> plain = device().parameter(geparam_id::viewport);
  draw(GL_TRIANGLES, triangle);
  packets viewports = take_packets(device());
  std::erase_if(viewports, [](const auto& one) { return one.id != 82; });
  ASSERT_EQ(viewports.size(), 2U);
  EXPECT_NE(viewports[0].words[5], plain[5]);
  EXPECT_EQ(viewports[1].words, plain);
}

TEST_F(two_pass, the_second_pass_starts_from_the_edge_flags_of_the_first) {
  const auto vertex = words(8, 0.F, 0.F, 0.F);
  // Tag 10 clears the edge flag ahead of the third vertex, hence 0x43. Were that flag carried
  // over, the second pass would not open with 3 again.
  draw(GL_TRIANGLES, tagged({vertex, vertex, words(10, 0), vertex}));
  EXPECT_EQ(take_headers(), words(3, 3, 0x43, 3, 3, 0x43));
}

}  // namespace
}  // namespace hxr::test
