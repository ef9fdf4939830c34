/*
 * Timing helpers for comparing two workloads: TakeTurns alternates them and returns medians, and
 * RepeatsFilling sizes a block of work to a target time.
 */
#include "bench/by_turns.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // An empty list gives 0. An even count averages the middle two values, so {4,1,3,2} gives 2.5.
  return n == 0 ? 0 : n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

TurnsResult TakeTurns(const TimedBlock& first, const TimedBlock& second, int rounds) {
  first();
  second();
  std::vector<double> a, b, ratios;
  for (int round = 0; round < rounds; ++round) {
    double x = 0, y = 0;
    if (round % 2 == 0) {
      x = first();
      y = second();
    } else {
      y = second();
      x = first();
    }
    a.push_back(x);
    b.push_back(y);
    // Each round keeps its own ratio, and the median of these is returned rather than a ratio of
    // medians.
    ratios.push_back(x / y);
  }
  return {Median(a), Median(b), Median(ratios)};
}

int RepeatsFilling(double seconds, const std::function<void()>& work) {
  const Clock::time_point start = Clock::now();
  work();
  const double once = std::chrono::duration<double>(Clock::now() - start).count();
  return std::max(1, static_cast<int>(seconds / std::max(once, 1e-9)));
}
