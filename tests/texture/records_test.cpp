/*
 * Checks the record that a context keeps beside a host texture object: what creates it, fills it,
 * makes it stale and frees it. The tests define or edit textures through GL calls or directly
 * through the dp_procs slots, let begin_batch bring the record up to date, and compare its fields
 * or the bytes of a loaded tile. Rebuilt tiles show up as allocation attempts and as a reset tile
 * cache key. Some tests share one object between two contexts or threads, where the drawing
 * context must notice changes made through the other.
 */
#include <functional>
#include <thread>

#include "tests/texture/texture_fixture.h"

namespace hxr::test {
namespace {

using records = texture_test;
using testing::FieldsAre;

auto sizes_of(const tex_private& tex) {
  return std::tuple(tex.tiles_across, tex.tiles_down, tex.tiles_across_log2, tex.tiles_down_log2, tex.half_texel_s,
                    tex.half_texel_t);
}

TEST_F(records, a_proxy_allows_for_a_border) {
  gl->max_tex_levels = 11;
  // Eleven levels allow a side of 2^10 = 1024 texels, and a border adds one at each end, so 1026
  // is the largest width to pass and 1027 the first to get the other answer.
  EXPECT_EQ(gl->dp_procs.tex_size_1D(gl, 0, 0, 0, 0, 1026), 3U);
  EXPECT_EQ(gl->dp_procs.tex_size_1D(gl, 0, 0, 0, 0, 1027), 1U);
  EXPECT_EQ(gl->dp_procs.tex_size_2D(gl, 0, 0, 0, 0, 1026, 2000), 1U);
}

TEST_F(records, the_base_level_gives_the_sizes) {
  define(0, GL_RGB, 256, 64);
  // Tiles are 16 texels wide: 256 / 16 = 16 across with logarithm 4, 64 / 16 = 4 down with
  // logarithm 2, and the half texels are 0.5 / 256 and 0.5 / 64.
  EXPECT_THAT(sizes_of(*record()), FieldsAre(16, 4, 4, 2, 0.001953125F, 0.0078125F));
  define(0, GL_RGB, 8, 8);
  EXPECT_THAT(sizes_of(*record()), FieldsAre(0, 0, -2147483647, -2147483647, 0.0625F, 0.0625F));
  glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  EXPECT_THAT(sizes_of(*private_of(gl, *gl->textures.bound[0])), FieldsAre(4, 1, 2, 0, 0.0078125F, 0.5F));

  // A copy into a 1D texture makes a row of tiles too, although it is one texel high.
  standin::texture_object& row = *gl->textures.bound[0];
  // Dropping the record first makes the copy build a new one, and since its arguments are all
  // zero, the width of 64 can only come from the object.
  gl->dp_procs.delete_texture(gl, &row);
  gl->dp_procs.copy_texture1D(gl, &row, 0, 0, 0, 0);
  ASSERT_NE(private_of(gl, row), nullptr);
  EXPECT_THAT(sizes_of(*private_of(gl, row)), FieldsAre(4, 1, 2, 0, 0.0078125F, 0.5F));
}

TEST_F(records, more_levels_keep_those_before_and_a_new_base_level_does_not) {
  define_mipmaps(GL_RGB, 4, 4);
  EXPECT_EQ(record()->level_count, 3U);
  EXPECT_EQ(record()->level_images[0].width, 4U);
  EXPECT_EQ(record()->level_images[1].width, 2U);

  // Level 3 lies past the levels 0 to 2 that were defined, level -1 is out of range, and the last
  // call has a final argument of 1; none of them may change the level count.
  gl->dp_procs.texture2D(gl, &object(), 3, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, 0);
  gl->dp_procs.texture2D(gl, &object(), -1, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, 0);
  gl->dp_procs.texture2D(gl, &object(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, 1);
  EXPECT_EQ(record()->level_count, 3U);

  gl->dp_procs.copy_texture2D(gl, &object(), 0, 0, 0, 0);
  EXPECT_EQ(record()->level_count, 1U);
  EXPECT_EQ(record()->image_format, GL_RGBA) << "a copy has no client data";
}

TEST_F(records, tiles_are_rebuilt_only_after_a_change_that_they_depend_on) {
  define_mipmaps(GL_RGB, 32, 32);
  // The first begin_batch settles what is pending, and 5 is a marker that a rebuild overwrites
  // with -1. Allocations are counted only after the change, so those that the change itself makes
  // do not pass for a rebuild.
  const auto rebuilds = [&](auto change) {
    begin_batch();
    ci->tess.tile_cache_keys.tile = 5;
    change();
    const s64 before = allocations_tried();
    begin_batch();
    const bool rebuilt = allocations_tried() != before;
    EXPECT_EQ(ci->tess.tile_cache_keys.tile, rebuilt ? -1 : 5);
    return rebuilt;
  };
  const dp_procs& slots = gl->dp_procs;
  EXPECT_FALSE(rebuilds([] { set(GL_TEXTURE_WRAP_S, GL_REPEAT); }));
  EXPECT_FALSE(rebuilds([] { set(GL_TEXTURE_MAG_FILTER, GL_NEAREST); }));
  EXPECT_FALSE(rebuilds([] { set(GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST); }));
  // The same empty edit is made twice: a final argument of 1 leaves the tiles valid, 0 makes them
  // stale even though the region has no size.
  EXPECT_FALSE(rebuilds([&] { slots.sub_texture1D(gl, &object(), 0, 0, 0, 0, 0, nullptr, 1); }));
  EXPECT_TRUE(rebuilds([&] { slots.sub_texture1D(gl, &object(), 0, 0, 0, 0, 0, nullptr, 0); }));
  EXPECT_TRUE(rebuilds([&] { slots.sub_texture2D(gl, &object(), 0, 0, 0, 0, 0, 0, 0, nullptr, 0); }));
  EXPECT_TRUE(rebuilds([&] { slots.copy_sub_texture1D(gl, &object(), 0, 0, 0, 0, 0, 0); }));
  EXPECT_TRUE(rebuilds([&] { slots.copy_sub_texture2D(gl, &object(), 0, 0, 0, 0, 0, 0, 0, 0); }));
  EXPECT_TRUE(rebuilds([] { set(GL_TEXTURE_WRAP_T, GL_CLAMP); }));
  EXPECT_TRUE(rebuilds([] { set_border_color({1, 0, 0, 1}); }));
  EXPECT_TRUE(rebuilds([] { set(GL_TEXTURE_MIN_FILTER, GL_LINEAR); }));
}

TEST_F(records, what_has_no_image_is_not_read) {
  EXPECT_EQ(try_batch(), nullptr) << "nothing is bound";
  gl->dp_procs.bind_texture(gl, &object(), 0);
  EXPECT_EQ(try_batch(), nullptr) << "no base level";

  // A host may call a texture active although its levels have a gap, or differ in format.
  define_mipmaps(GL_RGBA, 64, 64);
  // Levels 0 to 6 exist, and a hole at 3 leaves 0, 1 and 2 usable. Below, a level 1 in another
  // format than the base leaves just one.
  object().layouts[3].texels = nullptr;
  EXPECT_EQ(begin_batch().tile_levels.size(), 3U);
  define(1, GL_ALPHA, 32, 32);
  gl->dp_procs.bind_texture(gl, &object(), 0);
  EXPECT_EQ(begin_batch().tile_levels.size(), 1U);
  EXPECT_EQ(start_levels(*record()), 1U);
}

TEST_F(records, an_unknown_internal_format_goes_by_its_base_format) {
  define_single(GL_RGB, 8, 8);
  object().layouts[0].requested_format = 0x84ed;
  EXPECT_EQ(begin_batch().texel_class, 3U);
  object().layouts[0].base_format = GL_DEPTH_COMPONENT;
  EXPECT_EQ(try_batch(), nullptr);
}

TEST_F(records, a_sharing_context_takes_sizes_and_parameters_from_the_object) {
  set_wrap(GL_CLAMP, GL_REPEAT);
  set_border_color({1, 0.5F, 0.25F, 1});
  define_mipmaps(GL_RGB, 32, 16);
  const bytes tree = loaded(begin_batch(), 1);

  host_context other(*host, gl);
  gl = &other;
  other.make_current(*window);
  glBindTexture(GL_TEXTURE_2D, 1);
  glEnable(GL_TEXTURE_2D);
  EXPECT_EQ(loaded(begin_batch(), 1), tree);

  // The first context is not told before it next binds the object, but must not go on with the old sizes.
  define_single(GL_ALPHA, 16, 16);
  gl = &*context;
  gl->make_current(*window);
  EXPECT_EQ(begin_batch().tex_width, 16U);
  EXPECT_EQ(record()->tile_mode, tiling::untiled);
}

// New texels of the same size, border and format leave nothing that the other records could compare.
TEST_F(records, a_sharing_context_loads_the_texels_that_another_gave_last) {
  constexpr u8 old_byte = 0x11, new_byte = 0x22;
  // A tree begins with its 17 x 17 texel base block at four bytes each; the smaller levels after
  // it are not repainted, so only this part is compared.
  constexpr usize base_block = 17 * 17 * 4;
  const auto repaint_base = [&] {
    std::vector<u8>& texels = object().levels[0].texels;
    std::fill(texels.begin(), texels.end(), new_byte);
  };
  const struct {
    const char* call;
    std::function<void(gl_context*)> replace;
  } cases[] = {
      {"glTexImage2D", [](gl_context*) { define(0, GL_RGBA, 32, 32, 0, 0x22222222); }},
      {"glCopyTexImage2D",
       [&](gl_context* in) {
         repaint_base();
         in->dp_procs.copy_texture2D(in, &object(), 0, 0, 0, 0);
       }},
      {"glTexSubImage2D",
       [&](gl_context* in) {
         repaint_base();
         in->dp_procs.sub_texture2D(in, &object(), 0, 0, 0, 32, 32, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, 0);
       }},
      {"glCopyTexSubImage2D",
       [&](gl_context* in) {
         repaint_base();
         in->dp_procs.copy_sub_texture2D(in, &object(), 0, 0, 0, 0, 0, 32, 32, 0);
       }},
  };
  // The context that draws has the higher index. Both have bound the object before it has an image, so that the host
  // tells neither of what the other does to it.
  host_context drawer(*host, gl);
  // Slots take the context as an argument while GL calls use the current one, so both are switched
  // together, and switched back for the draw.
  const auto in_replacer = [&](const std::function<void(gl_context*)>& change) {
    gl = &*context;
    gl->make_current(*window);
    change(gl);
    gl = &drawer;
    drawer.make_current(*window);
  };
  gl = &drawer;
  drawer.make_current(*window);
  glBindTexture(GL_TEXTURE_2D, 1);
  glEnable(GL_TEXTURE_2D);
  const auto base_texels = [&](const bytes& load) { return bytes(load.begin(), load.begin() + base_block); };

  for (const auto& [call, replace] : cases) {
    SCOPED_TRACE(call);
    set(GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    for (s32 level = 0; 32 >> level > 0; ++level) define(level, GL_RGBA, 32 >> level, 32 >> level, 0, 0x11111111);
    ASSERT_EQ(base_texels(loaded(begin_batch(), 3)), bytes(base_block, old_byte));
    in_replacer(replace);
    EXPECT_EQ(base_texels(loaded(begin_batch(), 3)), bytes(base_block, new_byte));
  }

  // A context that loads untiled gathers its tiles from the host's image anyway, and builds nothing anew.
  set(GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  define(0, GL_RGBA, 32, 32, 0, 0x11111111);
  ASSERT_EQ(begin_batch().tile_mode, tiling::untiled);
  s32& last_tile = drawer.ctx_info_ptr->tess.tile_cache_keys.tile;
  // A rebuild would reset this key to -1; it has to survive while the new texels still arrive.
  last_tile = 5;
  in_replacer([&](gl_context* in) {
    repaint_base();
    in->dp_procs.sub_texture2D(in, &object(), 0, 0, 0, 32, 32, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, 0);
  });
  EXPECT_EQ(base_texels(loaded(begin_batch(), 3)), bytes(base_block, new_byte));
  EXPECT_EQ(last_tile, 5);
  // The drawer is destroyed at the end of this scope, and gl must not be left pointing at it.
  gl = &*context;
  gl->make_current(*window);
}

// Only a definition, a copy or a parameter of a flat texture makes a record.
TEST_F(records, edits_deletions_and_deep_textures_make_no_record) {
  const dp_procs& slots = gl->dp_procs;
  slots.sub_texture2D(gl, &object(), 0, 0, 0, 0, 0, 0, 0, nullptr, 0);
  slots.copy_sub_texture1D(gl, &object(), 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(record(), nullptr);
  slots.delete_texture(gl, &object());
  EXPECT_EQ(record(), nullptr);

  for (const u32 dimension : {3U, 4U}) {
    object().dimension = dimension;
    // Written to the object without a call, so that the last check can tell a record made with
    // defaults from one that copied the object's filter.
    object().min_filter = GL_LINEAR;
    forget_all();
    for (const u32 name : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_BORDER_COLOR})
      slots.tex_param(gl, &object(), name, 0);
    EXPECT_EQ(record(), nullptr) << dimension;
    EXPECT_EQ(take_stores(device()), stores{}) << dimension;
  }
  object().dimension = 2;
  slots.tex_param(gl, &object(), GL_TEXTURE_WRAP_S, 0);
  ASSERT_NE(record(), nullptr);
  EXPECT_EQ(record()->min_filter, GL_NEAREST_MIPMAP_LINEAR) << "made with the defaults";
}

TEST_F(records, deletion_frees_all_that_is_ours_and_leaves_no_pointer) {
  const s64 before = blocks_in_use();
  define_mipmaps(GL_LUMINANCE, 32, 32);  // its images are the host's
  // The cache key is made to point at the record, so that deletion has a pointer to clear besides
  // cur_texobj.
  ci->tess.tile_cache_keys.texture = &begin_batch();
  gl->dp_procs.delete_texture(gl, &object());
  EXPECT_EQ(blocks_in_use(), before);
  EXPECT_EQ(record(), nullptr);
  EXPECT_EQ(ci->cur_texobj, nullptr);
  EXPECT_EQ(ci->tess.tile_cache_keys.texture, nullptr);
  draw_square();
}

TEST_F(records, any_allocation_may_fail_and_the_next_batch_makes_up_for_it) {
  define_mipmaps(GL_RGB4, 32, 32);
  const bytes tree = loaded(begin_batch(), 3);
  testing::internal::CaptureStderr();
  bool failed = true;
  // Each round lets one more allocation succeed, until a round passes without a failure, so that
  // each allocation on the path gets its turn to fail. A new texture name makes each round start
  // without a record.
  for (s64 granted = 0; failed; ++granted) {
    glBindTexture(GL_TEXTURE_2D, 2 + static_cast<u32>(granted));
    {
      const failing_memory memory(granted, 1);
      define_mipmaps(GL_RGB4, 32, 32);
      try_batch();
      failed = memory.has_failed();
    }
    // The fixture seeds its random texels by level and width, so every round defines the same
    // image and one reference tree serves them all.
    ASSERT_EQ(loaded(begin_batch(), 3), tree) << granted;
  }
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::HasSubstr("create_tiles: Unable to allocate memory for texture tiles\n"));
}

TEST_F(records, one_thread_may_redefine_and_delete_what_another_draws_with) {
  start_texturing({.threads = 2, .record = false});
  define_single(GL_RGBA, 64, 64, 0, 0xff0000ff);
  glViewport(0, 0, 8, 8);
  host_window other_window(*host, window_options{});
  host_context other(*host, gl);
  std::atomic<bool> done = false;
  std::thread writer([&] {
    other.make_current(other_window);
    glBindTexture(GL_TEXTURE_2D, 1);
    // Format and size follow i % 3, i % 5 and i % 4, so the sequence repeats only after 60
    // definitions.
    for (s32 i = 0; i < 400; ++i) define(0, i % 3 == 0 ? GL_RGBA : GL_ALPHA, 128 >> i % 5, 128 >> i % 4);
    define(0, GL_RGB, 16, 16, 0, 0xff00ff00);
    const u32 name = 1;
    glDeleteTextures(1, &name);
    standin::release_current_context();
    done = true;
  });
  while (!done) draw_square();
  writer.join();
  // Deleting in one context does not unbind the texture in another, so this one goes on drawing
  // the last image, 0xff00ff00 in 0xAABBGGRR order, which is green.
  draw_square();
  EXPECT_EQ(color_at(4, 4), 0x00ff00U);
}

}  // namespace
}  // namespace hxr::test
