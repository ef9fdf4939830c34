#pragma once
// The exact replay of recorded passes: from a state the passes made, each pass run again
// with the settings that were in force for it gives the very bits of the original run.
// The history and the run archive both reach their positions through it.

#include <cstdint>
#include <map>

#include "history/run_settings.h"
#include "model/drawing_buffers.h"
#include "model/taon_state.h"

// The settings in force from each position on: the entry at p is what pass p ran with,
// until the next entry. Always holds an entry at the first position.
using SettingChanges = std::map<std::int64_t, RunSettings>;

// The settings pass `position` ran with (or, at the first position, those at the start).
const RunSettings& SettingsInForce(const SettingChanges& changes, std::int64_t position);

// The step count after a pass: the run loop's count wraps at the 32-bit limit.
std::int32_t NextStepNumber(std::int32_t step);

// taons and drawing hold the state at position `from`; runs passes from+1..to with the
// settings in force for each.
void ReplayPasses(TaonState& taons, DrawingBuffers& drawing, const SettingChanges& changes,
                  std::int64_t from, std::int64_t to);
