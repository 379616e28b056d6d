/*
 * Moves a primitive that the device has begun over to the host and checks what the host then holds
 * in its open primitive. The fixture scripts the words read back from the device, so that one test
 * can compare the replayed slots for a table of modes and statuses. Other tests let a vertex of
 * four coordinates force the move, and the last reads the current attributes without any
 * primitive.
 */
#include "vertex/hand_back.h"

#include "tests/support/fixture.h"

namespace hxr::test {
namespace {

constexpr usize slot_word = 0x7005d64, assembly_status = 0x7005d70;

struct hand_back : pipeline_test {
  // Slots are 64 bytes apart and word i lies 4 * i bytes into its slot, so word 1 of slot 9 is at
  // 0x7005d80 + 576 + 4 = 0x7005fc4.
  void script_vertex(u32 slot, const std::vector<u32>& record) {
    for (usize i = 0; i < record.size(); ++i) device().script_readback(0x7005d80 + 64 * slot + 4 * i, record[i]);
  }

  const std::vector<standin::collected_vertex>& in_host() const { return gl->vertices.open.vertices; }

  // The slots whose vertices reach the host, when the engine reports this.
  std::vector<u32> replayed(u32 mode, u32 status, u32 slots = 0x70503f10) {
    start();
    // Each slot has its own number as x, so position[0] of a vertex in the host tells which slot
    // it came from.
    for (u32 slot = 0; slot <= 9; ++slot) script_vertex(slot, words(0, static_cast<f32>(slot), 0, 0));
    device().script_readback(slot_word, slots);
    device().script_readback(assembly_status, status);
    glBegin(mode);
    tka_hxr_handle_punt(gl);
    EXPECT_FALSE(window->system.locked());
    std::vector<u32> found;
    for (const auto& vertex : in_host()) found.push_back(static_cast<u32>(vertex.position[0]));
    glEnd();
    return found;
  }
};

TEST_F(hand_back, replays_the_vertices_that_the_primitive_still_needs) {
  // Bytes 0 to 3 of the slot word name slots 1, 3, 5 and 7.
  const struct {
    u32 mode, status;
    // In the order in which the host gets them. The upper four bits of a byte are the slot: 0x3f
    // in byte 1 gives 3. A quad strip replays bytes 2 and 3 at status 0, but bytes 0 to 2 at 0x40.
    std::vector<u32> slots;
  } cases[] = {
      {GL_POINTS, 0x5, {}},
      {GL_LINES, 0x4, {5}},
      {GL_LINES, 0x3, {}},
      {GL_LINE_STRIP, 0, {5}},
      {GL_LINE_STRIP, 0x8, {}},
      {GL_LINE_LOOP, 0, {5}},
      {GL_TRIANGLES, 0, {}},
      {GL_TRIANGLES, 1, {3, 5}},
      {GL_TRIANGLES, 3, {}},
      {GL_TRIANGLE_STRIP, 0, {3, 5}},
      {GL_TRIANGLE_STRIP, 2, {5}},
      {GL_TRIANGLE_FAN, 0, {1, 5}},
      {GL_POLYGON, 1, {3, 5}},
      {GL_QUADS, 0, {}},
      {GL_QUADS, 1, {1, 3, 5}},
      {GL_QUAD_STRIP, 0, {5, 7}},
      {GL_QUAD_STRIP, 0x40, {1, 3, 5}},
      {GL_QUAD_STRIP, 3, {5}},
      {GL_TRIANGLE_LIST_ZEQ, 2, {3, 5}},
  };
  for (const auto& c : cases) EXPECT_EQ(replayed(c.mode, c.status), c.slots) << c.mode << " " << c.status;
}

// The model objects to a load beyond the window.
TEST_F(hand_back, a_slot_that_the_area_lacks_is_not_read) { EXPECT_EQ(replayed(GL_QUADS, 1, 0xf090a0), words(9)); }

TEST_F(hand_back, the_host_goes_on_with_the_devices_attributes_and_the_fourth_coordinate) {
  glEnable(GL_LIGHTING);
  glBegin(GL_TRIANGLES);
  glColor3f(1, 0.2F, 0);
  glNormal3f(0, -1, 0);
  glVertex2f(1, 2);
  glColor3f(0, 0, 1);
  gl->dispatch->vertex4i(gl, 3, 4, 5, 6);

  using testing::FloatNear;
  using testing::Pointwise;
  ASSERT_EQ(in_host().size(), 2U);
  // Colours and normals have been through the device and are compared with a tolerance; the
  // position of the second vertex must be exact.
  EXPECT_THAT(in_host()[0].color, Pointwise(FloatNear(0.005F), {1.0F, 0.2F, 0.0F, 1.0F}));
  EXPECT_THAT(in_host()[0].normal, Pointwise(FloatNear(0.001F), {0.0F, -1.0F, 0.0F}));
  EXPECT_THAT(in_host()[1].color, Pointwise(FloatNear(0.005F), {0.0F, 0.0F, 1.0F, 1.0F}));
  EXPECT_THAT(in_host()[1].position, testing::ElementsAre(3, 4, 5, 6));
  glEnd();
}

TEST_F(hand_back, a_loop_takes_its_first_vertex_along) {
  glBegin(GL_LINE_LOOP);
  glColor3f(0, 1, 0);
  glVertex2f(1, 2);
  glColor3f(1, 0, 0);
  glVertex2f(3, 4);
  glVertex4f(5, 6, 0, 1);
  ASSERT_TRUE(gl->vertices.loop_start.has_value());
  EXPECT_THAT(gl->vertices.loop_start->position, testing::ElementsAre(1, 2, 0, 1));
  // Green was current at the first vertex; the red set after it must not show here.
  EXPECT_THAT(gl->vertices.loop_start->color, testing::ElementsAre(0, 1, 0, 1));
  glEnd();
}

// The engine still holds a first vertex that is also the last, so it comes back once, from there.
TEST_F(hand_back, a_loop_of_one_vertex_starts_afresh_and_gets_it_from_the_engine) {
  glBegin(GL_LINE_LOOP);
  glVertex2f(1, 2);
  glVertex4f(5, 6, 0, 1);
  EXPECT_THAT(calls->take("tkaNewBegin"), testing::ElementsAre(call("tkaNewBegin", GL_LINE_LOOP, 1)));
  EXPECT_FALSE(gl->vertices.loop_start.has_value());
  ASSERT_EQ(in_host().size(), 2U);
  EXPECT_THAT(in_host()[0].position, testing::ElementsAre(1, 2, 0, 1));
  EXPECT_THAT(in_host()[1].position, testing::ElementsAre(5, 6, 0, 1));
  glEnd();
}

TEST_F(hand_back, the_current_attributes_are_read_back_as_floats) {
  // The float nearest to 1/4095.
  const f32 step = std::bit_cast<f32>(0x39800801);
  host_vertex_state state{};
  // Words 4 to 7 are the colour, without their two lowest bits: 0x3ffc gives 4095 steps, -4 gives
  // -1 and 7 gives 1. Words 8 to 10 are the normal, of which the lower half counts as signed:
  // 0xf000 is -4096 and gives -1, while 0xabcd is ignored.
  script_vertex(9, words(8, 0, 0, 0, 0x3ffc, -4, 0, 7, 0xabcd0000, 0xf000, 0));
  gl->dp_procs.get_prim_state(gl, 0, 0, &state);
  EXPECT_THAT(state.color, testing::ElementsAre(4095 * step, -step, 0, step));
  EXPECT_THAT(state.normal, testing::Pointwise(testing::FloatEq(), {0.0F, -1.0F, 0.0F}));
  EXPECT_EQ(state.replacement_code, 2U);

  start({.window = {.planes = window_planes::overlay}});
  // With colour indices, word 7 holds the index above six lower bits: 1151 / 64 is 17. The state
  // still has the normal of the first call, so the zeros expected below must be written by the
  // second.
  script_vertex(9, words(0xc, 0, 0, 0, 0, 0, 0, 17 * 64 + 63, 0, 0, 0));
  gl->dp_procs.get_prim_state(gl, 0, 0, &state);
  EXPECT_EQ(state.index, 17);
  EXPECT_THAT(state.normal, testing::Each(0));
  EXPECT_EQ(state.replacement_code, 2U);
}

}  // namespace
}  // namespace hxr::test
