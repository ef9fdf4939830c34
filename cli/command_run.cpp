// kes2 run FILE --steps N ... --out OUT [--trajectory CSV [--every K]]: advances a scene
// file by N passes, optionally writing the trajectory as it goes.

#include <cstdint>
#include <limits>
#include <optional>

#include "arguments/law_options.h"
#include "cli/archive_commands.h"
#include "cli/archive_input.h"
#include "cli/careful_output.h"
#include "cli/command_input.h"
#include "cli/commands.h"
#include "cli/fault_report.h"
#include "cli/interrupt.h"
#include "cli/no_clobber.h"
#include "cli/progress_bar.h"
#include "cli/scene_output.h"
#include "cli/trajectory_file.h"
#include "engine/pass_runner.h"

namespace {

// StepNumber is a 32-bit count.
constexpr std::int64_t MaxCount = std::numeric_limits<std::int32_t>::max();

struct RunRequest {
  std::string input, output;
  std::int64_t steps = 0;
  std::optional<long double> dt;
  ProgressShown progress = ProgressShown::Auto;
  std::optional<std::string> trajectory;
  std::int64_t every = 1;
  EngineSettings settings;
};

RunRequest TakeRunRequest(CliArgs& args) {
  RunRequest r;
  r.input = args.TakeRequiredPositional("FILE");
  r.steps = args.TakeCount("--steps", -1, 0, MaxCount);
  if (r.steps < 0) args.NoteMissing("--steps");
  r.output = args.TakeRequiredValue("--out");
  r.dt = args.TakeNumber("--dt");
  r.trajectory = args.TakeValue("--trajectory");
  r.progress = TakeProgressChoice(args, {r.output, r.trajectory.value_or("")});
  RefuseExistingOutputs(args, {r.output, r.trajectory.value_or("")});
  if (!r.trajectory) args.RefuseIfGiven("--every", "goes with --trajectory");
  r.every = args.TakeCount("--every", 1, 1, MaxCount);
  r.settings = TakeEngineSettings(args);
  args.ExpectNothingLeft();
  return r;
}

// Records a pass; a write that fails is reported at once, while the run goes on.
void RecordPass(TrajectoryFile& trajectory, const Scene& scene, const RunRequest& r,
                ProgressBar& progress) {
  if (trajectory.Failure()) return;
  trajectory.Record(scene);
  if (trajectory.Failure()) {
    progress.Finish();  // the message gets a line of its own; the bar comes back below it
    PrintError(*trajectory.Failure() + "; the trajectory is dropped, the run goes on for " +
               OutputName(r.output));
  }
}

// Every output is a pipe whose reader has gone: the run has nobody left to run for.
struct NoReaderLeft {};

// Runs the passes, recording the trajectory as they go.
RunOutcome RunAndRecord(const RunRequest& r, Scene& scene, const CarefulOutput& output,
                        std::optional<TrajectoryFile>& trajectory) {
  if (trajectory) trajectory->Record(scene);
  ProgressBar progress("kes2 run", r.steps, r.progress);
  try {
    return RunPasses(scene, r.settings, r.steps, [&](const Scene& s) {
      progress.Update(s.StepNumber);
      if (trajectory) RecordPass(*trajectory, s, r, progress);
      StopIfInterrupted(" at step " + std::to_string(s.StepNumber) + "; nothing was written");
      if (trajectory && trajectory->Output().ReaderGone() && output.ReaderGoneNow())
        throw NoReaderLeft{};
    });
  } catch (const NoReaderLeft&) {
    progress.Finish();
    return RunOutcome{};
  }
}

// Writes the scene and completes the trajectory; a failed write is reported and the other
// output still goes out. Returns whether both were written.
bool WriteOutputs(const RunRequest& r, Scene& scene, CarefulOutput& output,
                  std::optional<TrajectoryFile>& trajectory) {
  std::vector<CarefulOutput*> outputs;
  bool written = true;
  try {
    WriteScene(output, scene);
    outputs.push_back(&output);
  } catch (const OutputError& e) {
    PrintError(e.what());
    written = false;
  }
  if (trajectory) {
    const bool failedBefore = trajectory->Failure().has_value();
    trajectory->Complete(scene);
    if (trajectory->Failure() && !failedBefore) PrintError(*trajectory->Failure());
    if (!trajectory->Failure()) outputs.push_back(&trajectory->Output());
  }
  written = CommitOutputs(outputs) && written;
  if (trajectory && !trajectory->Output().Committed()) {
    PrintError(OutputName(*r.trajectory) + (trajectory->Output().File().WritesInPlace()
                                                ? " holds an incomplete trajectory"
                                                : " was left as it was"));
    written = false;
  }
  return written;
}

}  // namespace

int RunCommand(CliArgs& args) {
  if (NamesRunArchive(args)) return ArchiveRunCommand(args);
  if (args.Given("--archive")) return RecordedRunCommand(args);
  args.RefuseIfGiven("--at", "takes a pass from a run archive");
  args.RefuseIfGiven("--checkpoint-every", "goes with --archive");
  const RunRequest r = TakeRunRequest(args);
  SameFileCheck files;
  files.AddInput(r.input);
  files.AddOutput("--out", r.output, /*mayBeInput=*/true);  // run X --out X advances X
  if (r.trajectory) files.AddOutput("--trajectory", *r.trajectory);

  // Every output is made ready before the first pass: a name that cannot be written costs
  // no run time.
  CarefulOutput output(r.output);
  std::optional<TrajectoryFile> trajectory;
  if (r.trajectory) trajectory.emplace(*r.trajectory, r.every);

  Scene scene;
  LoadInputScene(scene, r.input);
  if (r.dt) scene.dt = *r.dt;
  const RunOutcome outcome = RunAndRecord(r, scene, output, trajectory);

  const bool written = WriteOutputs(r, scene, output, trajectory);
  if (outcome.fault)
    PrintRunFault(outcome, output.Committed() ? output.Name() + " holds the state after step" : "");
  if (!written) return ExitWriteFailed;
  return outcome.fault ? ExitFault : ExitOk;
}
