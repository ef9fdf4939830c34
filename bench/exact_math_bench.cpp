// Our Exp and Ln against the C library's expl and logl, by turns (by_turns.h): nanoseconds
// per call over a fixed set of arguments like those of the law (exp of -10 .. 10 and of
// the whole range where exp is finite and normal; ln of 2^-30 .. 2^30 and of the whole
// range), and the library's time over ours. ExactMath/<function>/<arguments>.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/by_turns.h"

// Ours past the counting wrappers of this build (library_calls.h), as the C library's are:
// Exp(long double) and Ln(long double) by their mangled names.
extern "C" {
long double __real__Z3Expe(long double x);
long double __real__Z2Lne(long double x);
}

namespace {

constexpr double TurnSeconds = 0.04;
constexpr int Rounds = 8;
constexpr int ArgumentCount = 4096;

using Function = long double (*)(long double);

std::shared_ptr<std::vector<long double>> Arguments(bool forExp, bool wide) {
  std::mt19937_64 random(24);
  auto arguments = std::make_shared<std::vector<long double>>();
  for (int n = 0; n < ArgumentCount; ++n) {
    const long double u = std::uniform_real_distribution<double>(-1, 1)(random);
    if (forExp)
      arguments->push_back(wide ? u * 11000 : u * 10);
    else
      arguments->push_back(std::exp2(static_cast<long double>(u) * (wide ? 16000 : 30)));
  }
  return arguments;
}

// Seconds per call of function over the arguments.
TimedBlock Calls(Function function, std::shared_ptr<std::vector<long double>> arguments) {
  auto pass = [=] {
    long double kept = 0;
    for (long double x : *arguments) kept += function(x);
    benchmark::DoNotOptimize(kept);
  };
  pass();  // the first call builds the tables: not a time to size the turns by
  const int repeats = RepeatsFilling(TurnSeconds, pass);
  return [=] {
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < repeats; ++r) pass();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds / (static_cast<double>(repeats) * arguments->size());
  };
}

void OursAgainstLibrary(benchmark::State& state, Function ours, Function library, bool forExp,
                        bool wide) {
  const auto arguments = Arguments(forExp, wide);
  for (auto _ : state) {
    const TurnsResult turns = TakeTurns(Calls(library, arguments), Calls(ours, arguments), Rounds);
    state.counters["library_ns"] = turns.first * 1e9;
    state.counters["ours_ns"] = turns.second * 1e9;
    state.counters["library_over_ours"] = turns.ratio;
  }
}

const bool registered = [] {
  for (bool wide : {false, true}) {
    const std::string range = wide ? "/whole_range" : "/law_range";
    benchmark::RegisterBenchmark(("ExactMath/Exp" + range).c_str(), OursAgainstLibrary,
                                 __real__Z3Expe, ::expl, true, wide)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ExactMath/Ln" + range).c_str(), OursAgainstLibrary,
                                 __real__Z2Lne, ::logl, false, wide)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
