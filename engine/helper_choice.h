#pragma once
// Chooses, pass by pass, whether the helper threads take part in the pair phase. They pay
// on an idle machine; when the cores are busy with other work they cost more than they
// bring, since a helper that is preempted holds up the pass. So the choice follows the
// measured time of the pair phase: the faster way for the current kind of pass, with the
// other way tried again now and then. Either way gives the same results.

#include <cstdint>

class HelperChoice {
 public:
  // Whether the coming pair phase should use the helpers. kind identifies the work of a
  // pass (formula, number of taons...): the times of different kinds are not compared.
  bool UseHelpers(std::int64_t kind);

  // The wall time of the pair phase just done, with or without helpers.
  void Record(bool withHelpers, double seconds);

 private:
  static constexpr int ProbeInterval = 32;  // passes between two tries of the slower way

  std::int64_t kind_ = -1;
  double average_[2] = {0, 0};  // [alone, with helpers]; 0 until measured
  int passesSinceProbe_ = 0;
};
