/*
 * Keeps at most one simulated workstation open behind a plain C interface. Opening builds the
 * device, the host on top of it, a window and a context in that order, and the other calls reach
 * them through one shared pointer. Calls made while nothing is open report a fault and leave the
 * rest alone.
 */
#include "standin/host/hxr_host.h"

#include <memory>
#include <optional>

#include "standin/faults.h"
#include "standin/host/context.h"
#include "standin/host/simulation.h"

namespace {

using namespace hxr::standin;

// The order of the members matters: the host is built from the hardware, and destruction runs in
// reverse, so the context and window go before the host and device that they were made from.
struct workstation {
  simulated_device hardware;
  host_device host{options_for(hardware)};
  std::optional<host_window> window;
  std::optional<host_context> context;
};

std::unique_ptr<workstation> current;

bool is_open() {
  if (!current) fault("hxr_host_open has not succeeded");
  return current != nullptr;
}

}  // namespace

// The old workstation is closed first, and the new one becomes current only once its context has
// been made current. After a failure nothing is open, and the half-built one is destroyed on
// return.
int hxr_host_open(int width, int height) {
  hxr_host_close();
  auto opened = std::make_unique<workstation>();
  if (!opened->host.ready()) return 1;

  window_options options;
  options.box.width = width;
  options.box.height = height;
  host_window& window = opened->window.emplace(opened->host, options);
  if (opened->context.emplace(opened->host).make_current(window) != hxr::GL_NO_ERROR) return 1;
  current = std::move(opened);
  return 0;
}

void hxr_host_set_visible(int count, const hxr_host_rect* rects) {
  std::vector<window_rect> visible;
  for (int i = 0; i < count; ++i) visible.push_back({rects[i].x, rects[i].y, rects[i].width, rects[i].height});
  if (is_open()) current->window->set_visible(visible);
}

void hxr_host_swap() {
  if (is_open()) current->window->swap_buffers();
}

void hxr_host_counters(hxr_host_counts* out) {
  *out = {};
  // With nothing open, the first three counters stay zero and only the fault count is filled in.
  if (is_open()) {
    out->engine_vertices = current->hardware.engine_vertices;
    out->rasterizer_vertices = current->hardware.rasterizer_vertices;
    out->host_fragments = current->host.host_fragments;
  }
  out->faults = fault_count();
}

void hxr_host_close() { current.reset(); }
