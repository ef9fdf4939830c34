// The window's run loop with "Show Listing" ticked, offscreen: a real main window showing
// the sixty-taon scene, against StepScene alone on the same scene with the same settings.
//
// A shared machine's other work comes and goes, so the two sides take turns on the same
// passes from the same start (window, alone, alone, window, ...) and the summary takes the
// medians: the passes per second of each side and the ratio of each pair of turns.
// Memory is taken after the first turn of the window and after the last.
//
// Then steady memory over one long run of the window's loop: four taons, so that the
// window's own work weighs most in every pass.
//
// Last, the processor time of the whole process over 10 s with the window open and stopped
// after a run: the helper threads sleep, nothing polls.

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QEventLoop>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/bench_scenes.h"
#include "bench/by_turns.h"
#include "bench/cpu_time.h"
#include "bench/memory_use.h"
#include "engine/time_step.h"
#include "tests/ui/window_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// passes of StepScene on a copy of start; passes per second.
double StepSceneAlone(const Scene& start, const EngineSettings& settings, int passes) {
  Scene scene = start;
  const Clock::time_point t0 = Clock::now();
  for (int i = 0; i < passes; ++i) StepScene(scene, scene, settings);
  return passes / SecondsSince(t0);
}

// Go, passes passes of the window's run loop from start, Stop; passes per second.
double WindowLoop(WindowFixture& f, const Scene& start, int passes) {
  f.scene = start;
  const Clock::time_point t0 = Clock::now();
  f.RunUntil(passes);
  const double seconds = SecondsSince(t0);
  return f.scene.StepNumber == passes ? passes / seconds : 0;
}

void SelectFormula(WindowFixture& f, Formula formula) {
  const char* button = formula == Formula::E    ? "Exponential"
                       : formula == Formula::PE ? "PolyExpon"
                                                : "PolyExpSum";
  f.Find<QRadioButton>(button)->setChecked(true);
}

void WindowRunLoop(benchmark::State& state, Formula formula, int passesPerTurn) {
  constexpr int Rounds = 8;  // a turn of each side, in alternating order
  for (auto _ : state) {
    WindowFixture f;
    f.StartWithScene(SixtyTaonScene());
    SelectFormula(f, formula);
    f.Find<QCheckBox>("ShowList")->setChecked(true);
    const EngineSettings settings = f.window->ReadEngineSettings();
    const Scene start = f.scene;

    // A lead-in turn of each side: the helper threads, the fonts, the first paints.
    StepSceneAlone(start, settings, passesPerTurn);
    WindowLoop(f, start, passesPerTurn);
    const MemoryUse first = MeasureMemory();

    std::vector<double> window, alone, ratios;
    for (int round = 0; round < Rounds; ++round) {
      double w = 0, a = 0;
      if (round % 2 == 0) {
        w = WindowLoop(f, start, passesPerTurn);
        a = StepSceneAlone(start, settings, passesPerTurn);
      } else {
        a = StepSceneAlone(start, settings, passesPerTurn);
        w = WindowLoop(f, start, passesPerTurn);
      }
      if (w == 0) {
        state.SkipWithError("the window's run loop did not run the passes asked for");
        return;
      }
      window.push_back(w);
      alone.push_back(a);
      ratios.push_back(w / a);
    }
    const MemoryUse last = MeasureMemory();
    state.counters["window_passes_per_s"] = Median(window);
    state.counters["alone_passes_per_s"] = Median(alone);
    state.counters["ratio"] = Median(ratios);
    state.counters["rss_kb_first"] = first.residentKb;
    state.counters["rss_kb_growth"] = last.residentKb - first.residentKb;
    state.counters["heap_bytes_growth"] = last.heapBytes - first.heapBytes;
    state.counters["window_passes"] = static_cast<double>(passesPerTurn) * (Rounds + 1);
  }
}

void WindowSteadyMemory(benchmark::State& state, std::int32_t passes) {
  constexpr std::int32_t WarmPasses = 1000;
  for (auto _ : state) {
    WindowFixture f;
    f.StartWithScene(RandomScene(7, 4, /*spread=*/true));
    f.Find<QCheckBox>("ShowList")->setChecked(true);
    MemoryUse first, warm, last;
    QObject::connect(f.window.get(), &MainWindow::PassShown, [&] {
      if (f.scene.StepNumber == 1) first = MeasureMemory();
      if (f.scene.StepNumber == WarmPasses) warm = MeasureMemory();
      if (f.scene.StepNumber == passes) last = MeasureMemory();
    });
    f.RunUntil(passes);
    if (f.scene.StepNumber != passes) {
      state.SkipWithError("the window's run loop did not run the passes asked for");
      return;
    }
    state.counters["rss_kb_first"] = first.residentKb;
    state.counters["rss_kb_growth"] = last.residentKb - first.residentKb;
    state.counters["rss_kb_growth_warm"] = last.residentKb - warm.residentKb;
    state.counters["heap_bytes_first"] = first.heapBytes;
    state.counters["heap_bytes_growth"] = last.heapBytes - first.heapBytes;
    state.counters["heap_bytes_growth_warm"] = last.heapBytes - warm.heapBytes;
  }
}

void WindowStoppedCpu(benchmark::State& state) {
  for (auto _ : state) {
    WindowFixture f;
    f.StartWithScene(SixtyTaonScene());
    SelectFormula(f, Formula::PES);
    f.RunUntil(40);
    // The window's own event loop, as the program runs it (QTest::qWait would wake every
    // 10 ms itself).
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    const double before = ProcessCpuSeconds();
    loop.exec();
    state.counters["cpu_ms_in_10_s"] = 1000 * (ProcessCpuSeconds() - before);
  }
}

BENCHMARK(WindowStoppedCpu)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

BENCHMARK_CAPTURE(WindowSteadyMemory, 4_taons_1000000_passes, 1000000)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

const bool registered = [] {
  const struct {
    Formula formula;
    int passesPerTurn;  // about half a second each on an idle machine
  } cases[] = {{Formula::E, 1000}, {Formula::PE, 1000}, {Formula::PES, 80}};
  for (const auto& c : cases) {
    const std::string name = std::string("WindowRunLoop60/") + FormulaName(c.formula);
    benchmark::RegisterBenchmark(name.c_str(), WindowRunLoop, c.formula, c.passesPerTurn)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
  }
  return true;
}();

}  // namespace
