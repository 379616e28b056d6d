/*
 * Checks that drawing a buffer through a list_rec gives what the buffer draws without one, and
 * when the vertices kept there are reused. The first draw through a record fills it and later ones
 * replay it. Output alone must look right either way, so the tests tell reuse from recomputing by
 * altering the buffer between draws, or by counting allocations and blocks.
 */
#include <functional>
#include <thread>

#include "tests/tessellate/textured_rig.h"

namespace hxr::test {
namespace {

struct list_cache : textured_test {
  // Runs also after tests that never draw through list, so the call has to accept an empty record.
  void TearDown() override { gl->dp_procs.delete_private_data(gl, &list); }

  // Whether a replay reads the buffer again, which shows when that has changed behind its back. Either way it must draw
  // what the buffer draws outside a list.
  bool replay_cuts_anew() {
    const auto outside = draw(buffer);
    EXPECT_FALSE(outside.empty());
    // Word 4 belongs to the first vertex's position: its x here, its y in the five-word vertices
    // of the test that swaps the buffer.
    const u32 true_x = std::exchange(buffer.data[4], word_of(0.5F));
    const auto disturbed = draw(buffer);
    const auto replayed = draw(buffer, &list);
    buffer.data[4] = true_x;
    // Reused vertices don't show the 0.5 and equal outside. Stale ones reused by mistake match
    // neither draw if the change affects the output, and fail the next check.
    if (replayed == outside) return false;
    EXPECT_TRUE(replayed == disturbed);
    // The record was just refilled from the disturbed buffer, so it is emptied and filled again
    // from the true one for the next call.
    gl->dp_procs.delete_private_data(gl, &list);
    draw(buffer, &list);
    return true;
  }

  // Its first vertex takes the current colour, normal and code; it spans tiles, and leaves the texture.
  host_buffer buffer{
      triangle_list_mode, 0, 0x4a22,
      join({texcoord_item(-0.1F, 0.1F), vertex_item(0, 0), color_item(1), normal_item(1), texcoord_item(0.6F, 0.1F),
            vertex_item(0.1F, 0), texcoord_item(0.2F, 1.1F), vertex_item(0, 0.1F), vertex_item(0.1F, 0.1F)})};
  list_rec list{};
};

// The matrix is column-major: entry 2 adds 0.25 s to r, entry 13 adds 0.25 to t. Each call starts
// from the identity, dropping the entry set before.
void set_matrix_entry(usize index) {
  f32 matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  matrix[index] = 0.25F;
  glMatrixMode(GL_TEXTURE);
  glLoadMatrixf(matrix);
}

void set_plane(u32 coordinate, f32 x) {
  const f32 mode = GL_OBJECT_LINEAR;
  const f32 plane[4] = {x, 1, 0, 0};
  glTexGenfv(coordinate, GL_TEXTURE_GEN_MODE, &mode);
  glTexGenfv(coordinate, GL_OBJECT_PLANE, plane);
}

// The steps add up, so their order matters: the plane set for GL_T is unused until the generation
// step enables it, after which a new plane counts.
TEST_F(list_cache, lasts_until_something_changes_that_the_vertices_were_computed_from) {
  const struct {
    const char* name;
    bool stale;
    std::function<void()> change;
  } steps[] = {
      {"nothing", false, [] {}},
      {"other texels", false, [] { use_texture(64, 64); }},
      {"size", true, [] { use_texture(64, 32); }},
      {"magnification", true, [] { set_parameter(GL_TEXTURE_MAG_FILTER, GL_NEAREST); }},
      {"wrap s", true, [] { set_parameter(GL_TEXTURE_WRAP_S, GL_CLAMP); }},
      {"wrap t", true, [] { set_parameter(GL_TEXTURE_WRAP_T, GL_CLAMP); }},
      {"matrix row r", false, [] { set_matrix_entry(2); }},
      {"matrix row t", true, [] { set_matrix_entry(13); }},
      {"front face", true, [] { glFrontFace(GL_CW); }},
      {"current colour", true, [] { glColor3f(0, 1, 0); }},
      {"current normal", true, [] { glNormal3f(0, 1, 0); }},
      {"current code", true, [&] { gl->current_replacement_code = RC_REPLACE_MIDDLE; }},
      {"unused current coordinates", false, [] { glTexCoord2f(3, 3); }},
      {"shade model", true, [] { glShadeModel(GL_FLAT); }},
      {"unused plane", false, [] { set_plane(GL_T, 2); }},
      {"generation", true, [] { glEnable(GL_TEXTURE_GEN_T); }},
      {"plane", true, [] { set_plane(GL_T, 3); }},
  };
  draw(buffer, &list);
  for (const auto& [name, stale, change] : steps) {
    SCOPED_TRACE(name);
    change();
    EXPECT_EQ(replay_cuts_anew(), stale);
  }
}

TEST_F(list_cache, depends_on_current_values_only_where_the_buffer_lacks_its_own) {
  // Three vertices of three colour and two position words, without texture coordinates: only the
  // change of the current ones is expected to make the cache stale.
  buffer = {GL_TRIANGLES, 0x0105, with_color | with_position,
            words(1.0F, 0.0F, 0.0F, 0.0F, 0.0F, 1.0F, 0.0F, 0.0F, 0.1F, 0.0F, 1.0F, 0.0F, 0.0F, 0.0F, 0.1F)};
  draw(buffer, &list);
  glColor3f(0, 1, 0);
  glNormal3f(0, 1, 0);
  EXPECT_FALSE(replay_cuts_anew());
  glTexCoord2f(0.3F, 0.3F);
  EXPECT_TRUE(replay_cuts_anew());
}

TEST_F(list_cache, keeps_each_start_level_and_replays_without_allocating) {
  use_texture(256, 256, 9);
  const auto at_scale = [&](f32 scale, list_rec* in) {
    glLoadIdentity();
    glScalef(scale, scale, 1);
    return draw(buffer, in);
  };
  const auto near = at_scale(40, nullptr);
  const auto far = at_scale(1, nullptr);
  // Unless the scales differ in output, the replays below could not show that filling at one scale
  // keeps the vertices of the other.
  ASSERT_GT(near.size(), far.size());
  at_scale(40, &list);
  at_scale(1, &list);

  const s64 before = allocations_tried();
  EXPECT_TRUE(at_scale(40, &list) == near);
  EXPECT_TRUE(at_scale(1, &list) == far);
  EXPECT_EQ(allocations_tried(), before);
}

TEST_F(list_cache, is_done_without_when_memory_runs_out) {
  const auto whole = draw(buffer);
  // Grants one more allocation each round until a draw meets no failure, so each allocation in
  // filling the record gets its turn to fail.
  for (s64 granted = 0;; ++granted) {
    gl->dp_procs.delete_private_data(gl, &list);
    const failing_memory memory(granted, 1);
    EXPECT_TRUE(draw(buffer, &list) == whole);
    if (!memory.has_failed()) break;
    // A failed fill must not leave a record that replays wrongly.
    EXPECT_TRUE(draw(buffer, &list) == whole);
  }
}

TEST_F(list_cache, is_released_by_any_context_and_leaves_no_pointer_behind) {
  host_context other(*host, gl);
  // Leaves what a plain draw keeps allocated out of the difference measured below.
  draw(buffer);
  const s64 before = blocks_in_use();
  std::array<list_rec, 4> lists{};
  for (list_rec& each : lists) draw(buffer, &each);
  const s64 blocks_each = (blocks_in_use() - before) / 4;

  gl->dp_procs.tex_delete(&other, gl->shared_lists);  // it has made none
  // The second release of record 1 must free nothing, leaving the blocks of records 0 and 2.
  for (const usize i : {1U, 3U, 1U}) gl->dp_procs.delete_private_data(&other, &lists[i]);
  EXPECT_EQ(blocks_in_use(), before + 2 * blocks_each);

  gl->dp_procs.tex_delete(gl, gl->shared_lists);
  EXPECT_EQ(blocks_in_use(), before);
  EXPECT_EQ(gl->shared_lists->cache_chains[gl->ctx_index], nullptr);
  for (const list_rec& each : lists) EXPECT_EQ(each.tex_cache, nullptr);
}

TEST_F(list_cache, can_be_released_while_another_thread_replays_it) {
  start_texturing({.threads = 2});
  use_texture(16, 16);
  gl->current_replacement_code = RC_RESTART;
  const auto whole = draw(buffer, &list);
  ASSERT_FALSE(whole.empty());

  host_context other(*host, gl);
  std::atomic<bool> done = false;
  std::thread releasing([&] {
    while (!done) gl->dp_procs.delete_private_data(&other, &list);
  });
  // EXPECT, not ASSERT: returning early would destroy a joinable std::thread, which terminates the
  // program.
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(draw(buffer, &list) == whole);
  done = true;
  releasing.join();
}

}  // namespace
}  // namespace hxr::test
