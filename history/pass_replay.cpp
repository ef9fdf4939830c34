/*
 * Replays passes: each pass writes the scalars in force into the taon state, steps the scene and
 * advances the count.
 */
#include "history/pass_replay.h"

#include <iterator>

#include "engine/time_step.h"

const RunSettings& SettingsInForce(const SettingChanges& changes, std::int64_t position) {
  // upper_bound finds the first change after position, and the entry before it is in force; the
  // entry at the first position keeps prev valid.
  return std::prev(changes.upper_bound(position))->second;
}

std::int32_t NextStepNumber(std::int32_t step) {
  // Adding in unsigned arithmetic turns INT32_MAX into INT32_MIN with no signed overflow.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(step) + 1u);
}

void ReplayPasses(TaonState& taons, DrawingBuffers& drawing, const SettingChanges& changes,
                  std::int64_t from, std::int64_t to) {
  for (std::int64_t q = from + 1; q <= to; ++q) {
    const RunSettings& settings = SettingsInForce(changes, q);
    PutScalars(settings, taons);
    StepScene(taons, drawing, settings.engine);
    taons.StepNumber = NextStepNumber(taons.StepNumber);
  }
}
