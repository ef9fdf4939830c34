// kes2 run with a run archive: SCENE --steps N --archive RUN writes the run as it goes;
// RUN --at STEP --out S.kes2 takes the scene of a pass from it; RUN --steps N --archive RUN
// continues it with the settings its last pass ran with, or those --dt and the law options
// change.

#include <sys/stat.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "arguments/law_options.h"
#include "cli/archive_commands.h"
#include "cli/archive_input.h"
#include "cli/archive_replay.h"
#include "cli/careful_output.h"
#include "cli/command_input.h"
#include "cli/commands.h"
#include "cli/fault_report.h"
#include "cli/interrupt.h"
#include "cli/no_clobber.h"
#include "cli/progress_bar.h"
#include "cli/progress_choice.h"
#include "cli/scene_output.h"
#include "engine/pass_runner.h"
#include "model/io_error.h"
#include "model/quoted_name.h"
#include "model/write_failure_text.h"
#include "run_archive/archive_writer.h"

namespace {

// StepNumber is a 32-bit count.
constexpr std::int64_t MaxCount = std::numeric_limits<std::int32_t>::max();

struct ArchiveRunRequest {
  std::string input, archive;
  std::optional<std::string> output;
  std::int64_t steps = 0;
  ArchiveSpacing spacing;
  ProgressShown progress = ProgressShown::Auto;
};

void TakeArchiveOptions(CliArgs& args, ArchiveRunRequest& r) {
  r.steps = args.TakeCount("--steps", -1, 0, MaxCount);
  if (r.steps < 0) args.NoteMissing("--steps");
  r.archive = args.TakeRequiredValue("--archive");
  if (r.archive == "-") throw UsageError("--archive names a file: a run archive is read back");
  r.spacing.checkpointEvery = args.TakeCount("--checkpoint-every", 0, 1, MaxCount);
  r.output = args.TakeValue("--out");
  r.progress = TakeProgressChoice(args, {r.archive, r.output.value_or("")});
  for (const std::string name : {"--trajectory", "--every", "--at"})
    args.RefuseIfGiven(name, "does not go with --archive");
}

// The archive's writer, made before the first pass: an archive that cannot be written
// costs no run time.
template <typename... Args>
std::unique_ptr<ArchiveWriter> StartArchive(const std::string& path, Args&&... args) {
  try {
    return std::make_unique<ArchiveWriter>(path, std::forward<Args>(args)...);
  } catch (const InOutError& e) {
    throw OutputError("cannot write " + QuotedName(path) + ": " + WriteFailureText(path, e) +
                      "; nothing was run");
  } catch (const ArchiveFormatError& e) {
    throw InputError("cannot continue " + QuotedName(path) + ": " + e.what());
  }
}

// Runs the passes into the archive. A signal closes the archive at the last complete pass
// before the command stops; so does a fault, after noting it.
RunOutcome RunIntoArchive(const ArchiveRunRequest& r, Scene& scene, const EngineSettings& settings,
                          ArchiveWriter& writer) {
  ProgressBar progress("kes2 run", r.steps, r.progress);
  const std::int64_t first = writer.Last();
  RunOutcome outcome;
  try {
    writer.BeforePass(scene, settings);  // a continued archive notes settings changed here
    outcome = RunPasses(scene, settings, r.steps, [&](const Scene& s) {
      writer.AfterPass(s, s);
      progress.Update(writer.Last() - first);
      StopIfInterrupted(" at pass " + std::to_string(writer.Last()) + "; " + QuotedName(r.archive) +
                        " holds the run up to it" + (r.output ? ", nothing else was written" : ""));
    });
  } catch (const CommandInterrupted&) {
    progress.Finish();
    writer.Close(scene, scene);
    throw;
  } catch (const InOutError& e) {
    progress.Finish();
    throw OutputError("cannot write " + QuotedName(r.archive) + ": " +
                      WriteFailureText(r.archive, e) +
                      "; it holds the run up to its last complete record");
  }
  progress.Finish();
  if (outcome.fault) writer.RecordFault(*outcome.fault, outcome.faultStep);
  writer.Close(scene, scene);
  return outcome;
}

// Writes --out when asked; reports the fault. The exit status.
int FinishRun(const ArchiveRunRequest& r, Scene& scene, std::unique_ptr<CarefulOutput>& output,
              const RunOutcome& outcome) {
  bool written = true;
  if (output) {
    try {
      WriteScene(*output, scene);
      written = CommitOutputs({output.get()});
    } catch (const OutputError& e) {
      PrintError(e.what());
      written = false;
    }
  }
  if (outcome.fault) {
    PrintRunFault(outcome, QuotedName(r.archive) + " holds the run up to step");
    return written ? ExitFault : ExitWriteFailed;
  }
  return written ? ExitOk : ExitWriteFailed;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat x {
  }, y{};
  return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
}

// RUN --at STEP --out S.kes2.
int ExtractPass(CliArgs& args, const std::string& input) {
  const std::int64_t at = args.TakeCount("--at", -1, 0, MaxCount);
  const std::string out = args.TakeRequiredValue("--out");
  for (const std::string name :
       {"--steps", "--archive", "--checkpoint-every", "--trajectory", "--every"})
    args.RefuseIfGiven(name, "does not go with --at (the pass is taken as it was run)");
  RefuseRunOptionsForArchive(args);
  TakeProgressChoice(args, {out});  // nothing to show: no passes are run
  RefuseExistingOutputs(args, {out});
  args.ExpectNothingLeft();
  SameFileCheck files;
  files.AddInput(input);
  files.AddOutput("--out", out);
  CarefulOutput output(out);
  RunArchive archive = OpenInputArchive(input);
  Scene scene;
  PutArchivePass(archive, ArchivePass(archive, input, at), scene);
  WriteScene(output, scene);
  return CommitOutputs({&output}) ? ExitOk : ExitWriteFailed;
}

// RUN --steps N --archive RUN: on from the last pass, with the settings it ran with but
// for --dt and the law options given, which the archive notes as a change of the settings.
int ContinueArchive(CliArgs& args, const std::string& input) {
  ArchiveRunRequest r;
  r.input = input;
  TakeArchiveOptions(args, r);
  const std::optional<long double> dt = args.TakeNumber("--dt");
  const LawChanges law(args);
  RefuseExistingOutputs(args, {r.output.value_or("")});  // the archive is continued, not replaced
  args.ExpectNothingLeft();
  if (!SameFile(r.input, r.archive))
    throw UsageError("--archive " + r.archive + ": a run archive is continued into itself (" +
                     r.input + ")");
  SameFileCheck files;
  files.AddInput(r.input);
  std::unique_ptr<CarefulOutput> output;
  if (r.output) {
    files.AddOutput("--out", *r.output);
    output = std::make_unique<CarefulOutput>(*r.output);
  }
  RunArchive archive = OpenInputArchive(r.input);
  Scene scene;
  PutArchivePass(archive, archive.Last(), scene);
  const RunSettings before = SettingsInForce(archive.Changes(), archive.Last() + 1);
  PutScalars(before, scene);
  if (dt) scene.dt = *dt;
  const EngineSettings settings = law.AppliedTo(before.engine);
  const auto writer = StartArchive(r.archive, archive, r.spacing);
  const RunOutcome outcome = RunIntoArchive(r, scene, settings, *writer);
  return FinishRun(r, scene, output, outcome);
}

}  // namespace

int RecordedRunCommand(CliArgs& args) {
  ArchiveRunRequest r;
  r.input = args.TakeRequiredPositional("FILE");
  TakeArchiveOptions(args, r);
  const std::optional<long double> dt = args.TakeNumber("--dt");
  const EngineSettings settings = TakeEngineSettings(args);
  RefuseExistingOutputs(args, {r.archive, r.output.value_or("")});
  args.ExpectNothingLeft();
  SameFileCheck files;
  files.AddInput(r.input);
  files.AddOutput("--archive", r.archive);
  std::unique_ptr<CarefulOutput> output;
  if (r.output) {
    files.AddOutput("--out", *r.output, /*mayBeInput=*/true);
    output = std::make_unique<CarefulOutput>(*r.output);
  }
  Scene scene;
  LoadInputScene(scene, r.input);
  if (dt) scene.dt = *dt;
  const auto writer = StartArchive(r.archive, scene, settings, r.spacing);
  const RunOutcome outcome = RunIntoArchive(r, scene, settings, *writer);
  return FinishRun(r, scene, output, outcome);
}

int ArchiveRunCommand(CliArgs& args) {
  const std::string input = args.TakeRequiredPositional("FILE");
  if (args.Given("--at")) return ExtractPass(args, input);
  if (args.Given("--archive")) return ContinueArchive(args, input);
  throw UsageError(input + " is a run archive: --at STEP --out FILE takes the scene of a pass, " +
                   "--steps N --archive " + input + " continues it");
}
