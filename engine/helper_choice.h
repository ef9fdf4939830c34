#pragma once
// Chooses, pass by pass, whether the helper threads take part in a pass. They pay on an
// idle machine; when the cores are busy with other work they cost more than they bring,
// since a helper that is preempted holds up the pass. So the choice follows the measured
// time of the passes: a trial of each way, then a longer stretch the faster way, then a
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
  // helpers, or finds them asleep), then for at least TrialPasses passes and TrialSeconds:
  // the other work of a busy machine takes the cores in slices of milliseconds, so a trial
  // of a few short passes can fall between two of them and miss what preemption costs.
  // The mean of a way's passes counts, since the passes a preempted helper held up are
  // what the helpers cost; the slowest pass is left out, so that one pass preempted by
  // chance does not decide.
  static constexpr int TrialPasses = 7;
  static constexpr double TrialSeconds = 0.02;
  static constexpr int MaxTrialPasses = 200;  // however short the passes
  // The faster way between two trials: at least SteadyPasses passes, and the trials at
  // most about a tenth of all passes. The helpers' passes are still watched: a helper
  // that woke from a rest may be favoured by the system for a while and then preempted
  // like any other thread, so when the helpers' passes of the last TrialSeconds took
  // longer on average than the lone trial's, the stretch goes on alone.
  static constexpr int SteadyPasses = 240;
  static constexpr int SteadyPerTrialPass = 10;
  // While the machine stays busy the helpers keep losing, and each trial of them costs
  // more than it can bring: after every stretch that ended alone the next lone stretch is
  // twice as long, up to 2^MaxLostStretches times, so that a lasting load costs well under
  // one percent in trials, and the helpers are back within about ten seconds once it ends.
  static constexpr int MaxLostStretches = 3;

  enum class Phase { HelpersTrial, LoneTrial, Steady };

  // The passes of one way in a trial.
  struct TrialTimes {
    int count = 0;
    double sum = 0, slowest = 0;
    void Clear() { *this = {}; }
    void Add(double seconds);
    double MeanWithoutSlowest() const;  // count > 0
  };

  void StartTrial();
  bool TrialOver() const;
  void Decide();
  void WatchHelpers(bool withHelpers, double seconds);
  int StretchPasses() const;

  std::int64_t kind_ = -1;
  Phase phase_ = Phase::HelpersTrial;
  int passesInPhase_ = 0;
  double secondsInPhase_ = 0;  // of the passes after the lead-in, whichever way they ran
  int trialPasses_ = 0;        // of both ways, lead-ins included
  bool asked_ = false;
  TrialTimes trial_[2];  // [alone, with helpers]
  bool helpersFaster_ = true;
  double aloneMean_ = 0;   // of the last lone trial
  TrialTimes watched_;     // the helpers' latest passes in a stretch
  int lostStretches_ = 0;  // stretches in a row that ended alone, at most MaxLostStretches
};
