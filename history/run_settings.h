#pragma once
// The settings a pass runs with: the controls of the law and the time step, dt and the ten
// parameters. A replay applies them at the passes they were in force.

#include <array>

#include "engine/engine_settings.h"
#include "model/taon_state.h"

struct RunSettings {
  EngineSettings engine;
  std::array<long double, 11> scalars{};  // dt, A1..F1, A2..F2: the order of the scene file
};

RunSettings TakeRunSettings(const TaonState& taons, const EngineSettings& engine);
// Writes dt and the ten parameters into the taon state.
void PutScalars(const RunSettings& settings, TaonState& taons);
// Every control the same and every number the same bit for bit.
bool SameRunSettings(const RunSettings& a, const RunSettings& b);
