/*
 * Checks what the begin and end of a primitive do to the context and to the simulated device.
 * begin(), end() and bracket() go through the slots of one of four call kinds, and a primitive
 * class is drawn at level 0, the engine, 1, the rasterizer, or 2, the host in software. Tests
 * settle a mode first, so that what they take afterwards shows the effect of a change in state,
 * buffer format or mode. A class can change level between two primitives or be raised for a single
 * one, and lock, dispatch tables and registers have to follow.
 */
#include <cfenv>
#include <functional>

#include "hxr/os.h"
#include "primitive/fragment_ops.h"
#include "tests/primitive/slots.h"

namespace hxr::test {
namespace {

using begins = slot_test;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr call_kind every_kind[] = {call_kind::buffer, call_kind::list_buffer, call_kind::immediate, call_kind::arrays};

void blend_by_constant_alpha(f32 alpha) {
  glEnable(GL_BLEND), glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA), glBlendColor(0, 0, 0, alpha);
}

// One triangle covers the whole clip square, since its long edge, x + y = 2, passes through the
// corner (1, 1).
void cover_window() {
  glBegin(GL_TRIANGLES);
  glVertex2f(-1, -1), glVertex2f(3, -1), glVertex2f(-1, 3);
  glEnd();
}

TEST_F(begins, load_the_registers_of_a_mode_once_and_its_header_every_time) {
  glShadeModel(GL_FLAT);
  settle();
  // Both begins send these two words. The mode's registers go out only on a change, so the first
  // polygon after the switch to flat shading has extra stores and the second has none.
  const stores header{reserve(2), {PRIM_CODE, 0x15756}, {HEADER, 0xb}};
  bracket(call_kind::immediate, GL_POLYGON, [&] {
    EXPECT_TRUE(window->system.locked());
    // Calls can reach the table through any of these pointers, so the begin must switch them
    // together; one left behind would still lead to the host's table. The end puts the host's
    // tables back.
    for (const ptab* table : {gl->dispatch, gl->dispatch_rec->dispatch, *gl->dispatch_mirror, gl->dp_procs.cur_ptab})
      EXPECT_EQ(table, &ci->general_ptab);
    for (aux_table* table : {gl->aux_dispatch, gl->dispatch_rec->aux_dispatch, *gl->aux_dispatch_mirror})
      EXPECT_EQ(table, gl->begin_aux_dispatch);
    EXPECT_EQ(gl->aux_dispatch->end, gl->dp_procs.end_slots[2]);
  });
  EXPECT_EQ(take_stores(device()),
            (stores{reserve(3), {SHADE_MODE, 0x11800}, {PPC, 0x806}, {PRIM_ATTR, 0x4000016}} + header));
  EXPECT_EQ(*gl->dispatch_mirror, gl->host_dispatch);
  EXPECT_EQ(gl->dispatch_rec->aux_dispatch, gl->host_aux_dispatch);

  bracket(call_kind::immediate, GL_POLYGON);
  EXPECT_EQ(take_stores(device()), header);
}

TEST_F(begins, take_any_higher_mode_for_the_triangle_list) {
  for (u32 mode : {GL_TRIANGLE_LIST_ZEQ, ~0U}) {
    // Each begin slot must turn both values into mode 10, because ~0U used as an index would run
    // far past any table. The same end slot closes them all.
    for (entry_point<u32> each : gl->dp_procs.begin_slots) each(gl, mode), gl->dp_procs.end_slots[2](gl);
    EXPECT_EQ(ci->cur_prim, 10);
  }
}

TEST_F(begins, call_the_hook_before_they_lock_and_switch_the_pipeline_last) {
  gl->begin_hook_flag = gl->begin_hook_word = 1;
  // The flag goes in as 1 and the hook replaces it with the state of the lock, so 0 afterwards
  // means that the window was not yet locked.
  gl->begin_hook = [](gl_context* hooked) {
    hooked->begin_hook_flag = host_context::of(hooked).window().system.locked();
  };
  host_pipeline* const wanted = gl->pipeline_by_type[tkaPrimModeToType[GL_LINE_STRIP]];
  // The fixture's address is no pipeline, but it differs from the wanted one and so forces the
  // switch. It may be compared, never followed.
  gl->cur_pipeline = reinterpret_cast<host_pipeline*>(this);
  bracket(call_kind::immediate, GL_LINE_STRIP);
  EXPECT_EQ(gl->begin_hook_flag, 0U);
  EXPECT_EQ(gl->begin_hook_word, 0U);
  EXPECT_EQ(calls->take().back().name, "tkaPipelineSwitch");
  EXPECT_EQ(gl->cur_pipeline, wanted);
}

// Lines can be sent to each level: wide ones to the rasterizer, and those with a long stipple to the host.
void send_lines_to(u32 level) {
  // Width, stipple and the enable are set on each call, so level 0 takes back whatever an earlier
  // 1 or 2 chose.
  glLineWidth(level == 1 ? 2 : 1);
  glLineStipple(16, 0xff);
  (level == 2 ? glEnable : glDisable)(GL_LINE_STIPPLE);
}

TEST_F(begins, pass_a_primitive_on_when_its_class_has_moved) {
  const f32 vertex[3] = {};
  only_vertex_array(3, GL_FLOAT, 0, vertex);
  describe(packed(6, {}));
  // Four kinds by nine moves, less the three skipped, leave 33 combinations. settle() makes the
  // old level current and the state changes after it, so the next begin has to notice and hand the
  // primitive on.
  for (const call_kind kind : every_kind) {
    for (u32 from = 0; from < 3; ++from) {
      for (u32 to = 0; to < 3; ++to) {
        if (kind == call_kind::immediate && from == 0) continue;  // that one asks the host
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<u32>(kind) << " from " << from << " to " << to);
        send_lines_to(from), settle(GL_LINE_STRIP);
        send_lines_to(to), forget_all();
        bracket(kind, GL_LINE_STRIP, [&] {
          // However many begins the primitive passes through on its way to the new level, the lock
          // must be held just once.
          EXPECT_EQ(window->system.lock_depth, 1);
          EXPECT_EQ(ci->cur_level, static_cast<render_level>(to));
          EXPECT_EQ(values_at(take_writes(device()), DRAW_OP).size(), to == 1 ? 1U : 0U);
          EXPECT_EQ(calls->take("tkaSrSetMultiPassRendering").size(), to == 2 ? 1U : 0U);
        });
        ASSERT_FALSE(window->system.locked());
      }
    }
  }
}

TEST_F(begins, tell_the_host_how_to_deliver_a_class_that_returns_to_the_engine) {
  const struct {
    u32 from;
    call_kind kind;
    const char* told;
    bool immediate;
  } cases[] = {{1, call_kind::immediate, "tkaDisableBufferPrim", true},
               {1, call_kind::buffer, "tkaEnableBufferPrim", false},
               {2, call_kind::immediate, "tkaEnableBufferPrim", false}};
  for (const auto& c : cases) {
    send_lines_to(c.from), settle(GL_LINES);
    send_lines_to(0), forget_all();
    describe(packed(6, {}));
    begin(c.kind, GL_LINES);
    EXPECT_THAT(calls->take(), Contains(call(c.told, 2)));
    EXPECT_EQ(gl->dispatch == &ci->lines_ptab, c.immediate);
    // A class that comes back from level 2 is delivered in buffers even though its begin was
    // immediate, so the end is picked by the way of delivery and not by c.kind.
    end(c.immediate ? call_kind::immediate : call_kind::buffer, GL_LINES);
    EXPECT_FALSE(gl->settings(render_class::lines).buffered);
  }
}

TEST_F(begins, raise_a_class_for_one_primitive_that_the_engine_cannot_take) {
  const f32 vertex[4] = {};
  only_vertex_array(4, GL_FLOAT, 0, vertex);
  // The engine takes neither the four-component array nor buffer format 7. The point size decides
  // where the primitive goes instead: 1 to the rasterizer, 2 to software.
  for (const auto& [point_size, level] : {std::pair{1.F, render_level::rasterizer}, {2.F, render_level::software}}) {
    for (const call_kind kind : {call_kind::buffer, call_kind::arrays}) {
      glPointSize(point_size), settle();
      describe(packed(7, {}));
      const render_level raised = level;
      bracket(kind, GL_POINTS, [&] {
        EXPECT_EQ(level_of(GL_POINTS), raised);
        // Forgetting inside the bracket leaves only the end's stores to compare: PPC returns to
        // 0x806, the value that an engine begin loads.
        forget_all();
      });
      EXPECT_EQ(take_stores(device()), (stores{reserve(2), {PPC, 0x806}, {PRIM_CODE, 0}}));
      EXPECT_EQ(level_of(GL_POINTS), render_level::engine);

      forget_all();
      draw(GL_POINTS, packed(6, counting(3)));
      EXPECT_EQ(values_at(take_writes(device()), PRIM_ATTR).size(), 1U) << "the same mode, but for another level";
    }
  }
}

// Every tagged stream has the format 0, which says nothing of what the stream holds.
TEST_F(begins, raise_a_tagged_buffer_that_the_engine_cannot_take_after_one_that_it_drew) {
  draw(GL_POINTS, tagged({words(8, 1.F, 0.F, 0.F)}));
  ASSERT_EQ(take_xs().size(), 1U);
  describe({.format = 0, .mask = 0xc0, .data = {}});
  bracket(call_kind::buffer, GL_POINTS, [&] { EXPECT_EQ(level_of(GL_POINTS), render_level::rasterizer); });
  EXPECT_EQ(level_of(GL_POINTS), render_level::engine);
}

// A begin looks at the maps only when the format is not the one it chose a parser for, so a packed format that the
// engine has just drawn must be chosen afresh once a four-component map is on.
TEST_F(begins, raise_a_buffer_of_an_unchanged_format_once_a_four_component_map_is_on) {
  const host_buffer points = packed(6, counting(3));
  for (const u32 map : {GL_MAP1_VERTEX_4, GL_MAP2_VERTEX_4}) {
    draw(GL_POINTS, points);
    // If another format were recorded, the begin would choose a parser anyway and the test would
    // prove nothing about an unchanged one.
    ASSERT_EQ(ci->last_buffer_format, 6U);
    glEnable(map);
    bracket(call_kind::buffer, GL_POINTS, [&] {
      EXPECT_EQ(level_of(GL_POINTS), render_level::rasterizer) << std::hex << map;
      EXPECT_TRUE(ci->validate_mask.has(validate::render_level));
    });
    EXPECT_EQ(level_of(GL_POINTS), render_level::engine);
    glDisable(map);
    forget_all();
    draw(GL_POINTS, points);
    EXPECT_EQ(take_xs().size(), 1U) << "back on the engine";
  }
}

TEST_F(begins, leave_the_traps_as_the_application_set_them_on_every_road) {
  const auto list = [&](const std::function<void()>& inside) {
    gl->dp_procs.call_list_begin(gl), inside(), gl->dp_procs.call_list_end(gl);
  };
  // fpsetmask() returns the old mask while it sets the new one, so this check also clears the
  // traps, which should be clear by then.
  const auto traps_are_off = [] { EXPECT_EQ(fpsetmask(0), 0U); };
  const auto line = [] { glBegin(GL_LINES), glVertex2f(0, 0), glVertex2f(1, 1), glEnd(); };
  // The roads cover all three levels, a buffer format that the engine refuses, a four-component
  // vertex in mid-primitive, a polygon mode and nested lists. When the inner list ends the outer
  // one is still open, so the traps must stay off.
  const std::function<void()> roads[] = {
      [&] { bracket(call_kind::immediate, GL_LINES, traps_are_off); },
      [&] { send_lines_to(1), bracket(call_kind::buffer, GL_LINES, traps_are_off); },
      [&] { describe(packed(7, {})), bracket(call_kind::buffer, GL_LINES, traps_are_off); },
      [&] { send_lines_to(2), line(); },
      [&] { glBegin(GL_LINES), glVertex2f(0, 0), glVertex4f(1, 1, 0, 2), glEnd(); },
      [&] { glPolygonMode(GL_FRONT, GL_LINE), glBegin(GL_TRIANGLES), glEnd(); },
      [&] { list([&] { list(line), traps_are_off(), line(), traps_are_off(); }); },
  };
  for (const auto& road : roads) {
    start();
    fpsetmask(FE_DIVBYZERO);
    const u32 mask = fpsetmask(FE_DIVBYZERO);  // not every processor can trap
    road();
    EXPECT_EQ(fpsetmask(0), mask) << "road " << &road - roads;
  }
}

TEST_F(begins, keep_textured_lists_on_the_device_until_the_outermost_ends) {
  const u8 texel[4] = {};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR), glEnable(GL_TEXTURE_2D);
  describe(packed(0x0b06, {}));
  const auto level_now = [&] {
    bracket(call_kind::list_buffer, GL_TRIANGLES);
    return level_of(GL_TRIANGLES);
  };
  // Two begins and one end leave a list open, so the textured triangles stay on the engine. The
  // last end closes it, and the same buffer then goes to software.
  gl->dp_procs.call_list_begin(gl), gl->dp_procs.call_list_begin(gl), gl->dp_procs.call_list_end(gl);
  EXPECT_EQ(level_now(), render_level::engine);
  EXPECT_FALSE(ci->tess.tex_begin_flag);
  gl->dp_procs.call_list_end(gl);
  EXPECT_EQ(level_now(), render_level::software);
}

TEST_F(begins, give_a_lit_primitive_the_front_alpha_whatever_came_before) {
  const f32 front[] = {1, 1, 1, 0.5F}, back[] = {1, 1, 1, 0.25F};
  const u8 bit = 0x80;
  glEnable(GL_LIGHTING), glEnable(GL_BLEND), glMaterialfv(GL_FRONT, GL_DIFFUSE, front);
  const std::function<void()> intruders[] = {
      [&] { glMaterialfv(GL_BACK, GL_DIFFUSE, back); },
      [&] { glDisable(GL_BLEND), glWindowPos2i(5, 5), glBitmap(1, 1, 0, 0, 0, 0, &bit), glEnable(GL_BLEND); },
      [&] { glShadeModel(GL_FLAT), send_lines_to(1), glBegin(GL_LINES), glVertex2f(0, 0), glVertex2f(1, 1), glEnd(); },
      [&] { blend_by_constant_alpha(1), settle(GL_TRIANGLES); },
  };
  // No start() comes between the rounds, so state piles up: the flat shading and wide lines of the
  // third intruder still hold for the fourth. The front alpha gives 0.5 * 255, cut to 127, where
  // the back one would give 63.
  for (const auto& intrude : intruders) {
    settle(GL_TRIANGLES);
    intrude();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    bracket(call_kind::immediate, GL_TRIANGLES);
    EXPECT_EQ(device().value_of(reg::fg_color) >> 24, 127U) << "intruder " << &intrude - intruders;
  }
}

TEST_F(begins, blend_by_the_constant_alpha_at_every_level) {
  for (const auto& environment : {std::vector<std::string>{}, {"HXR_NO_MC"}, {"HXR_NO_MC", "HXR_NO_DC"}}) {
    for (u32 shading : {GL_SMOOTH, GL_FLAT}) {
      start({.environment = environment});
      // The colour's own alpha is 1, so blending by it would give 255. By the constant, 255 * 0.25
      // over black is 63.75.
      glShadeModel(shading), blend_by_constant_alpha(0.25F), glColor4f(1, 0, 0, 1);
      color_at(9, 9) = 0;
      cover_window();
      EXPECT_NEAR(color_at(9, 9), 63, 1) << environment.size() << " options, shading " << shading;
    }
  }
}

TEST_F(begins, of_the_rasterizer_choose_the_sources_by_family_and_blending) {
  // The class's word is 0x800 plus the two polygon numbers, since triangles are drawn: colour 2
  // and x 4 make 0x806, colour 3 and x 0xc make 0x80f.
  const struct {
    std::function<void()> state;
    std::vector<u32> ppc;  // colour, then x, of points, lines and polygons; then the class's word
    window_planes planes = window_planes::true_color;
  } cases[] = {
      {[] {}, {3, 2, 2, 4, 4, 4, 0x806}},
      {[] { glShadeModel(GL_FLAT); }, {3, 3, 3, 4, 4, 4, 0x807}},
      {[] { glShadeModel(GL_FLAT), glFogi(GL_FOG_MODE, GL_EXP), glEnable(GL_FOG); }, {3, 3, 3, 4, 4, 4, 0x807}},
      {[] { glEnable(GL_ALPHA_TEST); }, {3, 2, 2, 0xc, 8, 8, 0x80a}},
      {[] { glEnable(GL_BLEND), glShadeModel(GL_FLAT), glEnable(GL_LINE_SMOOTH); }, {3, 3, 3, 0xc, 8, 0xc, 0x80f}},
      {[] { blend_by_constant_alpha(1); }, {3, 2, 2, 0xc, 0xc, 0xc, 0x80e}},
      {[] {}, {3, 2, 2, 0xc, 8, 8, 0x80a}, window_planes::overlay},
      {[] { glShadeModel(GL_FLAT); }, {3, 3, 3, 0xc, 0xc, 0xc, 0x80f}, window_planes::overlay},
  };
  for (const auto& c : cases) {
    start({.environment = {"HXR_NO_MC"}, .window = {.planes = c.planes}});
    c.state();
    settle(GL_TRIANGLES);
    describe(packed(is_rgba(gl) ? 0x0106 : 0x0406, {}));
    bracket(call_kind::buffer, GL_TRIANGLES);
    const stores sent = take_writes(device());
    EXPECT_EQ(values_at(sent, PPC), c.ppc) << "case " << &c - cases;
    EXPECT_EQ(stores(sent.end() - 2, sent.end()), (stores{{DRAW_OP, 6}, {PRIM_CODE, 0}}));
  }
}

// A flat family sends one packed colour and leaves the rasterizer's colour channels alone, so a fog that needs no
// vertex colour must not make the device read those channels.
TEST_F(begins, of_the_rasterizer_colour_a_flat_fogged_primitive_by_its_one_colour) {
  const std::function<void()> colored[] = {
      [] { glColor4f(1, 0, 0, 1), cover_window(); },
      [] {
        glBegin(GL_TRIANGLES);
        for (const auto& [x, y] : {std::pair{-1, -1}, {3, -1}, {-1, 3}}) glColor4f(1, 0, 0, 1), glVertex2i(x, y);
        glEnd();
      },
  };
  for (u32 fog : {GL_EXP, GL_EXP2}) {
    for (const auto& draw : colored) {
      start({.environment = {"HXR_NO_MC"}});
      // A density of 0 makes the fog factor 1 in both modes, so the fog is on but changes nothing,
      // and pure red, 0xff, must come out.
      glShadeModel(GL_FLAT), glFogi(GL_FOG_MODE, fog), glFogf(GL_FOG_DENSITY, 0), glEnable(GL_FOG);
      draw();
      EXPECT_EQ(color_at(9, 9), 0xffU) << "fog " << fog << ", colours " << (&draw == colored ? "current" : "vertex");
    }
  }
}

TEST_F(begins, of_the_rasterizer_load_the_color_that_the_vertices_lack) {
  // Components are clamped and cut to bytes: 1 gives 0xff, 0.5 gives 0x7f, -1 gives 0 and 0.25
  // gives 0x3f. With alpha on top and red at the bottom that is 0x3f007fff; a blend alpha of 0.75
  // turns the top byte into 0xbf.
  glEnable(GL_FOG), glColor4f(1, 0.5F, -1, 0.25F), send_lines_to(1);
  const host_buffer colored = packed(0x0106, {});
  draw(GL_POINTS, colored);
  const auto flat_colors = [&](const host_buffer& buffer) {
    describe(buffer), forget_all();
    bracket(call_kind::buffer, GL_LINE_STRIP);
    return values_at(take_writes(device()), FG_COLOR);
  };
  EXPECT_THAT(flat_colors(colored), IsEmpty());
  EXPECT_EQ(flat_colors(packed(6, {})), words(0x3f007fff));
  EXPECT_THAT(flat_colors(colored), IsEmpty()) << "the format that the engine drew last";
  blend_by_constant_alpha(0.75F);
  EXPECT_EQ(flat_colors(packed(6, {})), words(0xbf007fff)) << "the blend colour's alpha";
}

TEST_F(begins, of_the_host_wait_for_the_pixel_processor) {
  send_lines_to(2), settle(GL_LINES);
  // The status gives one answer three times and then another, so the begin must load it four times
  // and stop there.
  device().script_status(reg::fifo_status, {0x2000080, 0x2000080, 0x2000080, 0x1000080});
  gl->fifo_free = 100;
  begin(call_kind::buffer, GL_LINES);
  const bus_event status = load(0x1000240);
  EXPECT_EQ(take_accesses(device()), (stores{reserve(1), {PPC, 0x806}, status, status, status, status}));
  end(call_kind::buffer, GL_LINES);
}

// The device blends by the alpha of its x channel, so that channel must come from the constant register, which holds
// the constant alpha: the fragment's own alpha would blend as GL_SRC_ALPHA does, and a word that leaves the x source
// out keeps whatever the last primitive or pixel operation chose.
TEST_F(begins, of_the_host_blend_by_the_alpha_of_the_constant_register) {
  // A constant alpha of 0.25 is 0x3f in the top byte. Both PPC words contain 0xc, the x source
  // that the rasterizer's table also has for constant alpha.
  const struct {
    call_kind kind;
    stores sent;
  } cases[] = {
      {call_kind::buffer, {reserve(1), {CONST_COLOR, 0x3fffffff}, reserve(1), {PPC, 0x80e}}},
      {call_kind::immediate,
       {reserve(1), {CONST_COLOR, 0x3fffffff}, reserve(1), {FG_COLOR, 0x3f000000}, reserve(1), {PPC, 0x83e}}},
  };
  send_lines_to(2), blend_by_constant_alpha(0.25F), settle(GL_LINES);
  for (const auto& c : cases) {
    begin(c.kind, GL_LINES);
    EXPECT_EQ(take_stores(device()), c.sent) << "kind " << static_cast<u32>(c.kind);
    end(c.kind, GL_LINES);
    forget_all();
  }
}

TEST_F(begins, of_the_host_leave_nothing_of_an_engine_primitive_in_force) {
  const u8 holes[128] = {};
  glPolygonStipple(holes), glEnable(GL_POLYGON_STIPPLE), send_lines_to(2);
  settle(GL_LINES), settle(GL_TRIANGLES);
  // Here bit 0x400 belongs to the stippled triangles alone. They were settled last, so the lines
  // would inherit it if their begin did not set the word again.
  bracket(call_kind::immediate, GL_LINES, [&] { EXPECT_EQ(device().value_of(reg::PPC) & 0xc00, 0x800U); });
  bracket(call_kind::immediate, GL_TRIANGLES, [&] { EXPECT_EQ(device().value_of(reg::PPC) & 0xc00, 0xc00U); });

  send_lines_to(0), glPointSize(20);
  settle(GL_LINE_LOOP), settle(GL_LINE_LOOP);
  bracket(call_kind::immediate, GL_POINTS);
  EXPECT_THAT(take_xs(), IsEmpty()) << "the end closed a loop that was not its own";
}

TEST_F(begins, leave_the_host_the_blending_that_the_device_cannot_do) {
  tka_hxr_setup_fragment_ops(gl);
  EXPECT_THAT(calls->take("tkaSwp"), ElementsAre(call("tkaSwpDisable", 0x3f, 0x5ffc0e00)));
  glEnable(GL_BLEND), glBlendEquation(GL_MAX), forget_all();
  tka_hxr_setup_fragment_ops(gl);
  // GL_MAX moves one bit from the disabled set to the enabled one: 0x5ffc0e00 without 0x10000000
  // is 0x4ffc0e00.
  EXPECT_THAT(calls->take("tkaSwp"),
              ElementsAre(call("tkaSwpEnable", 0x3f, 0x10000000), call("tkaSwpDisable", 0x3f, 0x4ffc0e00)));
}

using prim_state = slot_test;

TEST_F(prim_state, sends_what_the_masks_name) {
  glColor4f(0.25F, 0, 0, 1), glNormal3f(0, 1, 0), settle();
  const auto update = [&](u32 attributes, u32 materials) {
    gl->dp_procs.update_prim_state(gl, &attributes, &materials);
  };
  gl->current_edge_flag = 0;
  // 0x2a lacks bit 1, so the colour waits for the next call. Its bit 0x20 sends nothing in true
  // colour, but sends the index in the colour index window below. The edge flag is only noted in
  // the context.
  update(0x2a, 0x3f3f);
  EXPECT_EQ(take_writes(device()), (stores{{0x1000c08, 0.F}, {0x1000c09, 1.F}, {0x1000c0a, 0.F}}));
  EXPECT_EQ(ci->edge_flags.current, 0);
  update(1, 0);
  EXPECT_EQ(values_at(take_writes(device()), 0x1000c04), words(0.25F));

  gl->host_material[1].emission[0] = gl->host_material[1].specular[0] = 1;
  update(0x10, 0x400);
  const packets sent = take_packets(device());
  ASSERT_EQ(ids_of(sent), words(97, 99));
  EXPECT_EQ(sent[0].words[0], 0U);
  EXPECT_EQ(sent[0].words[9], 0x3fff0000U);

  start({.window = {.planes = window_planes::color_index}});
  // The index goes out as a fraction of 255, so 51 gives 0.2.
  gl->current_index = 51;
  update(1, 0);
  EXPECT_THAT(take_writes(device()), IsEmpty());
  update(0x20, 0);
  EXPECT_EQ(take_writes(device()), (stores{{0x1000400 + window_of(gl).back().index_field / 4, 0.2F}}));
}

}  // namespace
}  // namespace hxr::test
