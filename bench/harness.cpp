#include "bench/harness.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "standin/faults.h"

namespace hxr::bench {
namespace {

constexpr double sample_ns = 1e6;  // long against the clock, short against a change in the machine's load

class sampler {
 public:
  explicit sampler(const std::function<void()>& work) : work_(work) {
    while (time_calls() < sample_ns) calls_ *= 2;
  }

  double take() { return samples_.emplace_back(time_calls() / calls_); }

  double median() {
    const auto middle = samples_.begin() + std::ssize(samples_) / 2;
    std::nth_element(samples_.begin(), middle, samples_.end());
    return *middle;
  }

 private:
  double time_calls() const {
    work_();  // takes the caches back from the other side
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls_; ++i) work_();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  }

  const std::function<void()>& work_;
  int calls_ = 1;
  std::vector<double> samples_;
};

class ratio_reporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override {
    PrintBasicContext(&GetOutputStream(), context);
    std::printf("\n%-20s %14s %14s %7s\n", "name", "pipeline_ns", "limit_ns", "ratio");
    return true;
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const double pipeline = run.counters.at("pipeline_ns");
      const double limit = run.counters.at("limit_ns");
      std::printf("%-20s %14.1f %14.1f %7.2f\n", run.run_name.function_name.c_str(), pipeline, limit, pipeline / limit);
    }
  }
};

}  // namespace

void compare(benchmark::State& state, const std::function<void()>& pipeline, const std::function<void()>& limit) {
  sampler ours(pipeline);
  sampler least(limit);
  while (state.KeepRunning()) {
    state.SetIterationTime(ours.take() * 1e-9);
    least.take();
  }
  state.counters["pipeline_ns"] = ours.median();
  state.counters["limit_ns"] = least.median();
}

}  // namespace hxr::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  hxr::bench::ratio_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return hxr::standin::fault_count() == 0 ? 0 : 1;
}
