// The headline ratios of the fast pass, each taken by turns with what it is compared with
// (by_turns.h), for 60 present taons and each formula:
//   - the literal evaluation (with the C library's exp and log) over the fast pass as the
//     program runs it (its speed-up);
//   - the fast pass on one thread over its one-core floor, the pass's library calls made
//     alone (floor_bench.cpp);
//   - the fast pass as the program runs it over its two-core floor, those calls split in
//     halves over two threads;
//   - while another process keeps one core busy, the fast pass as the program runs it over
//     the fast pass with the helpers off. Its turns are longer, so that each holds trials
//     and stretches of the choice of helpers (helper_choice.h) as a long run does.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "bench/bench_scenes.h"
#include "bench/busy_core.h"
#include "bench/by_turns.h"
#include "bench/library_calls.h"
#include "bench/pass_calls.h"
#include "engine/pair_workers.h"
#include "engine/time_step.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double TurnSeconds = 0.04;  // longer than the slices in which cores are handed round
constexpr int Rounds = 8;
constexpr double BusyTurnSeconds = 2;
constexpr int BusyRounds = 6;

double SecondsPerRepeat(int repeats, const std::function<void()>& work) {
  const Clock::time_point start = Clock::now();
  for (int n = 0; n < repeats; ++n) work();
  return std::chrono::duration<double>(Clock::now() - start).count() / repeats;
}

// Passes from the benchmark scene, restarted at every turn so that every turn runs the
// same passes.
TimedBlock Passes(Formula formula, bool literal, PairWorkers::Use use,
                  double seconds = TurnSeconds) {
  const EngineSettings settings = SettingsWith(formula);
  auto scene = std::make_shared<Scene>(SixtyTaonScene());
  auto pass = [=] {
    PairWorkers::SetUse(use);
    if (literal) {
      const CLibraryMath cLibrary;
      StepSceneLiteral(*scene, *scene, settings);
    } else
      StepScene(*scene, *scene, settings);
  };
  const int repeats = RepeatsFilling(seconds, pass);
  return [=] {
    PairWorkers::SetUse(use);
    *scene = SixtyTaonScene();
    return SecondsPerRepeat(repeats, pass);
  };
}

// The library calls of a pass, made alone by threads threads, each making its share.
TimedBlock Floor(Formula formula, int threads) {
  const std::vector<LibraryCall>& calls = CallsOfAPass(formula);
  auto shares = std::make_shared<std::vector<CallArguments>>();
  const std::size_t share = (calls.size() + threads - 1) / threads;
  for (std::size_t first = 0; first < calls.size(); first += share)
    shares->push_back(
        ArgumentsByFunction(calls.data() + first, std::min(share, calls.size() - first)));
  const int repeats = RepeatsFilling(
      TurnSeconds, [&] { benchmark::DoNotOptimize(ReplayLibraryCalls((*shares)[0])); });
  return [=] {
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> others;
    for (std::size_t n = 1; n < shares->size(); ++n)
      others.emplace_back([&, n] {
        for (int r = 0; r < repeats; ++r)
          benchmark::DoNotOptimize(ReplayLibraryCalls((*shares)[n]));
      });
    for (int r = 0; r < repeats; ++r) benchmark::DoNotOptimize(ReplayLibraryCalls((*shares)[0]));
    for (std::thread& other : others) other.join();
    return std::chrono::duration<double>(Clock::now() - start).count() / repeats;
  };
}

void Turns(benchmark::State& state, Formula formula) {
  using Use = PairWorkers::Use;
  for (auto _ : state) {
    const TurnsResult literal = TakeTurns(Passes(formula, true, Use::Never),
                                          Passes(formula, false, Use::WhenFaster), Rounds);
    const TurnsResult oneCore =
        TakeTurns(Passes(formula, false, Use::Never), Floor(formula, 1), Rounds);
    const TurnsResult twoCores =
        TakeTurns(Passes(formula, false, Use::WhenFaster), Floor(formula, 2), Rounds);
    TurnsResult busy;
    {
      const BusyCore busyCore;
      busy = TakeTurns(Passes(formula, false, Use::WhenFaster, BusyTurnSeconds),
                       Passes(formula, false, Use::Never, BusyTurnSeconds), BusyRounds);
    }
    PairWorkers::SetUse(Use::WhenFaster);
    state.counters["busy_fast_us"] = busy.first * 1e6;
    state.counters["busy_alone_us"] = busy.second * 1e6;
    state.counters["busy_ratio"] = busy.ratio;
    state.counters["literal_us"] = literal.first * 1e6;
    state.counters["fast_us"] = literal.second * 1e6;
    state.counters["speedup"] = literal.ratio;
    state.counters["one_thread_us"] = oneCore.first * 1e6;
    state.counters["floor1_us"] = oneCore.second * 1e6;
    state.counters["one_over_floor1"] = oneCore.ratio;
    state.counters["floor2_us"] = twoCores.second * 1e6;
    state.counters["fast_over_floor2"] = twoCores.ratio;
  }
}

const bool registered = [] {
  for (Formula formula : {Formula::E, Formula::PE, Formula::PES})
    benchmark::RegisterBenchmark((std::string("Turns60/") + FormulaName(formula)).c_str(), Turns,
                                 formula)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
