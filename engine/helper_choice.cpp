#include "engine/helper_choice.h"

bool HelperChoice::UseHelpers(std::int64_t kind) {
  if (kind != kind_) {
    kind_ = kind;
    average_[0] = average_[1] = 0;
    passesSinceProbe_ = 0;
  }
  if (average_[1] == 0) return true;  // measure both ways first
  if (average_[0] == 0) return false;
  const bool helpersFaster = average_[1] < average_[0];
  if (++passesSinceProbe_ >= ProbeInterval) {
    passesSinceProbe_ = 0;
    return !helpersFaster;
  }
  return helpersFaster;
}

void HelperChoice::Record(bool withHelpers, double seconds) {
  double& average = average_[withHelpers ? 1 : 0];
  average = average == 0 ? seconds : (average + seconds) / 2;
}
