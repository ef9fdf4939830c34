#pragma once
// Chooses, pass by pass, whether the helper threads take part in a pass. They pay on an
// idle machine; when the cores are busy with other work they cost more than they bring,
// since a helper that is preempted holds up the pass. So the choice follows the measured
// time of the passes: a few passes each way, then a longer stretch the faster way, then a
// new trial. Either way gives the same results.

#include <cstdint>

class HelperChoice {
 public:
  // Whether the coming pass should use the helpers. kind identifies the work of a pass
  // (formula, number of taons...): a new kind starts a new trial.
  bool UseHelpers(std::int64_t kind);

  // The wall time of the work just done, and whether the helpers took part. Called once
  // after every UseHelpers. A trial pass that wanted the helpers but ran alone (they were
  // still busy with the last pass: the busy machine the choice is for) is not counted.
  void Record(bool withHelpers, double seconds);

 private:
  // Each way is tried for a lead-in pass that is not counted (it wakes or starts the
  // helpers, or finds them asleep), then for TrialPasses passes whose mean counts: on a
  // busy machine the passes a preempted helper held up are what the helpers cost, and a
  // median would hide them. The slowest pass of each way is left out, so that one pass
  // preempted by chance does not decide.
  static constexpr int TrialPasses = 7;
  static constexpr int WayPasses = 1 + TrialPasses;
  static constexpr int SteadyPasses = 240;  // the faster way, between two trials

  // The times one way was measured in a trial.
  struct TrialTimes {
    double times[TrialPasses] = {};
    int count = 0;
    void Clear() { count = 0; }
    void Add(double seconds) { times[count++] = seconds; }
    double MeanWithoutSlowest();  // count > 0
  };

  void Decide();

  std::int64_t kind_ = -1;
  int pass_ = 0;  // in the cycle: helpers trial, lone trial, steady stretch
  bool asked_ = false;
  TrialTimes trial_[2];  // [alone, with helpers]
  bool helpersFaster_ = true;
};
