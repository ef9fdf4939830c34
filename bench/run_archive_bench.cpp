// A run archive of a long run, written as kes2 run --archive writes it (a checkpoint after
// every 0.1 s of passes): what writing costs as a share of the run's time (the writer's
// calls timed within the run, so that both meet the same speed of a drifting machine), the
// size per million sixty-taon E passes, and the longest time to reach a pass from the file:
// opening it (every record read and checked) and replaying the longest gaps from a cold
// start to the pass before their next checkpoint.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <vector>

#include "bench/bench_scenes.h"
#include "engine/fp_fault.h"
#include "engine/time_step.h"
#include "run_archive/archive_writer.h"
#include "run_archive/run_archive.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr std::size_t MeasuredGaps = 12;

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the passes into the archive; returns the seconds spent in the writer.
double WriteRun(const std::string& path, std::int64_t passes, std::int64_t& done) {
  Scene scene = SixtyTaonScene();
  const EngineSettings settings = SettingsWith(Formula::E);
  ArchiveWriter writer(path, scene, settings);
  double writing = 0;
  try {
    for (done = 0; done < passes; ++done) {
      StepScene(scene, scene, settings);
      ++scene.StepNumber;
      const auto start = Clock::now();
      writer.AfterPass(scene, scene);
      writing += Since(start);
    }
  } catch (const FloatingPointFault&) {
  }
  const auto start = Clock::now();
  writer.Close(scene, scene);
  return writing + Since(start);
}

// Opening the archive and reaching the passes farthest from a checkpoint, each from a
// cold start: the longest.
double LongestReach(const std::string& path) {
  const auto opening = Clock::now();
  RunArchive archive = RunArchive::Open(path);
  const double openSeconds = Since(opening);
  std::vector<std::pair<std::int64_t, std::int64_t>> gaps;  // (passes, checkpoint ending it)
  const auto& held = archive.CheckpointOffsets();
  for (auto it = std::next(held.begin()); it != held.end(); ++it)
    gaps.emplace_back(it->first - std::prev(it)->first, it->first);
  std::sort(gaps.rbegin(), gaps.rend());
  if (gaps.size() > MeasuredGaps) gaps.resize(MeasuredGaps);
  double longest = 0;
  for (const auto& [length, end] : gaps) {
    archive.At(end);  // the replay starts at the checkpoint, not at a later cursor
    const auto start = Clock::now();
    benchmark::DoNotOptimize(archive.At(end - 1).state.StepNumber);
    longest = std::max(longest, Since(start));
  }
  return openSeconds + longest;
}

void ArchiveOfALongRun(benchmark::State& state, std::int64_t passes) {
  for (auto _ : state) {
    TempDir dir;
    const std::string path = dir.File("long.kesrun");
    std::int64_t done = 0;
    const auto running = Clock::now();
    const double writing = WriteRun(path, passes, done);
    const double total = Since(running);
    const double bytes = static_cast<double>(ReadBytes(path).size());

    state.counters["passes"] = static_cast<double>(done);
    state.counters["write_cost_pct"] = 100 * writing / total;
    state.counters["archive_MB"] = bytes / (1 << 20);
    state.counters["MB_per_million_passes"] = bytes / (1 << 20) * 1e6 / static_cast<double>(done);
    state.counters["longest_reach_s"] = LongestReach(path);
  }
}

// The short row gives the same shares and the same reach (the spacing is by pass time) in a
// tenth of the time.
BENCHMARK_CAPTURE(ArchiveOfALongRun, 60_taons_100000_passes, 100000)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(ArchiveOfALongRun, 60_taons_1000000_passes, 1000000)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
