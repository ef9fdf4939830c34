// What the pass helpers use while the caller does something else between passes, as the
// window does when it draws the picture and takes the listing after every pass: 60-taon E
// passes with the helpers always on, and between two passes the caller busy for a gap of
// a given length. The processor time of the other threads is read at both ends of every
// gap; a helper that keeps polling through the gap shows as a share near 100 %, one that
// sleeps soon after its work as a share near its polling time over the gap.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/bench_scenes.h"
#include "bench/cpu_time.h"
#include "engine/pair_workers.h"
#include "engine/time_step.h"

namespace {

using Clock = std::chrono::steady_clock;

double OtherThreadsCpuSeconds() {
  return ProcessCpuSeconds() - ThisThreadCpuSeconds();
}

void HelpersBetweenPasses(benchmark::State& state, std::chrono::microseconds gap) {
  Scene scene = SixtyTaonScene();
  const EngineSettings settings = SettingsWith(Formula::E);
  PairWorkers::SetUse(PairWorkers::Use::Always);
  double inGaps = 0;
  for (auto _ : state) {
    StepScene(scene, scene, settings);
    const double before = OtherThreadsCpuSeconds();
    // Busy, as the drawing keeps the caller's core: sleeping here would hand that core to
    // a helper still polling and hide what it costs the caller.
    const Clock::time_point end = Clock::now() + gap;
    while (Clock::now() < end) {
    }
    inGaps += OtherThreadsCpuSeconds() - before;
  }
  PairWorkers::SetUse(PairWorkers::Use::WhenFaster);
  const double gapSeconds = std::chrono::duration<double>(gap).count();
  const auto gaps = static_cast<double>(state.iterations());
  state.counters["helpers_us_per_gap"] = 1e6 * inGaps / gaps;
  state.counters["helpers_share_of_gap"] = inGaps / (gaps * gapSeconds);
}

const bool registered = [] {
  for (int gapMicroseconds : {100, 1000, 10000}) {
    const std::string name =
        "HelpersBetweenPasses60/E/gap_" + std::to_string(gapMicroseconds) + "_us";
    benchmark::RegisterBenchmark(name.c_str(), HelpersBetweenPasses,
                                 std::chrono::microseconds(gapMicroseconds))
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->MinTime(1.0);
  }
  return true;
}();

}  // namespace
