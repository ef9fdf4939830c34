#pragma once
// The scenes and settings the benchmarks run, shared by all of them.

#include "engine/engine_settings.h"
#include "model/scene.h"
#include "tests/support/scene_builders.h"

// Sixty present taons spread over the slots; runs tens of thousands of passes of every
// formula without a fault.
inline Scene SixtyTaonScene() {
  return RandomScene(2026, 60, /*spread=*/true);
}

// The default settings with the given formula (default split, Gravoscope, all terms on).
inline EngineSettings SettingsWith(Formula formula) {
  EngineSettings settings = DefaultEngineSettings();
  settings.Formula = formula;
  return settings;
}

inline const char* FormulaName(Formula formula) {
  return formula == Formula::E ? "E" : formula == Formula::PE ? "PE" : "PES";
}
