/*
 * Creates contexts, ties them to a thread and a window, and passes their state changes to the
 * pipeline. Setters elsewhere raise dirty bits and call `evaluate`, which has the pipeline read
 * them and then clears them. The tables and defaults are in place before the pipeline first hears
 * of a context, while state that depends on a window waits for `make_current`.
 */
#include "standin/host/context.h"

#include <algorithm>
#include <utility>

#include "standin/host/defaults.h"
#include "standin/host/display_list.h"
#include "standin/host/immediate.h"
#include "standin/host/materials.h"

namespace hxr::standin {
namespace {

thread_local host_context* current = nullptr;

}  // namespace

host_context* current_context() { return current; }
void release_current_context() { current = nullptr; }

host_context::host_context(host_device& on, host_context* share_with)
    : gl_context{}, group(share_with != nullptr ? share_with->group : std::make_shared<share_group>()) {
  device = &on;
  ctx_index = on.enrol(this);
  // Index 0 becomes entry 1, so no context has entry 0.
  drawable_entry = ctx_index + 1;
  shared_lists = group.get();
  clip_list_ptr = &clips_;
  pipeline_by_type = pipelines_.data();
  install_dispatch_tables();
  set_defaults(*this);

  on.create_context(this);
  ctx_info_ptr = dp_procs.init_context(this);
  start_textures(*this);
}

// Textures and list caches are released while the pipeline's context still exists. The index is
// given up last, as another context may take it at once.
host_context::~host_context() {
  release_textures(*this);
  release_list_caches(*this);
  dp_procs.context_destroy(this);
  owner().withdraw(ctx_index);
  if (current == this) current = nullptr;
}

// Stores pointers to the context's own members, so the object must stay where it was built.
void host_context::install_dispatch_tables() {
  outside_aux_.end = end_collected;
  begin_aux_dispatch = &inside_aux_;
  host_aux_dispatch = &outside_aux_;
  host_dispatch = dp_procs.cur_ptab = &collecting_ptab();
  dispatch_mirror = &dispatch_mirror_;
  aux_dispatch_mirror = &aux_dispatch_mirror_;
  dispatch_rec = &dispatch_record_;
  take_dispatch_back();
}

// The context, the mirrors and the record must all name the same tables. Afterwards
// `device_takes_vertices` is false, because it compares `dispatch` with `host_dispatch`.
void host_context::take_dispatch_back() {
  dispatch = dispatch_mirror_ = dispatch_record_.dispatch = host_dispatch;
  aux_dispatch = aux_dispatch_mirror_ = dispatch_record_.aux_dispatch = host_aux_dispatch;
}

u32 host_context::make_current(host_window& draw, host_window* read) {
  current = nullptr;
  draw_drawable = &draw;
  read_drawable = read != nullptr ? read : &draw;
  host_window::of(read_drawable).catch_up(drawable_entry);
  draw.catch_up(drawable_entry);
  rgba_mode = draw.is_rgba() ? 1 : 0;
  // Only the first window sets the viewport and scissor. This precedes `update_clip_list`, which
  // reads the scissor.
  if (!std::exchange(has_been_current_, true)) set_defaults_for_window(*this);
  update_clip_list();

  if (const u32 failure = dp_procs.make_current(this); failure != GL_NO_ERROR) return failure;
  current = this;
  // For a pixmap the work ends here, and held-back changes go on waiting.
  if (draw.not_window != 0) return GL_NO_ERROR;

  dp_procs.use_context(this, 0, 0);
  dp_procs.sync_attrs(this);
  send_materials(*this);
  if (std::exchange(changes_held_back_, false)) evaluate();
  return GL_NO_ERROR;
}

void host_context::evaluate() {
  // The pipeline does not listen while a pixmap is drawn, so the bits wait for the next window.
  if (draw_drawable == nullptr || draw_drawable->not_window != 0) {
    changes_held_back_ = true;
    return;
  }
  dp_procs.eval_attributes(this);
  // The words are cleared only after the pipeline has read them.
  dirty_state = dirty_state2 = dirty_xform = dirty_lights = dirty_clip = dirty_texture = dirty_texture_objects = 0;
  std::ranges::fill(dirty_light_params, 0);
  std::ranges::fill(dirty_texture_params, 0);
}

void host_context::update_clip_list() {
  const clip_rect scissor = on_screen(scissor_rect, draw_drawable->win_rect);
  // Both corners belong to the rectangle, hence the + 1: x0 = 10 and x1 = 19 are 10 pixels wide.
  // An empty scissor becomes a box of size 0 at the window's corner.
  scissor_box = is_empty(scissor)
                    ? screen_box{draw_drawable->win_rect.x, draw_drawable->win_rect.y, 0, 0}
                    : screen_box{scissor.x0, scissor.y0, scissor.x1 - scissor.x0 + 1, scissor.y1 - scissor.y0 + 1};
  clip_rects_.clear();
  for (const clip_rect& visible : draw_drawable->own_clips.view()) {
    if (scissor_enabled == 0) {
      clip_rects_.push_back(visible);
    } else if (const clip_rect part = intersection(visible, scissor); !is_empty(part)) {
      clip_rects_.push_back(part);
    }
  }
  // Refreshed after each rebuild, because adding rectangles can move the vector's storage.
  clips_ = {static_cast<s32>(clip_rects_.size()), 0, clip_rects_.data()};
}

}  // namespace hxr::standin
