// Passes per second with 60 present taons for each formula: the literal evaluation (with
// the C library's exp and log, as before the engine had its own: the speed-up then shows
// what both gave), the
// fast one as the program runs it (helper threads when they pay), and the fast one on the
// calling thread alone and on all cores always; then the fast one as the program runs it
// and on the calling thread alone while another process keeps one core busy.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench/bench_scenes.h"
#include "bench/busy_core.h"
#include "bench/library_calls.h"
#include "engine/fp_fault.h"
#include "engine/pair_workers.h"
#include "engine/time_step.h"

namespace {

enum class Evaluation { Literal, Fast, FastOneThread, FastAllCores, FastBusy, FastOneThreadBusy };

PairWorkers::Use HelperUse(Evaluation evaluation) {
  switch (evaluation) {
    case Evaluation::FastOneThread:
    case Evaluation::FastOneThreadBusy:
      return PairWorkers::Use::Never;
    case Evaluation::FastAllCores:
      return PairWorkers::Use::Always;
    default:
      return PairWorkers::Use::WhenFaster;
  }
}

void RunPasses(benchmark::State& state, Formula formula, Evaluation evaluation) {
  Scene scene = SixtyTaonScene();
  const EngineSettings settings = SettingsWith(formula);
  PairWorkers::SetUse(HelperUse(evaluation));
  std::optional<BusyCore> busy;
  if (evaluation == Evaluation::FastBusy || evaluation == Evaluation::FastOneThreadBusy)
    busy.emplace();
  std::optional<CLibraryMath> cLibrary;
  if (evaluation == Evaluation::Literal) cLibrary.emplace();
  try {
    for (auto _ : state) {
      if (evaluation == Evaluation::Literal)
        StepSceneLiteral(scene, scene, settings);
      else
        StepScene(scene, scene, settings);
    }
  } catch (const FloatingPointFault& fault) {
    state.SkipWithError(fault.what());
  }
  PairWorkers::SetUse(PairWorkers::Use::WhenFaster);
  state.SetItemsProcessed(state.iterations());  // one item = one pass
}

const bool registered = [] {
  const struct {
    Evaluation evaluation;
    const char* name;
  } evaluations[] = {{Evaluation::Literal, "literal"},
                     {Evaluation::Fast, "fast"},
                     {Evaluation::FastOneThread, "fast_one_thread"},
                     {Evaluation::FastAllCores, "fast_all_cores"},
                     {Evaluation::FastBusy, "fast_busy"},
                     {Evaluation::FastOneThreadBusy, "fast_one_thread_busy"}};
  for (Formula formula : {Formula::E, Formula::PE, Formula::PES}) {
    for (const auto& e : evaluations) {
      const std::string name = std::string("Pass60/") + FormulaName(formula) + "/" + e.name;
      benchmark::RegisterBenchmark(name.c_str(), RunPasses, formula, e.evaluation)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime()
          ->MinTime(formula == Formula::PES && e.evaluation == Evaluation::Literal ? 2.0 : 1.0)
          // A shared machine disturbs single runs; the summary takes the median of three.
          ->Repetitions(3)
          ->ReportAggregatesOnly(true);
    }
  }
  return true;
}();

}  // namespace
