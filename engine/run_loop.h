#pragma once
// The run loop: passes of the time step one after another until the scene's Stopped flag
// is found set at the end of a pass. After every pass it stores the step number and hands
// over to the window: show the pass (step number, picture, listing) and let the window
// handle what is pending, which is how a Stop press, the view commands and changed
// settings reach a running simulation.

#include <cstdint>
#include <functional>

#include "engine/engine_settings.h"
#include "model/scene.h"

struct RunLoopHooks {
  std::function<EngineSettings()> ReadSettings;  // the controls, read afresh for every pass
  std::function<void()> ShowPass;                // step number, drawing, listing
  std::function<void()> ProcessEvents;           // everything pending in the window
};

// Runs at least one pass. A floating-point fault ends the pass and leaves the loop as a
// FloatingPointFault, with StepNumber still counting the last complete pass.
void RunLoop(Scene& scene, std::int32_t firstStep, const RunLoopHooks& hooks);
