#include "engine/helper_choice.h"

bool HelperChoice::UseHelpers(std::int64_t kind) {
  if (kind != kind_) {
    kind_ = kind;
    pass_ = 0;
    trialTime_[0] = trialTime_[1] = 0;
  }
  if (pass_ < TrialPasses) return true;
  if (pass_ < 2 * TrialPasses) return false;
  return helpersFaster_;
}

void HelperChoice::Record(bool withHelpers, double seconds) {
  if (pass_ < 2 * TrialPasses) trialTime_[withHelpers ? 1 : 0] += seconds;
  ++pass_;
  if (pass_ == 2 * TrialPasses) helpersFaster_ = trialTime_[1] < trialTime_[0];
  if (pass_ == 2 * TrialPasses + SteadyPasses) {
    pass_ = 0;
    trialTime_[0] = trialTime_[1] = 0;
  }
}
