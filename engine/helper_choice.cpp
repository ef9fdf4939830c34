#include "engine/helper_choice.h"

#include <algorithm>

bool HelperChoice::UseHelpers(std::int64_t kind) {
  if (kind != kind_) {
    kind_ = kind;
    pass_ = 0;
  }
  if (pass_ == 0) {
    trial_[0].Clear();
    trial_[1].Clear();
  }
  asked_ = pass_ < WayPasses || (pass_ >= 2 * WayPasses && helpersFaster_);
  return asked_;
}

void HelperChoice::Record(bool withHelpers, double seconds) {
  const bool inTrial = pass_ < 2 * WayPasses;
  const bool leadIn = pass_ % WayPasses == 0;
  // Only a pass that ran the way it was asked to measures that way.
  if (inTrial && !leadIn && withHelpers == asked_) trial_[asked_ ? 1 : 0].Add(seconds);
  ++pass_;
  if (pass_ == 2 * WayPasses) Decide();
  if (pass_ == 2 * WayPasses + SteadyPasses) pass_ = 0;
}

// The helpers win on a smaller mean. A way without a single measured pass loses: helpers
// that were busy for a whole trial would be busy again.
void HelperChoice::Decide() {
  if (trial_[1].count == 0) {
    helpersFaster_ = false;
  } else if (trial_[0].count == 0) {
    helpersFaster_ = true;
  } else {
    helpersFaster_ = trial_[1].MeanWithoutSlowest() < trial_[0].MeanWithoutSlowest();
  }
}

double HelperChoice::TrialTimes::MeanWithoutSlowest() {
  if (count == 1) return times[0];
  double sum = 0;
  for (int n = 0; n < count; ++n) sum += times[n];
  return (sum - *std::max_element(times, times + count)) / (count - 1);
}
