/*
 * Checks what a rendering context holds and sends at each stage of its life: creation,
 * initialisation, becoming current, changes of its window, catching up with missed state, and
 * refusal when a resource is lacking. Most tests compare whole tables or word lists, taken from
 * the context's memory or from the simulated device's record. The dispatch tables are viewed as
 * arrays of untyped slots, and a model built from names says which function each slot must hold in
 * both colour modes. Tests that move the context to another window put it back before that window
 * ends.
 */
#include <map>
#include <set>

#include "eval/attributes.h"
#include "eval/lighting.h"
#include "primitive/arrays.h"
#include "primitive/begin.h"
#include "primitive/buffers.h"
#include "primitive/two_pass.h"
#include "tests/support/fixture.h"
#include "vertex/headers.h"
#include "vertex/vertex_formats.h"

namespace hxr::test {
namespace {

using contexts = pipeline_test;

// Copies the table's bytes into an array of slots, so a member can be addressed by its number
// whatever its signature. The result is a snapshot: later changes to the table do not show in it.
template <class Table>
auto slots_of(const Table& table) {
  return std::bit_cast<std::array<untyped_slot, sizeof table / (sizeof(untyped_slot))>>(table);
}

// Function pointers of different signatures cannot be compared directly, so each is turned into
// the slot type bit by bit.
template <class Function>
untyped_slot untyped(Function* function) {
  return std::bit_cast<untyped_slot>(function);
}

// Both ends of a range belong to it: {0, 3} gives four numbers and {50, 50} gives one.
std::set<usize> numbers(std::initializer_list<std::pair<usize, usize>> ranges) {
  std::set<usize> all;
  for (const auto& [first, last] : ranges)
    for (usize n = first; n <= last; ++n) all.insert(n);
  return all;
}

// Returns slot numbers instead of a count, so a failed comparison shows which slots are wrong.
template <class Table, class Test>
std::set<usize> slots_where(const Table& table, Test test) {
  std::set<usize> found;
  const auto slots = slots_of(table);
  for (usize n = 0; n < slots.size(); ++n)
    if (test(slots[n])) found.insert(n);
  return found;
}

// Every function that a dispatch table may hold, under its own name: the name and the pointer come from one token.
std::map<std::string, untyped_slot> entry_points_by_name() {
  std::map<std::string, untyped_slot> named;
  // clang-format off
#define NAME(function) named.emplace(#function, untyped(function));
// The call is pasted into the full name before NAME turns its argument into text, so the key and
// the pointer agree. For vertex3f this adds tka_hxr_output_vertex3f and tka_hxr_output_vertex3fv.
#define NAME_FORMS(call, T, n) NAME(tka_hxr_output_##call) NAME(tka_hxr_output_##call##v)
#define NAME_LINES(call, T, n) NAME_FORMS(lines_##call, T, n)
#define NAME_LLOOP(call, T, n) NAME_FORMS(lloop_##call, T, n)
// Extension calls carry their suffix last, so the v of the pointer form stands before ZEQ and the
// plain forms macro cannot be used.
#define NAME_EXTENSION(call, T, n) NAME(tka_hxr_output_##call##ZEQ) NAME(tka_hxr_output_##call##vZEQ)
#define NAME_FORMAT(variant, name, ...) NAME(tka_hxr_##variant##_##name##ZEQ) NAME(tka_hxr_##variant##_##name##vZEQ)
  // The lists mirror the served kinds below: line tables have their own vertex functions, while
  // loop tables also have their own colour and normal functions. A name missing here stops the
  // slot test at its lookup.
  HXR_VERTEX_FAMILY(NAME_FORMS) HXR_VERTEX4_FAMILY(NAME_FORMS) HXR_COLOR_FAMILY(NAME_FORMS)
  HXR_NORMAL_FAMILY(NAME_FORMS) HXR_BYTE_NORMAL_FAMILY(NAME_FORMS) HXR_INDEX_FAMILY(NAME_FORMS)
  HXR_TEXCOORD_FAMILY(NAME_FORMS) HXR_EVALCOORD_FAMILY(NAME_FORMS) HXR_EDGE_FLAG_FAMILY(NAME_FORMS)
  HXR_REPLACEMENT_CODE_FAMILY(NAME_EXTENSION)
  HXR_VERTEX_FAMILY(NAME_LINES) HXR_VERTEX_FAMILY(NAME_LLOOP) HXR_COLOR_FAMILY(NAME_LLOOP) HXR_NORMAL_FAMILY(NAME_LLOOP)
  HXR_ALL_VERTEX_FORMATS(NAME_FORMAT)
  NAME(tka_hxr_output_evalpoint1) NAME(tka_hxr_output_evalpoint2)
  NAME(tka_hxr_eval_materialf) NAME(tka_hxr_eval_materiali) NAME(tka_hxr_eval_materialfv) NAME(tka_hxr_eval_materialiv)
  NAME(tkaCallList) NAME(tkaCallLists) NAME(tkaArrayElement) NAME(tkaNoOp) NAME(tkaSetErrorInvalidOperation)
#undef NAME_FORMAT
#undef NAME_EXTENSION
#undef NAME_LLOOP
#undef NAME_LINES
#undef NAME_FORMS
#undef NAME
      // clang-format on
      return named;
}

// The values index served::variants, so the order of the two must stay the same.
enum class table_kind { general, lines, lloop };

// How a call's entry point is named in each table, and in which colour modes the slot takes it (else it refuses).
struct served {
  const char* prefix;
  std::array<const char*, 3> variants;  // by table_kind
  bool rgba, index;
};
// Variants are listed as general, lines, loop. An empty one means that this table shares the
// general function, as the line table does for normals and colours.
constexpr served vertex_call{"tka_hxr_output_", {"", "lines_", "lloop_"}, true, true};
constexpr served normal_call{"tka_hxr_output_", {"", "", "lloop_"}, true, true};
// Colour calls are refused in a colour-index window and index calls in an RGBA one; the two flags
// of these kinds are opposites.
constexpr served color_call{"tka_hxr_output_", {"", "", "lloop_"}, true, false};
constexpr served index_call{"tka_hxr_output_", {"", "", ""}, false, true};
constexpr served common_call{"tka_hxr_output_", {"", "", ""}, true, true};
constexpr served material_call{"tka_hxr_eval_", {"", "", ""}, true, true};
constexpr served host_call{"", {"", "", ""}, true, true};

// What the host serves through each slot, in the host's order.
struct slot_run {
  usize first;
  served kind;
  std::vector<std::string> calls;
};

// The numbers leave gaps on purpose. Slots 108 to 131 come from vertex_formats and 185 to 216 do
// nothing; what remains, such as 132 to 147 or 217 to 273, keeps the refusing function.
// Four-coordinate vertices are common calls because lines and loops have no functions of their own
// for them.
const slot_run slot_runs[] = {
    {0, vertex_call, {"vertex3f", "vertex3fv", "vertex3d", "vertex3dv"}},
    {4, normal_call, {"normal3f", "normal3fv", "normal3d", "normal3dv"}},
    {8, color_call, {"color3f", "color3fv", "color3d", "color3dv"}},
    {12, common_call, {"vertex4f", "vertex4fv", "vertex4d", "vertex4dv"}},
    {16, color_call, {"color4d", "color4dv", "color4f", "color4fv"}},
    {20, common_call, {"texcoord3f", "texcoord3fv", "texcoord3d", "texcoord3dv"}},
    {24, common_call, {"texcoord4f", "texcoord4fv", "texcoord4d", "texcoord4dv"}},
    {28, common_call, {"texcoord2f", "texcoord2fv", "texcoord2d", "texcoord2dv"}},
    {32,
     vertex_call,
     {"vertex2f", "vertex2fv", "vertex2d", "vertex2dv", "vertex2i", "vertex2iv", "vertex2s", "vertex2sv"}},
    {40,
     index_call,
     {"indexf", "indexfv", "indexd", "indexdv", "indexi", "indexiv", "indexs", "indexsv", "indexub", "indexubv"}},
    {50, vertex_call, {"vertex3i", "vertex3iv", "vertex3s", "vertex3sv"}},
    {54, common_call, {"vertex4i", "vertex4iv", "vertex4s", "vertex4sv"}},
    {58, normal_call, {"normal3i", "normal3iv", "normal3s", "normal3sv"}},
    {62, common_call, {"normal3b", "normal3bv"}},
    {64,
     color_call,
     {"color3i", "color3iv", "color3s", "color3sv", "color3b", "color3bv", "color3ub", "color3ubv", "color3ui",
      "color3uiv", "color3us", "color3usv"}},
    {76,
     color_call,
     {"color4b", "color4bv", "color4i", "color4iv", "color4s", "color4sv", "color4ub", "color4ubv", "color4ui",
      "color4uiv", "color4us", "color4usv"}},
    {88, common_call, {"texcoord1f", "texcoord1fv", "texcoord1d", "texcoord1dv"}},
    {92, common_call, {"texcoord2s", "texcoord2sv", "texcoord2i", "texcoord2iv"}},
    {96, common_call, {"texcoord1s", "texcoord1sv", "texcoord1i", "texcoord1iv"}},
    {100, common_call, {"texcoord3s", "texcoord3sv", "texcoord3i", "texcoord3iv"}},
    {104, common_call, {"texcoord4s", "texcoord4sv", "texcoord4i", "texcoord4iv"}},
    {148,
     common_call,
     {"replacementcodeuiZEQ", "replacementcodeusZEQ", "replacementcodeubZEQ", "replacementcodeuivZEQ",
      "replacementcodeusvZEQ", "replacementcodeubvZEQ"}},
    {166, common_call, {"edge_flag", "edge_flagv"}},
    {168, material_call, {"materialf", "materiali", "materialfv", "materialiv"}},
    {172,
     common_call,
     {"evalcoord2f", "evalcoord2d", "evalcoord2fv", "evalcoord2dv", "evalcoord1f", "evalcoord1d", "evalcoord1fv",
      "evalcoord1dv", "evalpoint1", "evalpoint2"}},
    {182, host_call, {"tkaCallList", "tkaCallLists", "tkaArrayElement"}},
};

// The vertex-format extension from slot 108, each format in its values form and then its pointer form.
const struct {
  const char* name;
  bool colored, four_coordinates;
} vertex_formats[] = {
    {"Color4ubVertex2f", true, false},
    {"Color4ubVertex3f", true, false},
    {"Color3fVertex3f", true, false},
    {"Normal3fVertex3f", false, false},
    {"Color4fNormal3fVertex3f", true, false},
    {"TexCoord2fVertex3f", false, false},
    {"TexCoord4fVertex4f", false, true},
    {"TexCoord2fColor4ubVertex3f", true, false},
    {"TexCoord2fColor3fVertex3f", true, false},
    {"TexCoord2fNormal3fVertex3f", false, false},
    {"TexCoord2fColor4fNormal3fVertex3f", true, false},
    {"TexCoord4fColor4fNormal3fVertex4f", true, true},
};

// The name of the function that each of the 274 slots must hold.
std::vector<std::string> expected_slots(table_kind table, bool rgba) {
  const std::string mode_variant = vertex_call.variants[static_cast<usize>(table)];
  // Every slot starts as a refusal, and the runs then overwrite what is served. A run that the
  // colour mode lacks is skipped and so stays refused.
  std::vector<std::string> names(ptab::slot_count, "tkaSetErrorInvalidOperation");
  for (const slot_run& run : slot_runs) {
    if (!(rgba ? run.kind.rgba : run.kind.index)) continue;
    for (usize i = 0; i < run.calls.size(); ++i)
      names[run.first + i] = run.kind.prefix + std::string(run.kind.variants[static_cast<usize>(table)]) + run.calls[i];
  }
  for (usize i = 0; i < std::size(vertex_formats); ++i) {
    const auto& format = vertex_formats[i];
    // A format with four coordinates has no line or loop variant, and a coloured one has an index
    // variant outside RGBA mode. Row 1 in the line table of an index window gives
    // tka_hxr_output_lines_index_Color4ubVertex3fZEQ at slot 110.
    const std::string variant =
        (format.four_coordinates ? "" : mode_variant) + (format.colored && !rgba ? "index_" : "");
    names[108 + 2 * i] = "tka_hxr_output_" + variant + format.name + "ZEQ";
    names[109 + 2 * i] = "tka_hxr_output_" + variant + format.name + "vZEQ";
  }
  for (usize n = 185; n <= 216; ++n) names[n] = "tkaNoOp";
  return names;
}

TEST_F(contexts, creation_fills_exactly_its_slots) {
  const auto filled = [](const dp_procs& procs) {
    return slots_where(procs, [](auto slot) { return slot != nullptr; });
  };
  // The exact set matters in both directions: a slot that lost its function fails, and so does one
  // that is filled although the host should keep its own.
  EXPECT_EQ(filled(gl->dp_procs),
            numbers({{0, 3},     {5, 20},    {23, 25},   {50, 50},   {55, 55},   {59, 67},   {69, 72},   {81, 81},
                     {88, 93},   {103, 103}, {105, 105}, {122, 123}, {126, 126}, {130, 131}, {137, 138}, {143, 146},
                     {151, 152}, {173, 173}, {175, 175}, {177, 181}, {183, 187}, {194, 230}, {232, 233}}));

  // Creation alone fills five slots; the others in the set above are missing until the context is
  // set up further.
  gl_context bare{};
  EXPECT_EQ(host->create_context(&bare), 1U);
  EXPECT_EQ(filled(bare.dp_procs), numbers({{1, 3}, {5, 5}, {50, 50}}));

  // The environment option and the board's capability word must have the same effect: slot 24,
  // filled by default, becomes null, and 194 and 195 turn into functions that do nothing.
  for (const rig_options& options :
       {rig_options{.environment = {"ZEQ_TKA_NO_HW_CG="}}, {.board = {.hw_caps = 0x10000000}}}) {
    start(options);
    const auto slots = slots_of(gl->dp_procs);
    EXPECT_EQ(slots[24], nullptr);
    EXPECT_EQ(slots[194], untyped(tkaNoOp));
    EXPECT_EQ(slots[195], untyped(tkaNoOp));
  }
}

TEST_F(contexts, initialisation_loads_the_identity_table_and_tells_the_host_its_units) {
  // A second context on the same device, so that the stores taken next are those of its creation.
  const host_context fresh(*host);
  const stores sent = take_writes(device());
  // Every byte is 0x1f above that of the word before it, and f7 wraps round to 16. The closing 0
  // is a store of its own at the same address.
  EXPECT_EQ(values_at(sent, 0x1000470), words(0x1e1e1e1e, 0x3d3d3d3d, 0x5c5c5c5c, 0x7b7b7b7b, 0x9a9a9a9a, 0xb9b9b9b9,
                                              0xd8d8d8d8, 0xf7f7f7f7, 0x16161616, 0));
  const auto& units = fresh.dc_transform;
  EXPECT_EQ(words(units.scale_x, units.scale_y, units.scale_z, units.offset_x, units.offset_y, units.depth_min,
                  units.depth_max, fresh.color_scale),
            words(65536.0F, 65536.0F, 1.75F, -32112.64F, 32112.64F, 0, 0x0ff80000, 0x3f7f8000));
  EXPECT_THAT(calls->take("tkaSetRenderLevel"), testing::ElementsAre(call("tkaSetRenderLevel", 16, 1)));
  EXPECT_EQ(words(fresh.device_param_a, fresh.device_param_b, fresh.device_param_c), words(0x2e23f7c, 0x1ff7ffe, 1));
  EXPECT_EQ(words(host->device_flag1, host->device_flag2, host->device_word1), words(1, 1, 0));

  device_limits limits{};
  gl->dp_procs.get_device_maximums(gl, &limits);
  // FieldsAre matches the members in the order of their declaration and needs one value for each,
  // so a new limit has to be added here too.
  EXPECT_THAT(limits, testing::FieldsAre(32, 13, 100, 1, 15, 1, 1));
}

TEST_F(contexts, a_new_one_does_not_spoil_the_current_ones_estimate_of_free_entries) {
  // A count of zero forces the next call to read the status, so gl holds a fresh estimate when the
  // other context starts to send through the same FIFO. If those stores were not accounted for,
  // the 32 calls that follow could overrun it, which the model reports as a fault.
  gl->fifo_free = 0;
  gl->dp_procs.global_color3f(gl, 0, 0, 0);
  const host_context fresh(*host);
  for (int i = 0; i < 32; ++i) gl->dp_procs.global_color3f(gl, 0, 0, 0);
  EXPECT_EQ(take_faults(), 0U);
}

TEST_F(contexts, classes_and_modes_start_with_their_words) {
  start({.environment = {"ZEQ_TKA_HXR_NO_LINE_CAP=", "HXR_NO_DC", "HXR_USE_BP"}});
  const host_context fresh(*host);
  std::vector<u32> classes, modes;
  // Eight words per class, read in the order of the array, so each row of the expected list below
  // is one class.
  for (const prim_class_info& c : fresh.ctx_info_ptr->classes)
    for (const u32 word : words(c.sr_reasons, c.dc_reasons, c.relevance_mask, c.class_flags.bits(), c.attr_word,
                                *c.ppc_cur, c.ppc_dc, c.dc_word2))
      classes.push_back(word);
  for (const prim_mode_info& m : fresh.ctx_info_ptr->modes) modes.insert(modes.end(), {m.prim_ctl, m.hdr_base});
  // The current word 0x806 and the other one, 0x807, differ in the lowest bit alone. The last
  // column, 0, 4 and 6, holds the second words that a change of face loads along with the class.
  EXPECT_EQ(classes, words(1, 0, 0xffffffff, 1, 0x1000010, 0x806, 0x807, 0,  //
                           1, 0, 0xffffffff, 1, 0x3000014, 0x806, 0x807, 4,  //
                           1, 0, 0x87fcc1ff, 1, 0x4000016, 0x806, 0x807, 6));
  // Pairs of control word and header base for modes 0 to 10. The control word ends in 4 for
  // points, 5 for lines, 6 for triangles and 7 for quads; a polygon shares the pair of a fan, and
  // mode 10 that of separate triangles.
  EXPECT_EQ(modes, words(0x15754, 0, 0x15755, 0, 0x15755, 0, 0x15755, 0, 0x15756, 3, 0x15756, 7, 0x15756, 0xb, 0x15757,
                         3, 0x15757, 7, 0x15756, 0xb, 0x15756, 3));
}

// The option keeps a byte, but buffering is on or off: 2 must not be read as another flag.
TEST_F(contexts, any_number_but_zero_buffers_immediate_mode) {
  // 256 does not fit into a byte and leaves 0 there, so it counts as off.
  for (const auto& [setting, bits] : {std::pair{"HXR_USE_BP=2", 1U}, {"HXR_USE_BP=256", 0U}}) {
    start({.environment = {setting}});
    for (const prim_class_info& c : ci->classes) EXPECT_EQ(c.class_flags.bits(), bits) << setting;
  }
}

TEST_F(contexts, without_the_engine_every_class_starts_on_the_rasterizer) {
  start({.environment = {"HXR_NO_MC"}});
  const host_context fresh(*host);
  // The reasons are the mirror image of those under HXR_NO_DC: the first word is clear and the
  // second set. Bit 0x40000 belongs to the lines alone, and it is absent from their word when
  // ZEQ_TKA_HXR_NO_LINE_CAP is given.
  for (const prim_class_info& c : fresh.ctx_info_ptr->classes)
    EXPECT_EQ(words(c.sr_reasons, c.dc_reasons, c.class_flags.bits(), c.attr_word & 0x40000),
              words(0, 1, 0, &c == &fresh.ctx_info_ptr->lines() ? 0x40000 : 0));
}

TEST_F(contexts, a_new_one_starts_from_its_defaults) {
  const host_context fresh(*host);
  const ctx_info& c = *fresh.ctx_info_ptr;
  using images = std::array<u32, 13>;
  // Reading the images as 13 plain words compares all of them at once; a register added to the
  // struct changes its size and stops the compilation until the list is extended.
  EXPECT_EQ(std::bit_cast<images>(c.shadow_regs),
            (images{0, 0, 0, 0, 0x80808080, 0, 0x20007555, 0x693b0, 0x838383, 0, 0x11100000, 0xff, 0xffffff}));
  // No primitive is current or remembered, which -1 expresses because 0 is GL_POINTS. All dirty
  // bits are set, so the first use has to load everything.
  EXPECT_EQ(words(c.clear_depth, c.cur_prim, c.last_prim, c.dc_dirty.bits(), c.tex_param_word, c.tex_clut_size),
            words(0x0ff80000, -1, -1, 0xffffffff, 1, 256));
  EXPECT_EQ(c.global_alpha, 1.0F);
  EXPECT_TRUE(c.first_make_current);
  EXPECT_EQ(words(c.edge_flags.current, c.edge_flags.previous), words(1, 1));
  for (u32 i = 0; i < 256; ++i) {
    // The multiplication repeats the index in all four bytes: 0x12 gives 0x12121212, and 255 gives
    // 0xffffffff without overflow. Both tables must start alike.
    EXPECT_EQ(c.identity_clut[i], i * 0x01010101) << i;
    EXPECT_EQ(c.tex_clut[i], i * 0x01010101) << i;
  }
  // Not quite the identity: the third diagonal element is 0.
  EXPECT_EQ(c.view_info.texture_matrix, (matrix4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(c.view_info.viewport_class, 0.0F);
  for (const stipple_pattern* pattern : {&c.stipple_source, &c.area_pattern}) {
    EXPECT_FALSE(pattern->enabled);
    EXPECT_THAT(pattern->rows, testing::Each(0xffffffffU));
  }
  const clip_planes_info_rec& clips = c.clip_planes_info;
  EXPECT_EQ(words(clips.enabled, clips.count, clips.enabled_mask), words(0, 0, 0));
  // The offsets advance by four for each plane, so plane 3 starts at 12. All sixteen records are
  // set, whether a plane is enabled or not.
  for (u32 i = 0; i < 16; ++i) {
    EXPECT_EQ(clips.planes[i].offset, 4 * i);
    EXPECT_THAT(clips.planes[i].plane, testing::Each(0.0F));
  }
  const auto& keys = c.tess.tile_cache_keys;
  EXPECT_EQ(words(keys.tile, keys.second), words(-1, -1));
  EXPECT_EQ(keys.texture, nullptr);
  EXPECT_EQ(c.cur_texobj, nullptr);
  EXPECT_FALSE(c.texturing_on);
}

// The sequence tables as (index, flag) pairs, one table after the other: polygon, triangles, triangle strip, fan
// with eight pairs left empty, quads, quad strip, triangle list.
TEST_F(contexts, modes_start_with_their_writers_hooks_and_sequences) {
  using pair = std::pair<s32, u32>;
  // Shared by the triangle strip and the quad strip, which must hold the same sixteen pairs.
  const std::vector<pair> strip{{0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 1}, {0, 0}, {4, 1},
                                {1, 1}, {5, 1}, {2, 0}, {6, 1}, {0, 1}, {7, 1}, {1, 0}, {2, 1}};
  std::vector<pair> expected{{0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 1}, {1, 0}, {2, 1},  // polygon
                             {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {0, 1}};                 // triangles
  expected.insert(expected.end(), strip.begin(), strip.end());
  expected.insert(expected.end(), {{0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 1}, {1, 0}, {2, 1}});  // fan
  expected.insert(expected.end(), 8, {0, 0});
  expected.insert(expected.end(), {{0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 1}, {1, 0}, {0, 1}});  // quads
  expected.insert(expected.end(), strip.begin(), strip.end());
  expected.insert(expected.end(), {{0, 1}, {0, 0}});  // triangle list
  std::vector<pair> pairs;
  // Each of the 36 entries gives two pairs, slot with flag and next with emit, so 72 are expected:
  // 8, 6, 16, 16 with the empty ones, 8, 16 and 2. The cast also ties the tables to their order in
  // memory.
  for (const prim_seq_entry& e : std::bit_cast<std::array<prim_seq_entry, 36>>(ci->prim_seq_tables)) {
    pairs.emplace_back(e.slot, e.flag ? 1 : 0);
    pairs.emplace_back(e.next, e.emit ? 1 : 0);
  }
  EXPECT_EQ(pairs, expected);

  const prim_seq_table_set& seq = ci->prim_seq_tables;
  // One row per mode, with the exceptions standing out: lines alone reload the mode and have a
  // draw bit, loops alone take the special path, and quad strips alone have start bits. Loops have
  // hooks for buffers and arrays but none for elements. Line strips use the general table although
  // their class is that of lines.
  const struct {
    u32 mode;
    u32 start_bits, draw_bits;
    entry_point<> hdr_func;
    bool special_path, mode_reload;
    buffer_parser* buffer_hook;
    array_parser* array_hook;
    elements_parser* elements_hook;
    const prim_seq_entry* prim_seq;
    const ptab* table;
    const prim_class_info* prim_class;
  } cases[] = {
      {0, 0, 0, tka_hxr_output_points_hdr, false, false, nullptr, nullptr, nullptr, nullptr, &ci->general_ptab,
       &ci->points()},
      {1, 0, 1, tka_hxr_output_line_hdr, false, true, nullptr, nullptr, nullptr, nullptr, &ci->lines_ptab,
       &ci->lines()},
      {2, 0, 0, tka_hxr_output_line_hdr, true, false, tka_hxr_output_lloop_buffer, tka_hxr_output_lloop_array, nullptr,
       nullptr, &ci->lloop_ptab, &ci->lines()},
      {3, 0, 0, tka_hxr_output_line_hdr, false, false, nullptr, nullptr, nullptr, nullptr, &ci->general_ptab,
       &ci->lines()},
      {4, 0, 0, tka_hxr_output_tri_strip_hdr, false, false, tka_hxr_output_surf_2pass, tka_hxr_output_surf_2pass_arrays,
       tka_hxr_output_surf_2pass_elements, seq.triangles.data(), &ci->general_ptab, &ci->polygons()},
      {5, 0, 0, tka_hxr_output_tri_strip_hdr, false, false, tka_hxr_output_surf_2pass, tka_hxr_output_surf_2pass_arrays,
       tka_hxr_output_surf_2pass_elements, seq.triangle_strip.data(), &ci->general_ptab, &ci->polygons()},
      {6, 0, 0, tka_hxr_output_tri_strip_hdr, false, false, tka_hxr_output_surf_2pass, tka_hxr_output_surf_2pass_arrays,
       tka_hxr_output_surf_2pass_elements, seq.triangle_fan.data(), &ci->general_ptab, &ci->polygons()},
      {7, 0, 0, tka_hxr_output_tri_strip_hdr, false, false, tka_hxr_output_surf_2pass, tka_hxr_output_surf_2pass_arrays,
       tka_hxr_output_surf_2pass_elements, seq.quads.data(), &ci->general_ptab, &ci->polygons()},
      {8, 0x20, 0, tka_hxr_output_tri_strip_hdr, false, false, tka_hxr_output_surf_2pass,
       tka_hxr_output_surf_2pass_arrays, tka_hxr_output_surf_2pass_elements, seq.quad_strip.data(), &ci->general_ptab,
       &ci->polygons()},
      {9, 0, 0, tka_hxr_output_tri_strip_hdr, false, false, tka_hxr_output_surf_2pass, tka_hxr_output_surf_2pass_arrays,
       tka_hxr_output_surf_2pass_elements, seq.polygon.data(), &ci->general_ptab, &ci->polygons()},
      {10, 0, 0, tka_hxr_output_tri_strip_hdr, false, false, tka_hxr_output_surf_2pass,
       tka_hxr_output_surf_2pass_arrays, tka_hxr_output_surf_2pass_elements, seq.triangle_list.data(),
       &ci->general_ptab, &ci->polygons()},
  };
  for (const auto& c : cases) {
    const prim_mode_info& m = ci->modes[c.mode];
    EXPECT_EQ(words(m.attr_or, m.shade_bits, m.start_bits, m.draw_bits), words(0, 0, c.start_bits, c.draw_bits))
        << c.mode;
    EXPECT_EQ(m.hdr_func, c.hdr_func) << c.mode;
    // Both flags are compared together, so a mode that gained one in exchange for the other would
    // still fail.
    EXPECT_EQ(words(m.special_path, m.mode_reload), words(c.special_path, c.mode_reload)) << c.mode;
    EXPECT_EQ(m.buffer_hook, c.buffer_hook) << c.mode;
    EXPECT_EQ(m.array_hook, c.array_hook) << c.mode;
    EXPECT_EQ(m.elements_hook, c.elements_hook) << c.mode;
    EXPECT_EQ(m.prim_seq, c.prim_seq) << c.mode;
    EXPECT_EQ(m.ptab_ptr, c.table) << c.mode;
    EXPECT_EQ(m.class_ptr, c.prim_class) << c.mode;
  }
  // A class starts out drawn as itself, and its code is the bit of its index: 1 for points, 2 for
  // lines and 4 for polygons.
  for (const prim_class_info& c : ci->classes)
    EXPECT_EQ(words(c.drawn_as, c.class_code, c.flat_color, c.smooth_on, c.stipple_word),
              words(1U << (&c - ci->classes.data()), 1U << (&c - ci->classes.data()), 1, 0, 0));

  // Beginning a primitive must make the sequence of its mode the current one; the pointer is
  // compared, since quads and polygons hold similar entries.
  glBegin(GL_TRIANGLES);
  EXPECT_EQ(ci->cur_prim_seq, seq.triangles.data());
  glEnd();
}

TEST_F(contexts, begins_and_ends_follow_the_render_level_and_the_kind_of_call) {
  // A slot is numbered 4 times the level plus the kind of call. Slot 10 is level 2 and kind 2, the
  // immediate one, and holds tka_hxr_begin_sr_imm. Levels 2 and 3 are served alike.
  const entry_point<u32> begins[] = {
      tka_hxr_begin,        tka_hxr_begin,        tka_hxr_begin_imm,    tka_hxr_begin_va,      // level 0
      tka_hxr_begin_dc_buf, tka_hxr_begin_dc_buf, tka_hxr_begin_dc_imm, tka_hxr_begin_dc_buf,  // level 1
      tka_hxr_begin_sr_buf, tka_hxr_begin_sr_buf, tka_hxr_begin_sr_imm, tka_hxr_begin_sr_buf,  // level 2
      tka_hxr_begin_sr_buf, tka_hxr_begin_sr_buf, tka_hxr_begin_sr_imm, tka_hxr_begin_sr_buf,  // level 3
  };
  // The immediate column is the irregular one: level 1 ends with the common tka_hxr_end_dc, but
  // levels 2 and 3 end with the same function as level 0.
  const entry_point<> ends[] = {
      tka_hxr_end,    tka_hxr_end,    tka_hxr_end_imm, tka_hxr_end_va,  //
      tka_hxr_end_dc, tka_hxr_end_dc, tka_hxr_end_dc,  tka_hxr_end_dc,  //
      tka_hxr_end_dc, tka_hxr_end_dc, tka_hxr_end_imm, tka_hxr_end_dc,  //
      tka_hxr_end_dc, tka_hxr_end_dc, tka_hxr_end_imm, tka_hxr_end_dc,
  };
  for (usize i = 0; i < 16; ++i) {
    EXPECT_EQ(gl->dp_procs.begin_slots[i], begins[i]) << i;
    EXPECT_EQ(gl->dp_procs.end_slots[i], ends[i]) << i;
  }
  using row = ctx_info::begin_row;
  // The context keeps the columns as rows indexed by level: buffered is column 0, array column 3
  // and immediate column 2. They have to agree with the slots, or a begin chosen through one route
  // would differ from the other.
  EXPECT_EQ(ci->begin_table.buffered,
            (row{tka_hxr_begin, tka_hxr_begin_dc_buf, tka_hxr_begin_sr_buf, tka_hxr_begin_sr_buf}));
  EXPECT_EQ(ci->begin_table.array,
            (row{tka_hxr_begin_va, tka_hxr_begin_dc_buf, tka_hxr_begin_sr_buf, tka_hxr_begin_sr_buf}));
  EXPECT_EQ(ci->begin_table.immediate,
            (row{tka_hxr_begin_imm, tka_hxr_begin_dc_imm, tka_hxr_begin_sr_imm, tka_hxr_begin_sr_imm}));
  EXPECT_EQ(ci->end_table, (std::array<entry_point<>, 4>{tka_hxr_end, tka_hxr_end_dc, tka_hxr_end_dc, tka_hxr_end_dc}));
}

TEST_F(contexts, one_without_memory_or_a_mapping_is_refused_and_can_be_destroyed) {
  // Goes through the whole life of a context whose setup failed. The table must stay without
  // drawing functions, making it current must report 0x505, which is GL_OUT_OF_MEMORY, and the
  // calls after that must return without harm.
  const auto expect_refused = [&] {
    gl_context broken{};
    broken.device = &*host;
    broken.draw_drawable = &*window;
    host->create_context(&broken);
    broken.ctx_info_ptr = broken.dp_procs.init_context(&broken);
    // The failure is meant for the setup alone, so it is lifted before the remaining calls.
    hardware->fail.open = false;
    EXPECT_EQ(broken.dp_procs.clear, nullptr);
    EXPECT_EQ(broken.dp_procs.make_current(&broken), 0x505U);
    broken.dp_procs.use_context(&broken, ~0U, 0);
    window->swap_proc(&*window, &broken);
    broken.dp_procs.context_destroy(&broken);
  };
  {
    // Allocations fail while this object lives, so its scope has to enclose the whole check.
    const failing_memory none;
    expect_refused();
  }
  // With the thread's entry marked as not set up, the context cannot rely on an existing mapping
  // and meets the failing open.
  host->dp_info->thread_table[0].set_up = false;
  hardware->fail.open = true;
  expect_refused();
}

TEST_F(contexts, a_window_without_a_record_is_refused) {
  // Held in an optional so that memory returns before make_current. The refusal then comes from
  // the record that the window lacks and not from a new failed allocation.
  std::optional<failing_memory> none(std::in_place);
  host_window broken(*host);
  none.reset();
  EXPECT_EQ(gl->make_current(broken), 0x505U);
  // The refusal must leave the context usable with a good window.
  EXPECT_EQ(gl->make_current(*window), 0U);
}

TEST_F(contexts, make_current_leaves_all_work_pending_and_keeps_the_buffers_chosen) {
  gl->draw_buffer_mode = GL_FRONT;
  gl->dp_procs.draw_buffer(gl);
  settle();
  // These are set to values other than the expected ones, so that the zeros checked below prove a
  // reset.
  ci->bp_flags = bp_flag::all;
  ci->color_overwritten = true;
  EXPECT_EQ(gl->dp_procs.make_current(gl), 0U);
  EXPECT_EQ(ids_of(take_packets(device())), words(82, 122, 123));
  // All validation and view bits are raised again and no primitive is current, so the next drawing
  // has to evaluate everything anew. The impossible stamps below, all bits set, serve the same
  // purpose: no real value compares equal to them.
  EXPECT_EQ(words(ci->validate_mask.bits(), ci->view_dirty.bits(), ci->cur_prim), words(0xff, 0xff, -1));
  EXPECT_EQ(words(ci->mode_stamp, ci->bp_flags.bits(), ci->fco_fill_flags.bits(), ci->color_overwritten),
            words(0xffffffff, 0, 0, 0));
  EXPECT_EQ(ci->last_buffer_format, ~u64{0});
  EXPECT_EQ(gl->dp_procs.cur_ptab, &ci->general_ptab);
  EXPECT_THAT(calls->take("tkaDisableBufferPrim"), testing::ElementsAre(call("tkaDisableBufferPrim", 63)));
  // The choice of the front buffer was made before the call and has to survive it.
  EXPECT_TRUE(ci->buffer_select.draw_front && !ci->buffer_select.draw_back);
  EXPECT_EQ(gl->special_buffer, gl->dev_base + 0x2000000);
  EXPECT_EQ(gl->special_row_bytes, 16384U);
  EXPECT_EQ(gl->dc_batch_size, 20);
}

TEST_F(contexts, a_pixmap_is_left_to_the_host_and_changes_of_state_do_no_harm) {
  host_window pixmap(*host, {.pixmap = true});
  gl->draw_drawable = &pixmap;
  EXPECT_EQ(gl->dp_procs.make_current(gl), 0U);
  take_faults();  // the host stand-in draws no pixmaps
  EXPECT_EQ(calls->take("tkaStartSWPixmapRender").size(), 1U);
  // With the evaluator replaced by a function that does nothing, later state changes reach no
  // register of the device, as the empty store list confirms for the switch itself.
  EXPECT_EQ(gl->dp_procs.eval_attributes, &tkaNoOp);
  EXPECT_EQ(take_stores(device()), stores{});

  // Called while the pixmap is still current: both must cope with a drawable that the device does
  // not draw to. Returning to the window has to bring the real evaluator back.
  gl->dp_procs.use_context(gl, ~0U, 0);
  gl->dp_procs.sync_attrs(gl);
  gl->make_current(*window);
  EXPECT_EQ(gl->dp_procs.eval_attributes, &tka_hxr_eval_attributes);
}

TEST_F(contexts, use_context_ends_with_the_register_images_and_the_window_id) {
  // The shift of 4 explains the last store expected below: the window's first id, moved up by four
  // bits.
  start({.window = {.adjust_device_info = [](auto& about) { about.wid_kind = 2, about.wid_shift = 4; }}});
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColorMask(1, 0, 1, 1);
  forget_all();
  // A comfortable count that must not be believed. Another context may have filled the FIFO since,
  // so the first access has to be a load of the status.
  gl->fifo_free = 100;
  gl->dp_procs.use_context(gl, 0, 0);

  EXPECT_EQ(device().seen().accesses.front(), load(0x1000240)) << "the estimate of free entries was trusted";
  EXPECT_EQ(ids_of(take_packets(device())), words(89, 120, 119, 112, 114, 100, 113, 127));
  const stores sent = take_stores(device());
  // One reservation and its eleven stores close the sequence. The state set above shows in them:
  // bits c000 of 0x6e3b0 mean enabled blending in ppc_ftable, where the default 0x693b0 has 8000,
  // and the mask 0xff00ff lacks the green that glColorMask switched off.
  EXPECT_EQ(stores(sent.end() - 12, sent.end()), (stores{reserve(11),
                                                         {0x1000091, 0x1b},
                                                         {0x1000092, 0},
                                                         {0x1000093, 0},
                                                         {0x1000097, 0x80808080},
                                                         {0x1000095, 0x4000b57f},
                                                         {0x1000080, 0x6e3b0},
                                                         {0x1000096, 0x838383},
                                                         {0x1000086, 0},
                                                         {0x10000a5, 0xff},
                                                         {0x10000a4, 0xff00ff},
                                                         {0x1000081, window->system.wids().first << 4}}));
}

TEST_F(contexts, use_context_distrusts_the_estimate_before_it_updates_the_window) {
  gl->fifo_free = 100;
  // A window change makes the update send stores of its own, so the estimate must be dropped
  // before that step and not just before the registers are restored.
  gl->dp_procs.use_context(gl, 0x2, 0);
  EXPECT_EQ(device().seen().accesses.front(), load(0x1000240));
}

TEST_F(contexts, sync_attrs_catches_up_with_changes_that_were_not_reported) {
  // Runs the same changes twice, once seen by the evaluator as they happen and once hidden from
  // it, and returns what the device holds in the end. The store sequences may differ; the final
  // state may not.
  const auto device_state = [&](bool reported) {
    start();
    settle(GL_TRIANGLES);
    // With this replacement the changes below reach the GL state but not the driver, which is the
    // situation that sync_attrs has to repair.
    if (!reported) gl->dp_procs.eval_attributes = tkaNoOp;
    const f64 plane[] = {1, 0, 0, 2};
    // The highest plane, like the highest light below, catches a loop that stops one short.
    const u32 last_plane = GL_CLIP_PLANE0 + max_user_clip_planes - 1;
    glClipPlane(last_plane, plane);
    glAlphaFunc(GL_GREATER, 0.5F), glBlendFunc(GL_SRC_ALPHA, GL_ONE), glStencilFunc(GL_EQUAL, 1, 3);
    glShadeModel(GL_FLAT), glFrontFace(GL_CW), glColorMaterial(GL_FRONT, GL_SPECULAR);
    for (const u32 name : words(GL_ALPHA_TEST, GL_BLEND, GL_STENCIL_TEST, GL_CULL_FACE, GL_FOG, GL_COLOR_MATERIAL,
                                GL_LIGHTING, GL_LIGHT0 + max_lights - 1, last_plane))
      glEnable(name);
    // The comparison is made after drawing has settled in both runs, so work that is merely
    // deferred to the next primitive counts as done.
    if (!reported) gl->dp_procs.sync_attrs(gl);
    settle(GL_TRIANGLES);

    std::vector<std::vector<u32>> state;
    for (const reg r : {reg::alpha_test, reg::stcntl, reg::FBC, reg::FBCMP, reg::PPC, reg::shade_mode, reg::prim_code})
      state.push_back({device().value_of(r)});
    for (const geparam_id id : {geparam_id::clip_plane, geparam_id::clip_plane_count, geparam_id::color_material,
                                geparam_id::light_list, geparam_id::lighting_mode, geparam_id::cull})
      state.push_back(device().parameter(id));
    return state;
  };
  EXPECT_EQ(device_state(false), device_state(true));
}

TEST_F(contexts, each_kind_of_window_change_has_its_own_work) {
  glClear(GL_ACCUM_BUFFER_BIT);  // the host makes this buffer at its first use
  // Bits 0x2 and 0x4 each load the clip once and 0x10 reallocates the host's buffer. With all bits
  // set the effects add up to two loads and one reallocation; with just those three cleared,
  // nothing happens.
  const struct {
    u32 changes;
    usize clip_loads, reallocations;
  } cases[] = {{0x2, 1, 0}, {0x4, 1, 0}, {0x10, 0, 1}, {~0U, 2, 1}, {~0x16U, 0, 0}};
  for (const auto& c : cases) {
    forget_all();
    gl->dp_procs.update_win_bounds(gl, c.changes, 0);
    EXPECT_EQ(values_at(take_writes(device()), 0x1000088).size(), c.clip_loads) << c.changes;
    EXPECT_EQ(calls->take("tkaReAllocateSWBuffer").size(), c.reallocations) << c.changes;
  }
}

TEST_F(contexts, finish_waits_for_both_units_and_stores_nothing) {
  // The first two values each have one busy bit set, so the third ends the wait. Exactly three
  // loads and no store may be seen.
  device().script_status(reg::fifo_status, {0x1000080, 0x2000080, 0x80});
  gl->dp_procs.finish(gl);
  EXPECT_EQ(take_accesses(device()), stores(3, load(0x1000240)));
}

TEST_F(contexts, the_occlusion_result_is_read_when_idle_and_then_cleared) {
  // Both result bits must be set for a 1. The first status has them but is still busy, and the
  // second is idle without them, so the answer has to come from a third read; taking it from the
  // first would give 1 for all three cases.
  for (const u32 bits : {0x30000, 0x10000, 0x20000}) {
    device().script_status(reg::fifo_status, {0x1030080, 0x80, bits | 0x80});
    EXPECT_EQ(gl->dp_procs.occlusion_test_result(gl), bits == 0x30000 ? 1U : 0U);
    // The result is cleared by a store to the address it was read from.
    EXPECT_EQ(take_stores(device()), (stores{reserve(1), {0x1000240, 0x20000}}));
  }
}

TEST_F(contexts, dispatch_tables_refuse_what_the_colour_mode_lacks) {
  const auto holding = [](const ptab& table, auto* function) {
    return slots_where(table, [=](untyped_slot slot) { return slot == untyped(function); });
  };
  for (const ptab* table : {&ci->general_ptab, &ci->lines_ptab, &ci->lloop_ptab}) {
    // Slots 40 to 49 are the index calls, which an RGBA window cannot take. The other ranges are
    // refused in either mode and return in the list for the index window.
    EXPECT_EQ(holding(*table, tkaSetErrorInvalidOperation), numbers({{40, 49}, {132, 147}, {154, 165}, {217, 273}}));
    EXPECT_EQ(holding(*table, tkaNoOp), numbers({{185, 216}}));
    EXPECT_EQ(slots_of(*table)[62], untyped(tka_hxr_output_normal3b));
    EXPECT_EQ(slots_of(*table)[120], untyped(tka_hxr_output_TexCoord4fVertex4fZEQ));
    EXPECT_EQ(slots_of(*table)[121], untyped(tka_hxr_output_TexCoord4fVertex4fvZEQ));
    EXPECT_EQ(slots_of(*table)[130], untyped(tka_hxr_output_TexCoord4fColor4fNormal3fVertex4fZEQ));
  }
  // Samples from tables that differ from the general one: slot 53 is the last of the run at 50, 84
  // the ninth of the run at 76, and 125 the pointer form of format row 8.
  EXPECT_EQ(slots_of(ci->lines_ptab)[53], untyped(tka_hxr_output_lines_vertex3sv));
  EXPECT_EQ(slots_of(ci->lloop_ptab)[84], untyped(tka_hxr_output_lloop_color4ui));
  EXPECT_EQ(slots_of(ci->lloop_ptab)[125], untyped(tka_hxr_output_lloop_TexCoord2fColor3fVertex3fvZEQ));

  // Moving to an index window refills the same three tables in place: the colour ranges are now
  // refused, the index calls are served, and coloured formats change to their index variants.
  // Formats without colour keep their function.
  host_window indexed(*host, {.planes = window_planes::color_index});
  gl->make_current(indexed);
  for (const ptab* table : {&ci->general_ptab, &ci->lines_ptab, &ci->lloop_ptab}) {
    EXPECT_EQ(holding(*table, tkaSetErrorInvalidOperation),
              numbers({{8, 11}, {16, 19}, {64, 87}, {132, 147}, {154, 165}, {217, 273}}));
    EXPECT_EQ(slots_of(*table)[130], untyped(tka_hxr_output_index_TexCoord4fColor4fNormal3fVertex4fZEQ));
    EXPECT_EQ(slots_of(*table)[120], untyped(tka_hxr_output_TexCoord4fVertex4fZEQ));
    EXPECT_EQ(slots_of(*table)[121], untyped(tka_hxr_output_TexCoord4fVertex4fvZEQ));
  }
  EXPECT_EQ(slots_of(ci->lines_ptab)[110], untyped(tka_hxr_output_lines_index_Color4ubVertex3fZEQ));
  // The context must leave this window before the window is destroyed at the end of the test.
  gl->make_current(*window);
}

// Slot by slot against the host's order, so that two members of one signature cannot change places unseen.
TEST_F(contexts, each_dispatch_slot_holds_the_entry_point_of_its_call) {
  const std::map<std::string, untyped_slot> named = entry_points_by_name();
  // A search by value, used for the message of a failed comparison, so its linear cost does not
  // matter.
  const auto name_of = [&](untyped_slot slot) {
    for (const auto& [name, function] : named)
      if (function == slot) return name;
    // Wrapped in a string because both returns of the lambda must have the same type.
    return std::string("an unknown function");
  };
  const auto check = [&](bool rgba) {
    const std::pair<table_kind, const ptab*> tables[] = {{table_kind::general, &ci->general_ptab},
                                                         {table_kind::lines, &ci->lines_ptab},
                                                         {table_kind::lloop, &ci->lloop_ptab}};
    for (const auto& [kind, table] : tables) {
      const std::vector<std::string> expected = expected_slots(kind, rgba);
      const auto slots = slots_of(*table);
      for (usize n = 0; n < slots.size(); ++n) {
        const auto found = named.find(expected[n]);
        // This has to stop the check, since the next line reads through the iterator. It fails
        // when a name in the model has no function behind it, which is a mistake in the tables of
        // this test or in the list of names.
        ASSERT_NE(found, named.end()) << "no entry point is called " << expected[n];
        EXPECT_EQ(slots[n], found->second) << "rgba " << rgba << ", table " << static_cast<int>(kind) << ", slot " << n
                                           << ": " << expected[n] << " wanted, " << name_of(slots[n]) << " found";
      }
    }
  };
  // The RGBA tables are checked first, in the window the fixture starts with; the second check
  // then sees tables that were refilled, so a slot left over from the first mode is found.
  check(true);
  host_window indexed(*host, {.planes = window_planes::color_index});
  gl->make_current(indexed);
  check(false);
  gl->make_current(*window);
}

}  // namespace
}  // namespace hxr::test
