#pragma once
// Chooses, pass by pass, whether the helper threads take part in the pair phase. They pay
// on an idle machine; when the cores are busy with other work they cost more than they
// bring, since a helper that is preempted holds up the pass. So the choice follows the
// measured time of the pair phase: a few passes each way, then a longer stretch the
// faster way, then a new trial. Either way gives the same results.

#include <cstdint>

class HelperChoice {
 public:
  // Whether the coming pair phase should use the helpers. kind identifies the work of a
  // pass (formula, number of taons...): a new kind starts a new trial.
  bool UseHelpers(std::int64_t kind);

  // The wall time of the pair phase just done, with or without helpers. Called once
  // after every UseHelpers.
  void Record(bool withHelpers, double seconds);

 private:
  // Single passes are too noisy to compare (a preempted one takes many times as long), so
  // each trial sums several.
  static constexpr int TrialPasses = 8;     // of each way
  static constexpr int SteadyPasses = 240;  // the faster way, between two trials

  std::int64_t kind_ = -1;
  int pass_ = 0;                // in the cycle: helpers trial, lone trial, steady stretch
  double trialTime_[2] = {0, 0};  // [alone, with helpers]
  bool helpersFaster_ = true;
};
