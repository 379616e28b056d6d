/*
 * Compiles and plays back display lists. Between glNewList and glEndList the context holds a
 * list_compiler, which turns incoming work into closures; glEndList detaches it, stores its list
 * in the group's table and, if asked, plays it. Playback finds the list by name and runs the
 * closures in order, each on the context that is playing. The group's lists_in_use lock is shared
 * by players and taken exclusively to replace a list or release caches.
 */
#include "standin/host/display_list.h"

#include <utility>

#include "standin/call_log.h"
#include "standin/faults.h"
#include "standin/host/drawing.h"
#include "standin/host/gl.h"
#include "standin/host/immediate.h"
#include "vertex/array_reader.h"

namespace hxr {
namespace standin {
namespace {

// Playback runs at depths 0 to 63; a call found at depth 64 does nothing, which also ends a list
// that calls itself.
constexpr u32 deepest_nesting = 64;

// Until a vertex is given an attribute, it has the one that is current when the list runs.
collected_primitive with_current_attributes(const host_context& gl, collected_primitive primitive) {
  const collected_vertex current = current_attributes(gl);
  // Marks add up from vertex to vertex: if a colour is first given at the third vertex, the first
  // two take the current colour and the third and later ones keep their own.
  for (u32 known = 0; collected_vertex & vertex : primitive.vertices) {
    known |= vertex.given;
    for (const attribute kind : all_attributes)
      if ((known & bit_of(kind)) == 0) set_in(vertex, value_in(current, kind));
  }
  return primitive;
}

void draw_listed(host_context& gl, listed_primitive& listed) {
  if (gl.inside_primitive()) return fault("a display list begins a primitive within another");
  if (!can_draw(gl, listed.primitive.mode)) return;
  const collected_primitive primitive = with_current_attributes(gl, listed.primitive);
  // The buffer was encoded when the list was compiled, so it serves only if its attributes are
  // exactly those that the first vertex brings and the present state uses. Otherwise the completed
  // copy is encoded afresh and drawn without a list record. There is a first vertex, since
  // close_primitive lists no empty primitive.
  const u32 self_contained = primitive.vertices.front().given & usable_attributes(gl, primitive.mode);
  if (listed.buffer.attributes != self_contained) return draw_collected(gl, primitive, call_kind::list_buffer);
  draw_encoded(gl, primitive, listed.buffer, call_kind::list_buffer, &listed);
}

void call_list(host_context& gl, u32 name) {
  u32& depth = gl.vertices.list_depth;
  std::shared_lock lock(gl.group->lists_in_use, std::defer_lock);
  // Only the outermost call locks: a nested one runs under that lock, and a thread must not lock a
  // shared mutex that it already holds.
  if (depth == 0) lock.lock();
  const auto found = gl.group->lists.find(name);
  if (found == gl.group->lists.end() || depth == deepest_nesting) return;

  // Decided once, before the commands run, because they may open or close a primitive and the
  // begin and end calls must still pair.
  const bool bracketed = !gl.inside_primitive() && gl.draw_drawable->not_window == 0;
  ++depth;
  if (bracketed) gl.dp_procs.call_list_begin(&gl);
  for (const list_command& work : found->second->commands) work(gl);
  if (bracketed) gl.dp_procs.call_list_end(&gl);
  --depth;
}

// The caller has the lists to itself.
void delete_list(host_context& gl, u32 name) {
  const auto found = gl.group->lists.find(name);
  if (found == gl.group->lists.end()) return;
  // The pipeline knows a primitive by its list_rec address, so it must let go before the list can
  // be freed.
  for (listed_primitive& listed : found->second->primitives) gl.dp_procs.delete_private_data(&gl, &listed);
  gl.group->lists.erase(found);
}

// Calls use with each name widened to 32 bits, in array order; a count of zero or less calls it
// for none.
template <class Use>
void for_each_name(s32 count, u32 type, const void* lists, Use use) {
  if (type != GL_UNSIGNED_BYTE && type != GL_UNSIGNED_SHORT && type != GL_UNSIGNED_INT)
    return fault("the host stand-in takes only unsigned names of display lists");
  with_indices(type, lists, [&](auto names) {
    for (s32 i = 0; i < count; ++i) use(static_cast<u32>(names[i]));
  });
}

}  // namespace

// The buffer is encoded from the member, not from the moved-from parameter, so primitive must stay
// declared before buffer.
listed_primitive::listed_primitive(collected_primitive vertices)
    : list_rec{}, primitive(std::move(vertices)), buffer(encode(primitive, ~0U)) {}

void list_compiler::add(list_command work) {
  // After a split open_ stays set with no vertices, and those that follow form the next piece with
  // the same mode.
  if (open_) can_split(*open_) ? close_primitive() : unroll();
  list->commands.push_back(std::move(work));
}

void list_compiler::begin(u32 mode) {
  if (inside_primitive()) return fault("glBegin within a primitive");
  open_ = {.mode = mode, .vertices = {}};
}

void list_compiler::give(const attribute_value& given) {
  if (!open_) return add([given](host_context& gl) { submit(gl, given); });
  if (given.kind == attribute::position) {
    append(*open_, next_, given);
    // Only the marks are cleared. The values stay in next_, so a colour given before one vertex is
    // still held when the next is appended.
    next_.given = 0;
  } else {
    set_in(next_, given);
    next_.given |= bit_of(given.kind);
  }
}

void list_compiler::end() {
  // An unrolled primitive has its begin in the list as a command, so its end must be one too.
  if (std::exchange(unrolled_, false)) return add(end_immediate);
  if (!open_) return fault("the host stand-in cannot keep a glEnd without its glBegin");
  close_primitive();
  open_.reset();
}

// Lists the vertices so far, and then the attributes that they leave current.
void list_compiler::close_primitive() {
  // Includes what was given after the last vertex: with a colour, a vertex and then a normal, both
  // the colour and the normal are listed as current.
  const u32 changed = attributes_of(*open_) | std::exchange(next_.given, 0);
  if (!open_->vertices.empty()) {
    listed_primitive& listed = list->primitives.emplace_back(*open_);
    // The reference stays valid because a std::list does not move its elements, and the closure
    // lives in the same display_list.
    list->commands.emplace_back([&listed](host_context& gl) { draw_listed(gl, listed); });
    open_->vertices.clear();
  }
  add_attributes(next_, changed);
}

// A buffer cannot hold a command, so a primitive with one in its middle is played back as the calls that made it.
void list_compiler::unroll() {
  // open_ must be empty before the calls below, or add would unroll again and give would collect
  // the vertices instead of listing them.
  const collected_primitive primitive = *std::exchange(open_, std::nullopt);
  unrolled_ = true;
  add([mode = primitive.mode](host_context& gl) {
    if (gl.inside_primitive()) return fault("a display list begins a primitive within another");
    if (can_draw(gl, mode)) begin_immediate(gl, mode);
  });
  for (const collected_vertex& vertex : primitive.vertices) {
    add_attributes(vertex, vertex.given);
    give({attribute::position, vertex.position, primitive.coordinates});
  }
  add_attributes(next_, std::exchange(next_.given, 0));
}

void list_compiler::add_attributes(const collected_vertex& vertex, u32 attributes) {
  for (const attribute kind : all_attributes)
    if ((attributes & bit_of(kind)) != 0)
      list->commands.emplace_back([given = value_in(vertex, kind)](host_context& gl) { submit(gl, given); });
}

void release_list_caches(host_context& gl) {
  const std::scoped_lock lock(gl.group->lists_in_use);
  if (gl.dp_procs.tex_delete != nullptr) gl.dp_procs.tex_delete(&gl, gl.group.get());
}

}  // namespace standin

using namespace standin;

void glNewList(u32 list, u32 mode) {
  host_context* gl = context_outside_list();
  if (gl == nullptr) return;
  if (list == 0) return gl->set_error(GL_INVALID_VALUE);
  gl->vertices.compiling = std::make_shared<list_compiler>(list, mode == GL_COMPILE_AND_EXECUTE);
}

void glEndList() {
  host_context* gl = context_outside_primitive();
  if (gl == nullptr) return;
  const auto compiled = std::exchange(gl->vertices.compiling, nullptr);
  if (!compiled) return gl->set_error(GL_INVALID_OPERATION);
  if (compiled->inside_primitive()) fault("the host stand-in cannot keep a glBegin without its glEnd");
  {
    // Held for this block only, since call_list below takes the same lock.
    const std::scoped_lock lock(gl->group->lists_in_use);
    delete_list(*gl, compiled->name);
    gl->group->lists[compiled->name] = compiled->list;
  }
  if (compiled->execute) call_list(*gl, compiled->name);
}

void glCallList(u32 list) {
  host_context* gl = needed_context();
  if (gl == nullptr) return;
  if (!gl->vertices.compiling) return call_list(*gl, list);
  // Keeps the name, not the commands, so playback uses whichever list has that name by then.
  gl->vertices.compiling->add([list](host_context& caller) { call_list(caller, list); });
}

void tkaCallList(gl_context* gl, u32 list) {
  log_call(__func__, list);
  call_list(host_context::of(gl), list);
}

void tkaCallLists(gl_context* gl, s32 count, u32 type, const void* lists) {
  log_call(__func__, count, type);
  for_each_name(count, type, lists, [gl](u32 list) { call_list(host_context::of(gl), list); });
}

}  // namespace hxr
