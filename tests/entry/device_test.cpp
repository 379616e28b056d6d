/*
 * Checks how a device is brought up: the entry point that fills a table of callbacks, the set-up
 * behind it with the register stores it sends, and the options read from the environment. The
 * fixture cases first plug in simulated hardware with chosen properties, then run set-up, then
 * compare the host's records and the captured stores with literal values. Store lists are compared
 * in order, so a reordered register write fails just as a wrong value does. The closing case runs
 * against plain memory instead and reads the resulting words back after real GL calls.
 */
#include <cstring>

#include "entry/lifecycle.h"
#include "entry/options.h"
#include "tests/support/fixture.h"
#include "tests/support/plain_memory.h"

namespace hxr::test {
namespace {

using device_set_up = bare_test;

// The record is filled with 0xa5 first, so a field that the entry point leaves alone still equals
// the copy taken beforehand, and a stray write to the flags, the word or dp_info shows up as a
// difference.
TEST(entry_point, writes_the_version_and_the_four_device_slots_alone) {
  gl_device device;
  std::memset(&device, 0xa5, sizeof device);
  const gl_device before = device;
  EXPECT_EQ(tka_dp_init(&device), 1U);
  EXPECT_EQ(device.interface_version, 0x10000U);
  EXPECT_EQ(device.device_init, tka_hxr_device_init);
  EXPECT_EQ(device.create_context, tka_hxr_create_context);
  EXPECT_EQ(device.create_drawable, tka_hxr_create_drawable);
  EXPECT_EQ(device.free_dp_info, tka_hxr_free_dp_info);
  EXPECT_EQ(words(device.device_flag1, device.device_flag2, device.device_word1),
            words(before.device_flag1, before.device_flag2, before.device_word1));
  EXPECT_EQ(device.dp_info, before.dp_info);
}

TEST_F(device_set_up, describes_the_device_and_starts_its_registers) {
  // With these capability bits the cg_level checked below is 3; the plain board of the next test
  // gives 2.
  plug_in({.board = {.stereo = true, .high_resolution = true, .hw_caps = 0x3fffffff}});
  ASSERT_TRUE(set_up_device());
  EXPECT_EQ(host->interface_version, 0x10000U);
  EXPECT_STREQ(host->description.device_name, "Maroq-3D");
  EXPECT_STREQ(host->description.device_version, "1.3");
  EXPECT_STREQ(host->description.package_name, "ZEQWtmv");
  EXPECT_EQ(words(host->dp_info->fb_stereo, host->dp_info->fb_hires, host->dp_info->cg_level), words(1, 2, 3));
  EXPECT_EQ(words(host->dp_info->readback_flag, host->dp_info->readback_word), words(0, 0));

  // The argument of reserve(10) matches the ten register stores that follow it, and the second
  // reserve(32) is followed by the 32 stores that the loop appends. A store added to either group
  // has to change its count too.
  stores expected{reserve(10),
                  {0x1000240, 0xa0000},
                  {0x1000098, 0xff000000},
                  {0x1000099, 0},
                  {0x100009a, 0},
                  {0x100009b, 0x0fffffff},
                  {0x10008a7, 0x0fffffff},
                  {0x1000097, 0x80808080},
                  {0x1000096, 0x838383},
                  {0x1000095, 0x20007555},
                  {0x1000080, 0x69bf6},
                  reserve(32),
                  reserve(32)};
  // Both ends are included: 0x10008e0 to 0x10008ff makes 32 rows, each cleared to 0.
  for (u32 row = 0x10008e0; row <= 0x10008ff; ++row) expected.push_back({row, 0});
  // The final packet, 5, carries 1 because this board has stereo; a board without it sends 0
  // there, as the tests below check.
  EXPECT_EQ(take_stores(device()),
            expected + (stores{reserve(7), reserve(7), {0x100054c, 0}, {0x1000260, 3}, {0x1000555, 23}}) +
                packet_stores(108, {2}) + packet_stores(111, {1}) + packet_stores(5, {1}));
}

// The table has an entry for each thread that the host announces, and at least one.
TEST_F(device_set_up, sizes_the_thread_table_and_reads_a_plain_frame_buffer) {
  // Zero announced threads still gives one entry, and multi_thread becomes true only from two
  // threads on.
  const struct {
    u32 threads, entries;
    bool multi_thread;
  } cases[] = {{0, 1, false}, {1, 1, false}, {2, 2, true}, {8, 8, true}};
  for (const auto& c : cases) {
    plug_in({.threads = c.threads});
    ASSERT_TRUE(set_up_device());
    const dp_info& dp = *host->dp_info;
    EXPECT_EQ(dp.thread_count, c.entries) << c.threads;
    EXPECT_EQ(dp.multi_thread, c.multi_thread) << c.threads;
    EXPECT_EQ(words(dp.fb_stereo, dp.fb_hires, dp.cg_level), words(0, 0, 2));
    const stores sent = take_stores(hardware->mapping_at(0));
    // The assertion has to come before the subtraction: with fewer than three stores, sent.end() -
    // 3 would point before the start of the vector.
    ASSERT_GE(sent.size(), 3U);
    EXPECT_EQ(stores(sent.end() - 3, sent.end()), packet_stores(5, {0}));
  }
}

// The engine is told of stereo alone; high resolution concerns only the fills.
TEST_F(device_set_up, tells_the_engine_of_stereo_and_of_nothing_else_in_the_flags_word) {
  // The flags_word text only labels a failing case. High resolution alone sets fb_hires to 2 yet
  // leaves the configuration sent at 0, while stereo alone sets fb_stereo to 1 and sends 1.
  const struct {
    const char* flags_word;
    bool stereo, high_resolution;
    u32 fb_stereo, fb_hires, configuration;
  } cases[] = {{"2", false, true, 0, 2, 0}, {"1", true, false, 1, 0, 1}};
  for (const auto& board : cases) {
    plug_in({.board = {.stereo = board.stereo, .high_resolution = board.high_resolution}});
    ASSERT_TRUE(set_up_device());
    const dp_info& dp = *host->dp_info;
    EXPECT_EQ(words(dp.fb_stereo, dp.fb_hires), words(board.fb_stereo, board.fb_hires)) << board.flags_word;
    const stores sent = take_stores(hardware->mapping_at(0));
    ASSERT_GE(sent.size(), 3U);
    EXPECT_EQ(stores(sent.end() - 3, sent.end()), packet_stores(5, {board.configuration})) << board.flags_word;
  }
}

TEST_F(device_set_up, refuses_an_unknown_descriptor) {
  plug_in();
  // Each pair has one wrong half: format 7 with a valid extra, then the valid format 8 with extra
  // -1. Both calls return 0, but the descriptor still reports format 8 and the version, so the
  // caller can see what is supported; the device name stays null.
  for (const auto& [format, extra] : {std::pair{7U, 0}, {8U, -1}}) {
    gl_device_desc desc{};
    dp_info* dp = nullptr;
    EXPECT_EQ(tka_hxr_device_init(0, hardware->path().c_str(), 0, 0, format, extra, &desc, &dp), 0U);
    EXPECT_EQ(desc.desc_format, 8U);
    EXPECT_STREQ(desc.device_version, "1.3");
    EXPECT_EQ(desc.device_name, nullptr);
  }
  // The count covers both calls, so the descriptor is refused before the device is opened.
  EXPECT_EQ(hardware->log().opens, 0);
}

// Stopping the rig expects that nothing is open, mapped or allocated.
TEST_F(device_set_up, releases_everything_when_a_step_fails) {
  // One failure per case, in opening, in mapping and in two different requests, so that set-up
  // stops with a different amount already acquired.
  const standin::driver_failures failures[] = {{.open = true, .requests = {}},
                                               {.map = true, .requests = {}},
                                               {.requests = {device_request::information}},
                                               {.requests = {device_request::attributes}}};
  for (const auto& failure : failures) {
    plug_in();
    hardware->fail = failure;
    EXPECT_FALSE(set_up_device());
  }
  // Each round allows one more allocation than the last, which moves the failure through every
  // allocation of set-up until a round succeeds. Set-up must fail exactly when an allocation was
  // refused. The assertion also ends the loop if set-up fails for another reason, since ready and
  // has_failed() would then both be false.
  for (s64 granted = 0;; ++granted) {
    plug_in();
    // Created after plug_in, so the limit applies to set-up and not to building the rig.
    const failing_memory memory(granted);
    const bool ready = set_up_device();
    ASSERT_EQ(ready, !memory.has_failed());
    if (ready) break;
  }
}

struct environment : bare_test {
  // Capture starts after plug_in, so the returned text holds only what reading the options
  // printed.
  std::string read(std::vector<std::string> settings) {
    plug_in({.environment = std::move(settings)});
    testing::internal::CaptureStderr();
    tka_hxr_init_env(&options);
    return testing::internal::GetCapturedStderr();
  }

  // Kept between calls to read within one test, so a second read meets the values the first one
  // left.
  dp_options options;
};

// The settings are listed in the reverse of the reporting order, which shows that the messages
// follow the reader's own sequence and not the environment's. The first five settings print
// nothing, so 25 settings give 20 messages. The FEM values are read as hexadecimal with or without
// a prefix: "0x1F" gives 0x1f and "a" gives 0xa, while "zz" ends at 0x3f, the default.
TEST_F(environment, every_option_is_taken_and_reported_in_order) {
  EXPECT_EQ(read({}), "");
  EXPECT_EQ(read({"HXR_SWAP_BUFFER_SYNC",
                  "HXR_FP_LIGHTING",
                  "HXR_USE_SW_TEXTURE",
                  "HXR_COMPLIANT_BIG_POINTS",
                  "HXR_ABGR_READPIXELS=FAST",
                  "HXR_FEM_GEOM=0x1F",
                  "HXR_FEM_TEX=a",
                  "HXR_FEM=zz",
                  "HXR_DC_BATCH_SIZE=-3",
                  "HXR_NO_DC_WIDE_LINE",
                  "HXR_FCORE_LIGHTING",
                  "HXR_IMM_TEXTURE",
                  "HXR_NO_LOD",
                  "HXR_NO_DC",
                  "HXR_NO_MC=",
                  "HXR_USE_BP=",
                  "HXR_NO_WID_CLIP",
                  "HXR_NO_VP_CLIP",
                  "HXR_NO_WLUT",
                  "HXR_NO_DB",
                  "HXR_NO_PAGE_FILL",
                  "HXR_NO_FAST_FILL",
                  "HXR_NO_XNP",
                  "TKA_NO_VBLANK",
                  "TKA_FORCE_GAMMA=ALWAYS"}),
            "tka_hxr: Forcing a linear (gamma corrected) visual\n"
            "tka_hxr: disabling vertical retrace sync on buffer flip\n"
            "tka_hxr: disabling real XNP\n"
            "tka_hxr: disabling fast fill mode\n"
            "tka_hxr: disabling page fill mode\n"
            "tka_hxr: disabling double buffering\n"
            "tka_hxr: disabling WLUT post\n"
            "tka_hxr: disabling viewport clipping\n"
            "tka_hxr: disabling WID clipping\n"
            "tka_hxr: enable buffered immediate mode\n"
            "tka_hxr: use TLC for all MC functions\n"
            "tka_hxr: use SRC for all primitives\n"
            "tka_hxr: turn off lod optimization\n"
            "tka_hxr: accelerate texture in immediate mode \n"
            "tka_hxr: do lighting in fcore\n"
            "tka_hxr: DC wide lines disabled\n"
            "tka_hxr: DC Batch Size = -3\n"
            "tka_hxr: Setting FEM to 0x3f\n"
            "tka_hxr: Setting FEM_TEX to 0xa\n"
            "tka_hxr: Setting FEM_GEOM to 0x1f\n");
  EXPECT_TRUE(options.swap_buffer_sync && options.fp_lighting && options.use_sw_texture &&
              options.compliant_big_points);
  // Both of these are on by default, so here the settings must have turned them off.
  EXPECT_FALSE(options.abgr_readpixels || options.use_xnp);
}

// Each device starts from the defaults, whatever the record held before.
TEST_F(environment, with_nothing_set_every_option_has_its_default) {
  // Moves the options away from their defaults first; otherwise the empty read that follows could
  // pass without resetting anything.
  read({"HXR_FEM=1",
        "HXR_FEM_TEX=1",
        "HXR_FEM_GEOM=1",
        "TKA_FORCE_GAMMA=ALWAYS",
        "HXR_FCORE_LIGHTING",
        "HXR_NO_DB",
        "HXR_NO_FAST_FILL",
        "HXR_NO_PAGE_FILL",
        "HXR_NO_VP_CLIP",
        "TKA_NO_VBLANK",
        "HXR_NO_WID_CLIP",
        "HXR_NO_WLUT",
        "HXR_NO_XNP",
        "HXR_USE_BP",
        "HXR_NO_MC",
        "HXR_NO_DC",
        "HXR_NO_LOD",
        "HXR_IMM_TEXTURE",
        "HXR_ABGR_READPIXELS=FAST",
        "HXR_USE_SW_TEXTURE",
        "HXR_COMPLIANT_BIG_POINTS",
        "HXR_FP_LIGHTING",
        "HXR_SWAP_BUFFER_SYNC",
        "HXR_DC_BATCH_SIZE=5",
        "HXR_NO_DC_WIDE_LINE"});
  EXPECT_EQ(read({}), "");
  const dp_options& o = options;
  EXPECT_EQ(words(o.fem, o.fem_tex, o.fem_geom, o.force_gamma, o.dc_batch_size), words(0x3f, 0x3c, 3, 0, 20));
  // The two ones in the expected row belong to use_xnp and abgr_readpixels.
  EXPECT_EQ(words(o.fcore_lighting, o.no_db, o.no_fast_fill, o.no_page_fill, o.no_vp_clip, o.no_vblank, o.no_wid_clip,
                  o.no_wlut, o.use_xnp, o.use_bp, o.no_mc, o.no_dc, o.no_lod, o.imm_texture, o.abgr_readpixels,
                  o.use_sw_texture, o.compliant_big_points, o.fp_lighting, o.swap_buffer_sync, o.no_dc_wide_line),
            words(0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0));
}

TEST_F(environment, values_are_read_to_the_letter) {
  // Case matters: "DEFAULT" is accepted silently, and lower-case "fast" does not match, so
  // abgr_readpixels stays on. The lower-case "default" below is reported as unknown.
  EXPECT_EQ(read({"TKA_FORCE_GAMMA=DEFAULT", "HXR_ABGR_READPIXELS=fast"}), "");
  EXPECT_TRUE(options.abgr_readpixels);
  EXPECT_EQ(read({"TKA_FORCE_GAMMA=default"}), "tka_hxr: Unknown option, TKA_FORCE_GAMMA = default\n");
  EXPECT_EQ(read({"TKA_FORCE_GAMMA=NEVER"}), "tka_hxr: Will not force a linear (gamma corrected) visual\n");
  EXPECT_EQ(options.force_gamma, -1);
  EXPECT_EQ(read({"HXR_USE_BP=256"}), "tka_hxr: disable buffered immediate mode\n");
}

// Empty turns it on; otherwise the low byte of the number, which a value that is no number leaves at 0.
TEST_F(environment, buffered_immediate_mode_keeps_the_low_byte_of_its_number) {
  // Worked through: 261 is 256 + 5 and gives 5, -251 is -256 + 5 and also gives 5, and -1 gives
  // 255. In "7up" the leading digits count and the rest is ignored.
  const struct {
    const char* value;
    u8 use_bp;
  } cases[] = {{"", 1},    {"0", 0},    {"5", 5},    {"abc", 0},  {"256", 0},
               {"261", 5}, {"-1", 255}, {"-251", 5}, {"-256", 0}, {"7up", 7}};
  for (const auto& c : cases) {
    // The wording follows the stored byte, not the number given, so "256" is reported as disabled.
    const std::string message =
        std::string("tka_hxr: ") + (c.use_bp != 0 ? "enable" : "disable") + " buffered immediate mode\n";
    EXPECT_EQ(read({std::string("HXR_USE_BP=") + c.value}), message) << c.value;
    EXPECT_EQ(words(options.use_bp), words(c.use_bp)) << c.value;
  }
}

TEST(real_bus, the_library_itself_stores_into_the_mapped_file) {
  plain_memory_rig rig;
  EXPECT_STREQ(rig.host->description.device_name, "Maroq-3D");
  EXPECT_EQ(rig.word(0x100009b), 0x0fffffffU);

  // The vertices go to the same registers, so what remains is the last one: x 1, y 2 and z 99,
  // from the final i of the loop.
  glBegin(GL_TRIANGLE_FAN);
  for (int i = 0; i < 100; ++i) glVertex3f(1, 2, static_cast<f32>(i));
  glEnd();
  EXPECT_EQ(words(rig.word(0x1000420), rig.word(0x1000c01), rig.word(0x1000c02), rig.word(0x1000483)),
            words(0xb, 1.0F, 2.0F, 99.0F));

  // The four bytes differ so that their order can be checked: read as a big-endian word they come
  // back as 0x04030201, with alpha in the top byte and red in the lowest.
  const u8 pixel[] = {1, 2, 3, 4};
  glWindowPos2i(0, 191);
  glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  // Rows are 8192 bytes apart and a pixel takes 4, so row 57, column 101 is 466944 + 404 = 467348
  // bytes past 0x1000000.
  EXPECT_EQ(load_big_endian<u32>(rig.base + 0x1000000 + 57 * 8192 + 101 * 4), 0x04030201U);
}

}  // namespace
}  // namespace hxr::test
