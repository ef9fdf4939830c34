#pragma once
// Runs passes of the time step one after another, as the run loop does, and says why the
// run ended: all passes done, or a floating-point fault in the pass with a given step.

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/engine_settings.h"
#include "engine/fp_fault.h"
#include "model/scene.h"

struct RunOutcome {
  std::int64_t passesDone = 0;
  std::optional<FloatingPointFault> fault;  // set when a pass faulted
  std::int32_t faultStep = 0;               // StepNumber the faulting pass would have had
};

// Called after every complete pass, with scene.StepNumber already counted.
using PassObserver = std::function<void(const Scene&)>;

// passes >= 0; each complete pass adds one to scene.StepNumber. Takes the whole scene, which
// it hands to afterPass; the passes themselves move the taon state and drawing copies.
RunOutcome RunPasses(Scene& scene, const EngineSettings& settings, std::int64_t passes,
                     const PassObserver& afterPass = {});
