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
  PrintError(std::string(outcome.fault->what()) + " at step " + std::to_string(outcome.faultStep) +
             ", taon " + std::to_string(outcome.fault->Taon()) + "; " + output +
             " holds the state after step " + std::to_string(outcome.faultStep - 1));
}

struct RunRequest {
  std::string input, output;
  std::int64_t steps = 0;
  std::optional<long double> dt;
  bool quiet = false;
  std::optional<std::string> trajectory;
  std::int64_t every = 1;
  EngineSettings settings;
};

RunRequest TakeRunRequest(CliArgs& args) {
  RunRequest r;
  r.input = args.TakeRequiredPositional("FILE");
  r.steps = args.TakeCount("--steps", -1, MaxCount);
  if (r.steps < 0) args.NoteMissing("--steps");
  r.output = args.TakeRequiredValue("--out");
  r.dt = args.TakeNumber("--dt");
  r.quiet = args.TakeFlag("--quiet");
  r.trajectory = args.TakeValue("--trajectory");
  const std::int64_t every = args.TakeCount("--every", -1, MaxCount);
  if (every == 0)
    throw UsageError("--every takes a whole number from 1 to " + std::to_string(MaxCount));
  if (every > 0 && !r.trajectory) throw UsageError("--every goes with --trajectory");
  if (every > 0) r.every = every;
  r.settings = TakeEngineSettings(args);
  args.ExpectNothingLeft();
  if (r.trajectory && SameFile(*r.trajectory, r.output))
    throw UsageError("--trajectory and --out name the same file");
  return r;
}

// Records a pass; a write that fails is reported at once, while the run goes on.
void RecordPass(TrajectoryFile& trajectory, const Scene& scene, const RunRequest& r,
                ProgressBar& progress) {
  if (trajectory.Failure()) return;
  trajectory.Record(scene);
  if (trajectory.Failure()) {
    progress.Finish();  // the message gets a line of its own; the bar comes back below it
    PrintError("cannot write trajectory " + *r.trajectory + ": " + *trajectory.Failure() +
               "; the run goes on for " + r.output);
  }
}

// True when the trajectory was written whole.
bool FinishTrajectory(TrajectoryFile& trajectory, const Scene& scene, const RunRequest& r) {
  const bool failedBefore = trajectory.Failure().has_value();
  trajectory.Finish(scene);
  if (!trajectory.Failure()) return true;
  if (!failedBefore)
    PrintError("cannot write trajectory " + *r.trajectory + ": " + *trajectory.Failure());
  PrintError(*r.trajectory + " was left as it was");
  return false;
}

}  // namespace

int RunCommand(CliArgs& args) {
  const RunRequest r = TakeRunRequest(args);
  Scene scene;
  LoadInputScene(scene, r.input);
  if (r.dt) scene.dt = *r.dt;

  CatchInterrupts();
  std::optional<TrajectoryFile> trajectory;
  if (r.trajectory) {
    // Opened before any pass runs, so that a name that cannot be written costs no run time.
    try {
      trajectory.emplace(*r.trajectory, r.every);
    } catch (const InOutError& e) {
      PrintError("cannot write trajectory " + *r.trajectory + ": " + e.what() +
                 "; nothing was run");
      return ExitWriteFailed;
    }
    trajectory->Record(scene);
  }

  ProgressBar progress("kes2 run", r.steps, r.quiet);
  RunOutcome outcome;
  try {
    outcome = RunPasses(scene, r.settings, r.steps, [&](const Scene& s) {
      progress.Update(s.StepNumber);
      if (trajectory) RecordPass(*trajectory, s, r, progress);
      if (Interrupted()) throw RunInterrupted{};
    });
  } catch (const RunInterrupted&) {
    progress.Finish();
    PrintError("interrupted at step " + std::to_string(scene.StepNumber) + "; nothing was written");
    return ExitInterrupted;  // the trajectory's temporary file goes with it
  }
  progress.Finish();

  if (outcome.fault) ReportFault(outcome, r.output);
  const bool trajectoryWritten = !trajectory || FinishTrajectory(*trajectory, scene, r);
  if (!WriteOutputScene(scene, r.output)) return ExitWriteFailed;
  if (!trajectoryWritten) return ExitWriteFailed;
  return outcome.fault ? ExitFault : ExitOk;
}
