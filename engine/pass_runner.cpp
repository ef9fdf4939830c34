/*
 * Steps the scene the given number of times, counts each complete pass and calls afterPass after
 * it; the first FloatingPointFault ends the run and is returned.
 */
#include "engine/pass_runner.h"

#include "engine/time_step.h"

RunOutcome RunPasses(Scene& scene, const EngineSettings& settings, std::int64_t passes,
                     const PassObserver& afterPass) {
  RunOutcome outcome;
  for (std::int64_t n = 0; n < passes; ++n) {
    try {
      StepScene(scene, scene, settings);
    } catch (const FloatingPointFault& fault) {
      outcome.fault = fault;
      // StepNumber is counted only after a complete pass, so the faulting pass is one past it.
      outcome.faultStep = scene.StepNumber + 1;
      return outcome;
    }
    ++scene.StepNumber;
    ++outcome.passesDone;
    if (afterPass) afterPass(scene);
  }
  return outcome;
}
