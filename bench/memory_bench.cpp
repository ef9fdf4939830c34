// Steady memory over long runs: the resident set and the heap in use after the first pass,
// after a thousand passes and at the end, through RunPasses (the run loop of kes2). Four
// taons stay on the calling thread and allow a million passes; sixty use the helper
// threads as well.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_scenes.h"
#include "bench/memory_use.h"
#include "engine/pass_runner.h"

namespace {

constexpr std::int64_t WarmPasses = 1000;

// passes in all, the first included.
void SteadyMemory(benchmark::State& state, int taons, std::int64_t passes) {
  for (auto _ : state) {
    Scene scene = RandomScene(7, taons, /*spread=*/true);
    const EngineSettings settings = SettingsWith(Formula::E);
    RunPasses(scene, settings, 1);  // the first pass sets up the workspace and the helpers
    const MemoryUse first = MeasureMemory();
    // A helper thread may first reach the deeper parts of its stack some passes later.
    RunOutcome outcome = RunPasses(scene, settings, WarmPasses - 1);
    const MemoryUse warm = MeasureMemory();
    if (!outcome.fault) outcome = RunPasses(scene, settings, passes - WarmPasses);
    const MemoryUse last = MeasureMemory();
    if (outcome.fault) state.SkipWithError(outcome.fault->what());
    state.counters["rss_kb_first"] = first.residentKb;
    state.counters["rss_kb_growth"] = last.residentKb - first.residentKb;
    state.counters["rss_kb_growth_warm"] = last.residentKb - warm.residentKb;
    state.counters["heap_bytes_first"] = first.heapBytes;
    state.counters["heap_bytes_growth"] = last.heapBytes - first.heapBytes;
    state.counters["heap_bytes_growth_warm"] = last.heapBytes - warm.heapBytes;
  }
}

BENCHMARK_CAPTURE(SteadyMemory, 4_taons_1000000_passes, 4, 1000000)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(SteadyMemory, 60_taons_20000_passes, 60, 20000)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
