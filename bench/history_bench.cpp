// The history of a long run, recorded as the window records it (a checkpoint after every
// 0.15 s of pass time, 64 MB at most): the memory it holds after a million passes of sixty
// taons, and the longest time to reach a pass again. The farthest pass from a checkpoint is
// the one just before the next; those of the longest gaps are reached from a cold start.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <vector>

#include "bench/bench_scenes.h"
#include "engine/fp_fault.h"
#include "engine/time_step.h"
#include "history/scene_history.h"

namespace {

constexpr std::size_t MeasuredGaps = 12;

double SecondsToReach(SceneHistory& history, std::int64_t from, std::int64_t to) {
  history.At(from);  // the replay starts at the checkpoint, not at a later cursor
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(history.At(to).state.StepNumber);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void HistoryOfALongRun(benchmark::State& state, std::int64_t passes) {
  for (auto _ : state) {
    Scene scene = SixtyTaonScene();
    const EngineSettings settings = SettingsWith(Formula::E);
    SceneHistory history;
    history.Start(scene, scene, settings);
    std::int64_t done = 0;
    try {
      for (; done < passes; ++done) {
        history.BeforePass(scene, scene, settings);
        StepScene(scene, scene, settings);
        ++scene.StepNumber;
        history.AfterPass(scene, scene);
      }
    } catch (const FloatingPointFault&) {
    }
    // The gaps with the most pass time, and the last one.
    std::vector<std::pair<double, std::int64_t>> gaps;  // (seconds, checkpoint that ends it)
    const Checkpoints& held = history.CheckpointsHeld();
    for (auto it = std::next(held.begin()); it != held.end(); ++it)
      gaps.emplace_back(it->second.seconds, it->first);
    std::sort(gaps.rbegin(), gaps.rend());
    if (gaps.size() > MeasuredGaps) gaps.resize(MeasuredGaps);
    double longest = 0;
    for (const auto& [seconds, end] : gaps) {
      const std::int64_t begin = std::prev(held.find(end))->first;
      longest = std::max(longest, SecondsToReach(history, begin, end - 1));
    }
    const std::int64_t lastCheckpoint = std::prev(held.end())->first;
    if (lastCheckpoint < history.Last())
      longest = std::max(longest, SecondsToReach(history, lastCheckpoint, history.Last() - 1));

    state.counters["passes"] = static_cast<double>(done);
    state.counters["history_MB"] = static_cast<double>(history.MemoryUsed()) / (1 << 20);
    state.counters["checkpoints"] = static_cast<double>(history.CheckpointCount());
    state.counters["longest_reach_s"] = longest;
  }
}

BENCHMARK_CAPTURE(HistoryOfALongRun, 60_taons_1000000_passes, 1000000)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
