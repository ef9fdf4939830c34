#pragma once
// The run's look in the window: while a run goes on, Go reads "Stop" with its icon, the
// lamps light, and the commands that wait for a stop (Show Images, "Taons", "Spiral" and
// the "0" button) are disabled; the "0" button also says when it has saved zeroes.

#include <QIcon>

#include "ui/main_controls.h"
#include "ui/main_menu.h"

class RunButtons {
 public:
  RunButtons() = default;
  RunButtons(const ControlPanel& panel, const MainMenu& menu);

  // Go or Stop, the lamps, and the commands that wait for a stop.
  void ShowRunning(bool running);
  // Go and "0" work on a scene (enabled), not on an image. A scene shown while a run goes
  // on (Open, New) keeps "0" disabled as the running look has it: the button does nothing
  // then, and the Stop press enables it.
  void Enable(bool enabled, bool running);
  void ShowVelocitiesZeroed();  // "0" says "Yes Null"

 private:
  ControlPanel panel_;
  MainMenu menu_;
  // Made once: every icon made afresh would leave its own pixmaps in the cache.
  QIcon goIcon_, stopIcon_;
};
