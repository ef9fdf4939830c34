#include "engine/run_loop.h"

#include "engine/time_step.h"

void RunLoop(Scene& scene, std::int32_t firstStep, const RunLoopHooks& hooks) {
  std::int32_t counter = firstStep;
  do {
    // A count beyond the 32-bit range wraps instead of being undefined.
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
    StepScene(scene, scene, hooks.ReadSettings());
    scene.StepNumber = counter;
    hooks.ShowPass();
    hooks.ProcessEvents();
  } while (!scene.Stopped);
}
