// The brackets around primitives, compressed geometry, and the slots that belong to no other subject.
#include <cfenv>

#include "device/layout.h"
#include "standin/host/drawing.h"
#include "tests/fuzz/hostile_host.h"

namespace hxr::fuzz {
namespace {

// Division by zero, invalid operations and overflow. Inexact results are left out, since ordinary
// rounding raises that exception all the time.
constexpr u32 all_errors = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

// Decides what the device will answer: the status, the slot word, then arbitrary words from the
// first vertex record to the end of the window. The driver thus reads back results that no real
// geometry need have produced.
void script_read_back(standin::mapping& device, input& in) {
  using namespace ge_readback;
  device.script_readback(assembly_status, in.word());
  device.script_readback(slot_word, in.word());
  for (usize at = vertex_records; at < device_window_bytes; at += sizeof(u32)) device.script_readback(at, in.word());
}

// Until the end, or until a call hands the primitive back.
void feed_immediate(host_context& gl, input& in) {
  // The test is repeated before each call because a call may end the device's hold on the
  // primitive, as a vertex with a w does. Without it, the rest would go on as though the device
  // still took vertices.
  for (usize left = in.count(); left > 0 && gl.device_takes_vertices(); --left) call_ptab(gl, in);
  // Whoever holds the primitive ends it. If the device still does, end goes through the auxiliary
  // table; after a hand-back the record of vertices is just reset.
  if (gl.device_takes_vertices()) return gl.aux_dispatch->end(&gl);
  gl.vertices = {};
}

// Stands in for the host's own work below the engine. At the rasterizer level it sends up to four
// batches; at other levels it announces the software passes, numbered from 0, without drawing
// anything in them.
void feed_below_engine(host_context& gl, u32 mode, render_level level, input& in) {
  if (level == render_level::rasterizer) {
    for (u32 left = in.below(5); left > 0; --left) call_renderer(gl, mode, in);
  } else {
    for (u32 pass = 0; pass < gl.software_passes; ++pass) gl.before_software_pass(&gl, pass);
  }
}

void send_current_state(host_context& gl, input& in) {
  // Both masks are whole words, so bits that match no attribute or material can be set as well.
  // They live here on the stack until the call returns.
  const u32 attributes = in.word(), materials = in.word();
  gl.dp_procs.update_prim_state(&gl, &attributes, &materials);
}

}  // namespace

// Drives one primitive from begin to end. The level that begin_primitive returns and the state it
// leaves in gl.vertices choose among three ways: immediate calls, work below the engine, or the
// caller's feed_engine.
void draw_primitive(hostile_host& host, input& in, u32 mode, call_kind kind, const std::function<void()>& feed_engine) {
  host_context& gl = host.gl();
  // A class that is set to be buffered cannot go the immediate way, so the kind is corrected
  // before both the traps and the begin depend on it.
  if (kind == call_kind::immediate && gl.settings(standin::render_class_of(mode)).buffered) kind = call_kind::buffer;

  // The flag and the hook are set before begin_primitive, and the hook gets a function whatever
  // the flag is.
  gl.begin_hook_flag = in.one_in(8);
  gl.begin_hook = tkaNoOp;

  // After a hand-back the host converts wild numbers itself, under the application's mask.
  host.with_traps(kind == call_kind::immediate ? FE_DIVBYZERO : all_errors, [&] {
    const render_level level = standin::begin_primitive(gl, mode, kind);
    // feed_immediate closes the primitive itself, so returning here avoids a second end. A
    // primitive already handed over returns the same way, without end_primitive.
    if (gl.device_takes_vertices()) return feed_immediate(gl, in);
    if (gl.vertices.handed_over) return;
    if (level != render_level::engine) {
      feed_below_engine(gl, mode, level, in);
      return standin::end_primitive(gl, level, kind);
    }
    // Sent between the begin and the vertices, now and then, so that state also arrives inside an
    // open primitive.
    if (in.one_in(4)) send_current_state(gl, in);
    feed_engine();
    // An immediate primitive that gets this far was not taken call by call; it went through
    // feed_engine and is ended as a buffer.
    standin::end_primitive(gl, level, kind == call_kind::immediate ? call_kind::buffer : kind);
  });
}

void draw_compressed(hostile_host& host, input& in) {
  constexpr u32 device_stream = 0x860a;
  host_context& gl = host.gl();
  const u32 kind = in.enumerant({device_stream});
  const u32 prim_class = in.enumerant({render_class::points, render_class::lines, render_class::polygons});
  const u32 flags = in.byte();
  const std::vector<f32> matrix = in.components(in.flag() ? 16 : 0);
  host.with_traps(all_errors, [&] {
    // An empty vector need not return a null data pointer, so the case of no matrix passes null
    // explicitly.
    gl.dp_procs.cg_begin(&gl, kind, prim_class, flags, 0, matrix.empty() ? nullptr : matrix.data(), nullptr);
    // The slot is tested on each turn, as cg_begin or an earlier draw may leave it unset. With no
    // draws at all, cg_begin is followed directly by cg_end.
    for (u32 left = in.below(3); left > 0 && gl.dp_procs.cg_draw != nullptr; --left) {
      const u32 length = in.word();
      // The word is drawn in its own statement so that it is read before the flag. A word of 1234
      // gives 34 bytes with the large bound and 14 with the small one, so lengths need not end on
      // a whole command.
      const u32 bytes = length % (in.flag() ? 1200 : 20);
      gl.dp_procs.cg_draw(&gl, bytes, block(bytes, in.below(8)).data());
    }
    gl.dp_procs.cg_end(&gl);
  });
}

void call_other_slot(hostile_host& host, input& in) {
  host_context& gl = host.gl();
  const dp_procs& slots = gl.dp_procs;
  // These two receive results from get_prim_state and get_device_maximums. They start out zeroed,
  // and what is written to them is not examined.
  host_vertex_state state{};
  device_limits limits{};
  switch (in.below(10)) {
    case 0:
      return script_read_back(host.hardware->mapping_of(gl.dev_base), in);
    case 1:
      return slots.get_prim_state(&gl, 0, 0, &state);
    case 2:
      return send_current_state(gl, in);
    case 3:
      in_order{slots.global_color4f, &gl, in.parameter(), in.parameter(), in.parameter(), in.parameter()};
      in_order{slots.global_color3f, &gl, in.parameter(), in.parameter(), in.parameter()};
      return slots.global_indexf(&gl, in.parameter());
    case 4:
      in_order{slots.eval_mesh1, &gl, GL_LINE, in.integer(0, 3), in.integer(0, 3)};
      return slots.eval_mesh2(&gl, GL_FILL, 0, in.integer(0, 3), 0, 1);
    case 5:
      slots.use_context(&gl, in.word(), 0);
      return slots.sync_attrs(&gl);
    case 6:
      return slots.update_win_bounds(&gl, in.word(), 0);
    case 7:
      if (host.list_depth != 0) return;
      // An entry that is not set up may replace the thread's own, for which make-current then maps the device again.
      in_order{slots.copy_thread_info, &gl, in.enumerant(0, 3), in.enumerant(0, 3)};
      return void(gl.make_current(gl.window()));
    case 8:
      // Marks arbitrary state as changed, bits without a meaning included, and leaves it to
      // evaluate at the end to work through it. The flags must all be written before that call.
      for (u32* dirty :
           {&gl.dirty_state, &gl.dirty_state2, &gl.dirty_xform, &gl.dirty_lights, &gl.dirty_clip, &gl.dirty_texture,
            &gl.dirty_texture_params[0], &gl.dirty_texture_params[1], &gl.dirty_texture_objects})
        *dirty = in.word();
      // One word is drawn, cut to its low 16 bits and given to every light.
      std::ranges::fill(gl.dirty_light_params, static_cast<u16>(in.word()));
      return gl.evaluate();
    default:
      // These slots need nothing but the context. raster_pos stands between its begin and its end.
      for (const entry_point<> slot :
           {slots.flush, slots.finish, slots.hint, slots.raster_pos_begin, slots.raster_pos, slots.raster_pos_end})
        slot(&gl);
      slots.occlusion_test_result(&gl);
      slots.cg_get_version(&gl);
      return slots.get_device_maximums(&gl, &limits);
  }
}

}  // namespace hxr::fuzz
