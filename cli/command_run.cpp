// kes2 run FILE --steps N ... --out OUT [--trajectory CSV [--every K]]: advances a scene
// file by N passes, optionally writing the trajectory as it goes.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>

#include "cli/commands.h"
#include "cli/engine_options.h"
#include "cli/interrupt.h"
#include "cli/progress_bar.h"
#include "cli/trajectory_file.h"
#include "engine/pass_runner.h"
#include "model/io_error.h"
#include "model/scene_file.h"

namespace {

constexpr std::int64_t MaxCount = std::numeric_limits<std::int32_t>::max();

struct RunInterrupted {};

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  const auto canonicalA = std::filesystem::weakly_canonical(a, error);
  const auto canonicalB = std::filesystem::weakly_canonical(b, error);
  return !error && canonicalA == canonicalB;
}

void ReportFault(const RunOutcome& outcome, const std::string& output) {
  PrintError(std::string(outcome.fault->what()) + " at step " +
             std::to_string(outcome.faultStep) + ", taon " +
             std::to_string(outcome.fault->Taon()) + "; " + output +
             " holds the state after step " + std::to_string(outcome.faultStep - 1));
}

}  // namespace

int RunCommand(CliArgs& args) {
  const std::string input = args.TakeRequiredPositional("FILE");
  const std::int64_t steps = args.TakeCount("--steps", -1, MaxCount);
  if (steps < 0) throw UsageError("missing --steps");
  const std::string output = args.TakeRequiredValue("--out");
  const auto dt = args.TakeNumber("--dt");
  const bool quiet = args.TakeFlag("--quiet");
  const auto trajectoryPath = args.TakeValue("--trajectory");
  const std::int64_t everyGiven = args.TakeCount("--every", -1, MaxCount);
  if (everyGiven == 0) throw UsageError("--every takes a whole number from 1 to " + std::to_string(MaxCount));
  if (everyGiven > 0 && !trajectoryPath) throw UsageError("--every goes with --trajectory");
  const std::int64_t every = everyGiven > 0 ? everyGiven : 1;
  const EngineSettings settings = TakeEngineSettings(args);
  args.ExpectNothingLeft();

  Scene scene;
  LoadInputScene(scene, input);
  if (dt) scene.dt = *dt;

  if (trajectoryPath && SameFile(*trajectoryPath, output))
    throw UsageError("--trajectory and --out name the same file");

  CatchInterrupts();
  std::optional<TrajectoryFile> trajectory;
  if (trajectoryPath) {
    // Opened before any pass runs, so that a name that cannot be written costs no run time.
    try {
      trajectory.emplace(*trajectoryPath, every);
    } catch (const InOutError& e) {
      PrintError("cannot write trajectory " + *trajectoryPath + ": " + e.what() + "; nothing was run");
      return ExitWriteFailed;
    }
    trajectory->Record(scene);
  }
  ProgressBar progress("kes2 run", steps, quiet);
  RunOutcome outcome;
  try {
    outcome = RunPasses(scene, settings, steps, [&](const Scene& s) {
      progress.Update(s.StepNumber);
      if (trajectory && !trajectory->Failure()) {
        trajectory->Record(s);
        if (trajectory->Failure())
          PrintError("cannot write trajectory " + *trajectoryPath + ": " + *trajectory->Failure() +
                     "; the run goes on for " + output);
      }
      if (Interrupted()) throw RunInterrupted{};
    });
  } catch (const RunInterrupted&) {
    progress.Finish();
    PrintError("interrupted at step " + std::to_string(scene.StepNumber) + "; nothing was written");
    return ExitInterrupted;
  }
  progress.Finish();

  if (outcome.fault) ReportFault(outcome, output);
  bool written = true;
  if (trajectory) {
    const bool failedBefore = trajectory->Failure().has_value();
    trajectory->Finish(scene);
    if (trajectory->Failure()) {
      if (!failedBefore)
        PrintError("cannot write trajectory " + *trajectoryPath + ": " + *trajectory->Failure());
      PrintError(*trajectoryPath + " was left as it was");
      written = false;
    }
  }
  try {
    WriteSceneFile(scene, output);
  } catch (const InOutError& e) {
    PrintError("cannot write " + output + ": " + e.what());
    return ExitWriteFailed;
  }
  if (!written) return ExitWriteFailed;
  return outcome.fault ? ExitFault : ExitOk;
}
