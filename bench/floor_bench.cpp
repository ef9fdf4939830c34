// The cost floor of a pass: the calls of Exp, Ln and Sqrt the law needs, made alone.
//
// LibraryCalls60/<formula>: the calls one fast pass makes (counted by the wrapped library
// functions of this build) beside the fewest the law allows, derived below.
// LibraryFloor60/<formula>/one_core and /two_cores: the time those calls take with
// nothing else, on one thread and split in halves over two (the benchmark library
// reports a threaded run's time per iteration of all threads together: a pass's floor is
// that time times the threads).
//
// The fewest calls, with every sharing that keeps the results bit for bit: every pass
// evaluates Power(x, b) = exp(x ln b) as written, so each power needs its exp, and each
// base its ln (shared by every power of that base); ln(u r) cannot come from ln u + ln r,
// nor one pair's values from another's. For a pair (a, b) of moving taons, both directions
// share r (1 Sqrt) and whatever does not depend on the acting group; what does is formed
// once per acting group: once when a and b are of one group (or the groups' parameters are
// the same bits), twice otherwise.
//   E:   ln r, r^-2 = exp(-2 ln r): 1 Ln, 1 Exp; per acting group exp(-B/r): 1 Exp.
//   PE:  ln r (also in 1 - ln r), r^-2: 1 Ln, 1 Exp; per acting group
//        r^(B/r) = exp((B/r) ln r): 1 Exp.
//   PES: r^-2: 1 Ln, 1 Exp. T1 (no parameters): ln q, ln t, and q^18, q^19,
//        q^-(q^19), t^-2, t^-1, t^(75/t): 2 Ln, 6 Exp. Per acting group, each of the
//        four scales u (B for T2; C, D, F for T3): ln v (v = u r), v^20, v^18, H = v^expo,
//        and ((0.1 u) r)^-1 with its own ln: 2 Ln, 4 Exp.
//        Per pass: (0.1 u)^-1 for each scale of each acting group (1 Ln, 1 Exp) and
//        10^-14 of T1 (1 Ln, 1 Exp).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "bench/bench_scenes.h"
#include "bench/library_calls.h"
#include "bench/pass_calls.h"
#include "engine/pair_workers.h"
#include "engine/time_step.h"
#include "model/taon_groups.h"

namespace {

struct CallCount {
  long exp = 0, log = 0, sqrt = 0;
  long Total() const { return exp + log + sqrt; }
};

// The fewest calls a pass of settings over scene allows, as derived above, for the
// benchmark's passes: every present taon moves and every PES term is on.
CallCount FloorCalls(const Scene& scene, const EngineSettings& settings) {
  int inGroup[2] = {0, 0};
  for (int k = 1; k <= Scene::TaonCount; ++k)
    if (scene.Present(k)) ++inGroup[InGroup2(k, Group2Size(settings.Split)) ? 1 : 0];
  const long n = inGroup[0] + inGroup[1];
  const bool alike = scene.A1 == scene.A2 && scene.B1 == scene.B2 &&
                     (settings.Formula != Formula::PES ||
                      (scene.C1 == scene.C2 && scene.D1 == scene.D2 && scene.F1 == scene.F2));
  const long pairs = n * (n - 1) / 2;
  const long crossPairs = alike ? 0 : static_cast<long>(inGroup[0]) * inGroup[1];
  const long groupTerms = pairs + crossPairs;  // per pair, once per acting group
  CallCount floor;
  floor.sqrt = pairs;
  if (settings.Formula != Formula::PES) {
    floor.log = pairs;
    floor.exp = pairs + groupTerms;
    return floor;
  }
  const long actingGroups = (inGroup[0] > 0) + (inGroup[1] > 0);
  floor.log = pairs * (1 + 2) + groupTerms * 4 * 2 + actingGroups * 4 + 1;
  floor.exp = pairs * (1 + 6) + groupTerms * 4 * 4 + actingGroups * 4 + 1;
  return floor;
}

CallCount Count(const std::vector<LibraryCall>& calls) {
  CallCount count;
  for (const LibraryCall& call : calls) {
    switch (call.function) {
      case LibraryFunction::Exp:
        ++count.exp;
        break;
      case LibraryFunction::Log:
        ++count.log;
        break;
      case LibraryFunction::Sqrt:
        ++count.sqrt;
        break;
    }
  }
  return count;
}

void LibraryCalls(benchmark::State& state, Formula formula) {
  const CallCount fast = Count(CallsOfAPass(formula));
  const CallCount floor = FloorCalls(SixtyTaonScene(), SettingsWith(formula));
  for (auto _ : state) benchmark::DoNotOptimize(fast.Total());
  state.counters["fast_calls"] = static_cast<double>(fast.Total());
  state.counters["fast_exp"] = static_cast<double>(fast.exp);
  state.counters["fast_log"] = static_cast<double>(fast.log);
  state.counters["fast_sqrt"] = static_cast<double>(fast.sqrt);
  state.counters["floor_calls"] = static_cast<double>(floor.Total());
}

// One thread makes all the calls of a pass, or (with two threads) each makes one half.
void LibraryFloor(benchmark::State& state, Formula formula) {
  const std::vector<LibraryCall>& calls = CallsOfAPass(formula);
  const std::size_t threads = static_cast<std::size_t>(state.threads());
  const std::size_t half = (calls.size() + threads - 1) / threads;
  const std::size_t first = half * static_cast<std::size_t>(state.thread_index());
  const std::size_t count = std::min(half, calls.size() - std::min(first, calls.size()));
  const CallArguments arguments = ArgumentsByFunction(calls.data() + first, count);
  for (auto _ : state) benchmark::DoNotOptimize(ReplayLibraryCalls(arguments));
}

const bool registered = [] {
  for (Formula formula : {Formula::E, Formula::PE, Formula::PES}) {
    const std::string name = FormulaName(formula);
    benchmark::RegisterBenchmark(("LibraryCalls60/" + name).c_str(), LibraryCalls, formula)
        ->Iterations(1);
    for (int threads : {1, 2}) {
      const std::string floorName =
          "LibraryFloor60/" + name + (threads == 1 ? "/one_core" : "/two_cores");
      benchmark::RegisterBenchmark(floorName.c_str(), LibraryFloor, formula)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime()
          ->Threads(threads)
          ->MinTime(1.0)
          ->Repetitions(3)
          ->ReportAggregatesOnly(true);
    }
  }
  return true;
}();

}  // namespace

const std::vector<LibraryCall>& CallsOfAPass(Formula formula) {
  static std::mutex lock;  // the threads of a two-core run ask at once
  static std::map<Formula, std::vector<LibraryCall>> calls;
  const std::lock_guard<std::mutex> locked(lock);
  auto found = calls.find(formula);
  if (found != calls.end()) return found->second;
  Scene scene = SixtyTaonScene();
  PairWorkers::SetUse(PairWorkers::Use::Never);
  LibraryCallRecording recording;
  StepScene(scene, scene, SettingsWith(formula));
  std::vector<LibraryCall> taken = recording.Take();
  PairWorkers::SetUse(PairWorkers::Use::WhenFaster);
  return calls.emplace(formula, std::move(taken)).first->second;
}
