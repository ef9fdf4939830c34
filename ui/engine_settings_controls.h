#pragma once
// The window's controls of the law and EngineSettings, both ways: the formula, the colour
// split, the scope, the three PES terms and the blockade. Each control's value is named
// once, for reading and for setting.

#include "engine/engine_settings.h"
#include "ui/main_controls.h"

class EngineSettingsControls {
 public:
  EngineSettingsControls() = default;
  EngineSettingsControls(const ControlPanel& panel, const BottomPanel& bottom, QCheckBox* blockade)
      : panel_(panel), bottom_(bottom), blockade_(blockade) {}

  // The settings as the controls now show them.
  EngineSettings Read() const;
  // The controls show settings.
  void Put(const EngineSettings& settings) const;

 private:
  ControlPanel panel_;
  BottomPanel bottom_;
  QCheckBox* blockade_ = nullptr;
};
