// The calls that the pipeline makes on the host and the window system, for tests to compare.
#pragma once

#include <atomic>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "hxr/types.h"

namespace hxr::standin {

// A call's name, and those of its arguments that are numbers: call("tkaSetRenderLevel", 4, 1).
struct call {
  template <class... Numbers>
  explicit call(const char* function, Numbers... numbers) : name(function), arguments{static_cast<f64>(numbers)...} {}

  std::string name;
  std::vector<f64> arguments;

  friend bool operator==(const call&, const call&) = default;
};

std::ostream& operator<<(std::ostream& out, const call& made);

// Collects the calls of every thread while it lives. There is one at a time.
class call_log {
 public:
  call_log();
  call_log(const call_log&) = delete;
  call_log& operator=(const call_log&) = delete;
  ~call_log();

  // The calls since the last take, or those of them whose names begin with `prefix`. All are forgotten.
  std::vector<call> take(std::string_view prefix = {});

  // Runs inside each call, before the stand-in acts on it.
  std::function<void(const call&)> observer;

  static bool listening() { return active.load(std::memory_order_relaxed) != nullptr; }
  static void add(const call& made);

 private:
  static std::atomic<call_log*> active;

  std::vector<call> calls_;
};

template <class... Numbers>
void log_call(const char* name, Numbers... numbers) {
  if (call_log::listening()) [[unlikely]]
    call_log::add(call(name, numbers...));
}

}  // namespace hxr::standin
