#include "engine/helper_choice.h"

#include <algorithm>

bool HelperChoice::UseHelpers(std::int64_t kind) {
  if (kind != kind_) {
    kind_ = kind;
    pass_ = 0;
  }
  if (pass_ < WayPasses) return true;
  if (pass_ < 2 * WayPasses) return false;
  return helpersFaster_;
}

void HelperChoice::Record(bool withHelpers, double seconds) {
  const int inWay = pass_ % WayPasses;
  if (pass_ < 2 * WayPasses && inWay > 0) trialTimes_[withHelpers ? 1 : 0][inWay - 1] = seconds;
  ++pass_;
  if (pass_ == 2 * WayPasses) helpersFaster_ = Median(trialTimes_[1]) < Median(trialTimes_[0]);
  if (pass_ == 2 * WayPasses + SteadyPasses) pass_ = 0;
}

double HelperChoice::Median(double times[TrialPasses]) {
  std::nth_element(times, times + TrialPasses / 2, times + TrialPasses);
  return times[TrialPasses / 2];
}
