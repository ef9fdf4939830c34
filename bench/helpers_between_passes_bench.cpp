// What the pass helpers use while the caller does something else between passes, as the
// window does when it draws the picture and takes the listing after every pass: 60-taon E
// passes with the helpers always on, by turns with and without the caller busy for a gap
// between two passes. What the gaps add to the other threads' processor time per pass is
// what the helpers use while there is nothing for them to do: near the time they poll
// before they sleep when they do sleep, near the whole gap when they keep polling.
//
// The processor time of a thread running on another core is brought up to date only when
// it sleeps or at the scheduler's tick, so it is read only once the helpers have slept:
// the caller sleeps a while after each turn's passes before reading it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "bench/bench_scenes.h"
#include "bench/by_turns.h"
#include "bench/cpu_time.h"
#include "engine/pair_workers.h"
#include "engine/time_step.h"

namespace {

using Clock = std::chrono::steady_clock;

double OtherThreadsCpuSeconds() {
  return ProcessCpuSeconds() - ThisThreadCpuSeconds();
}

// Busy, as the drawing keeps the caller's core: sleeping would hand that core to a helper
// still polling and hide what the polling costs.
void BusyFor(std::chrono::microseconds gap) {
  const Clock::time_point end = Clock::now() + gap;
  while (Clock::now() < end) {
  }
}

// passes passes, each followed by a busy gap; the other threads' processor time per pass.
double HelpersCpuPerPass(Scene& scene, const EngineSettings& settings, int passes,
                         std::chrono::microseconds gap) {
  const double before = OtherThreadsCpuSeconds();
  for (int i = 0; i < passes; ++i) {
    StepScene(scene, scene, settings);
    BusyFor(gap);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return (OtherThreadsCpuSeconds() - before) / passes;
}

void HelpersBetweenPasses(benchmark::State& state, std::chrono::microseconds gap) {
  constexpr int Rounds = 6;
  Scene scene = SixtyTaonScene();
  const EngineSettings settings = SettingsWith(Formula::E);
  PairWorkers::SetUse(PairWorkers::Use::Always);
  for (auto _ : state) {
    const int passes = RepeatsFilling(0.2, [&] {
      StepScene(scene, scene, settings);
      BusyFor(gap);
    });
    const TurnsResult turns = TakeTurns(
        [&] { return HelpersCpuPerPass(scene, settings, passes, gap); },
        [&] { return HelpersCpuPerPass(scene, settings, passes, std::chrono::microseconds(0)); },
        Rounds);
    const double inGap = turns.first - turns.second;
    state.counters["helpers_us_per_pass"] = 1e6 * turns.second;
    state.counters["helpers_us_per_gap"] = 1e6 * inGap;
    state.counters["helpers_share_of_gap"] = inGap / std::chrono::duration<double>(gap).count();
  }
  PairWorkers::SetUse(PairWorkers::Use::WhenFaster);
}

const bool registered = [] {
  for (int gapMicroseconds : {100, 1000, 10000}) {
    const std::string name =
        "HelpersBetweenPasses60/E/gap_" + std::to_string(gapMicroseconds) + "_us";
    benchmark::RegisterBenchmark(name.c_str(), HelpersBetweenPasses,
                                 std::chrono::microseconds(gapMicroseconds))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
  }
  return true;
}();

}  // namespace
