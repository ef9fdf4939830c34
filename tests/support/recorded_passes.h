#pragma once
// The passes of a run as the history and the run archive record them: the changes a user
// makes between passes, the state and settings after each pass, and the first difference
// between a moment reached again and the recorded one.

#include <cstdint>
#include <functional>
#include <string>

#include "history/pass_state.h"
#include "history/run_settings.h"
#include "model/scene.h"
#include "tests/support/scene_compare.h"

// Something the user does between passes: before pass `before` (1 = the first pass).
struct Change {
  std::int64_t before;
  std::function<void(Scene&, EngineSettings&)> apply;
};

struct Recorded {
  PassState state;
  RunSettings settings;
};

// The first difference between a moment (anything with state and settings) and the
// recorded state, or "".
template <typename Moment>
std::string Difference(const Moment& moment, const Recorded& expected) {
  Scene got, want;
  PutPassState(moment.state, got, got);
  PutScalars(moment.settings, got);
  PutPassState(expected.state, want, want);
  PutScalars(expected.settings, want);
  if (got.StepNumber != want.StepNumber) return "StepNumber";
  if (!SameRunSettings(moment.settings, expected.settings)) return "settings";
  return FirstDifference(got, want);
}
