#pragma once
// Two sides of a comparison timed by turns. The speed of a shared or virtual machine drifts
// from second to second (by a quarter on the machine these benchmarks were written on), so
// two sides measured one after the other can differ by more than what sets them apart.
// Taking short turns (first, second, second, first, ...) lets both meet the same speed,
// and the median of the ratios of the turns is then the figure to read.

#include <functional>
#include <vector>

double Median(std::vector<double> values);

// A side runs a block of its work and returns the seconds per repeat of it.
using TimedBlock = std::function<double()>;

struct TurnsResult {
  double first = 0, second = 0;  // medians of the seconds per repeat
  double ratio = 0;              // median of first / second over the rounds
};

// One lead-in turn of each side, then rounds turns of each in alternating order.
TurnsResult TakeTurns(const TimedBlock& first, const TimedBlock& second, int rounds);

// How many repeats of work fill about seconds, from the time of one.
int RepeatsFilling(double seconds, const std::function<void()>& work);
