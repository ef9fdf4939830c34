// kes2 run FILE --steps N ... --out OUT: advances a scene file by N passes.

#include <cstdint>
#include <cstdio>
#include <limits>

#include "cli/commands.h"
#include "cli/engine_options.h"
#include "cli/progress_bar.h"
#include "engine/pass_runner.h"
#include "model/io_error.h"
#include "model/scene_file.h"

int RunCommand(CliArgs& args) {
  const std::string input = args.TakeRequiredPositional("FILE");
  const std::int64_t steps =
      args.TakeCount("--steps", -1, std::numeric_limits<std::int32_t>::max());
  if (steps < 0) throw UsageError("missing --steps");
  const std::string output = args.TakeRequiredValue("--out");
  const auto dt = args.TakeNumber("--dt");
  const bool quiet = args.TakeFlag("--quiet");
  const EngineSettings settings = TakeEngineSettings(args);
  args.ExpectNothingLeft();

  Scene scene;
  LoadInputScene(scene, input);
  if (dt) scene.dt = *dt;

  ProgressBar progress("kes2 run", steps, quiet);
  const RunOutcome outcome = RunPasses(scene, settings, steps, [&](const Scene& s) {
    progress.Update(s.StepNumber);
  });
  progress.Finish();

  if (outcome.fault) {
    PrintError(std::string(outcome.fault->what()) + " at step " +
               std::to_string(outcome.faultStep) + ", taon " +
               std::to_string(outcome.fault->Taon()) + "; " + output +
               " holds the state after step " + std::to_string(outcome.faultStep - 1));
  }
  try {
    WriteSceneFile(scene, output);
  } catch (const InOutError& e) {
    PrintError("cannot write " + output + ": " + e.what());
    return ExitWriteFailed;
  }
  return outcome.fault ? ExitFault : ExitOk;
}
