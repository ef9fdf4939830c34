/*
 * Runs a cycle for each kind of work: a helpers trial and a lone trial, each with an uncounted
 * lead-in pass, then a stretch the faster way, then a new trial. UseHelpers answers from the phase
 * and the last decision, and remembers its answer. Record adds the pass's time to the way that was
 * asked and advances the phase. During a helpers stretch, Record may switch the rest of the
 * stretch to lone passes.
 */
#include "engine/helper_choice.h"

#include <algorithm>

bool HelperChoice::UseHelpers(std::int64_t kind) {
  if (kind != kind_) {
    kind_ = kind;
    StartTrial();
  }
  // asked_ lets Record tell a pass that ran as asked from one whose helpers were still busy.
  asked_ = phase_ == Phase::HelpersTrial || (phase_ == Phase::Steady && helpersFaster_);
  return asked_;
}

void HelperChoice::Record(bool withHelpers, double seconds) {
  if (phase_ == Phase::Steady) {
    if (helpersFaster_) WatchHelpers(withHelpers, seconds);
    if (++passesInPhase_ < StretchPasses()) return;
    // A stretch that ended alone lengthens the next lone stretch; one that ended with the helpers
    // resets the count.
    lostStretches_ = helpersFaster_ ? 0 : std::min(lostStretches_ + 1, MaxLostStretches);
    StartTrial();
    return;
  }
  const bool leadIn = passesInPhase_ == 0;
  // Only a pass that ran the way it was asked to measures that way.
  if (!leadIn) {
    secondsInPhase_ += seconds;
    // Every measured pass counts toward the trial's duration, but only passes that ran as asked
    // enter the means.
    if (withHelpers == asked_) trial_[asked_ ? 1 : 0].Add(seconds);
  }
  ++passesInPhase_;
  ++trialPasses_;
  if (!TrialOver()) return;
  passesInPhase_ = 0;
  secondsInPhase_ = 0;
  if (phase_ == Phase::HelpersTrial) {
    phase_ = Phase::LoneTrial;
  } else {
    Decide();
    phase_ = Phase::Steady;
  }
}

void HelperChoice::StartTrial() {
  phase_ = Phase::HelpersTrial;
  passesInPhase_ = 0;
  secondsInPhase_ = 0;
  trialPasses_ = 0;
  trial_[0].Clear();
  trial_[1].Clear();
}

int HelperChoice::StretchPasses() const {
  const int passes = std::max(SteadyPasses, SteadyPerTrialPass * trialPasses_);
  // With 10 trial passes a stretch is max(240, 100) = 240 passes; after two lone stretches in a
  // row, a lone stretch lasts 240 << 2 = 960.
  return helpersFaster_ ? passes : passes << lostStretches_;
}

bool HelperChoice::TrialOver() const {
  const int measured = passesInPhase_ - 1;  // after the lead-in
  // A trial ends after 200 measured passes, or earlier once at least 7 measured passes total 0.02
  // seconds.
  return measured >= MaxTrialPasses || (measured >= TrialPasses && secondsInPhase_ >= TrialSeconds);
}

// The helpers win on a smaller mean. A way without a single measured pass loses: helpers
// that were busy for a whole trial would be busy again.
void HelperChoice::Decide() {
  if (trial_[1].count == 0) {
    helpersFaster_ = false;
  } else if (trial_[0].count == 0) {
    helpersFaster_ = true;
  } else {
    aloneMean_ = trial_[0].MeanWithoutSlowest();
    helpersFaster_ = trial_[1].MeanWithoutSlowest() < aloneMean_;
  }
  watched_.Clear();
}

void HelperChoice::WatchHelpers(bool withHelpers, double seconds) {
  if (!withHelpers) return;
  watched_.Add(seconds);
  if (watched_.count < TrialPasses || watched_.sum < TrialSeconds) return;
  // Without a lone mean there is nothing to compare, and the helpers stay chosen.
  if (trial_[0].count > 0 && watched_.MeanWithoutSlowest() > aloneMean_) helpersFaster_ = false;
  watched_.Clear();
}

void HelperChoice::TrialTimes::Add(double seconds) {
  ++count;
  sum += seconds;
  slowest = std::max(slowest, seconds);
}

double HelperChoice::TrialTimes::MeanWithoutSlowest() const {
  // A single pass has no slowest to drop and is its own mean; 3, 4 and 9 ms give (16 - 9) / 2 =
  // 3.5 ms.
  return count == 1 ? sum : (sum - slowest) / (count - 1);
}
