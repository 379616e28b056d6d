/*
 * Records calls into the one active log, from which a test takes them.
 */
#include "standin/call_log.h"

#include <iomanip>
#include <mutex>
#include <ostream>
#include <utility>

namespace hxr::standin {
namespace {

std::mutex log_mutex;

}  // namespace

std::atomic<call_log*> call_log::active;

std::ostream& operator<<(std::ostream& out, const call& made) {
  // The default of six digits would print 4294967295 in rounded, exponent form.
  constexpr int digits_of_a_word = 10;
  out << made.name << '(' << std::setprecision(digits_of_a_word);
  for (usize i = 0; i < made.arguments.size(); ++i) out << (i == 0 ? "" : ", ") << made.arguments[i];
  return out << ')';
}

call_log::call_log() { active = this; }
call_log::~call_log() { active = nullptr; }

std::vector<call> call_log::take(std::string_view prefix) {
  const std::scoped_lock lock(log_mutex);
  // Calls that do not match are dropped too, not kept for a later take.
  std::erase_if(calls_, [&](const call& made) { return !made.name.starts_with(prefix); });
  return std::exchange(calls_, {});
}

void call_log::add(const call& made) {
  call_log* log = active;
  if (log == nullptr) return;
  // Runs before locking, so an observer may itself call take or add; the mutex is not recursive.
  if (log->observer) log->observer(made);
  const std::scoped_lock lock(log_mutex);
  log->calls_.push_back(made);
}

}  // namespace hxr::standin
