/*
 * Hands an archive's passes to an observer one at a time and refuses run-only options for
 * archives.
 */
#include "cli/archive_replay.h"

#include "arguments/law_options.h"

RunOutcome ReplayArchive(RunArchive& archive, Scene& scene, std::int64_t passes,
                         const PassObserver& afterPass) {
  RunOutcome outcome;
  // Pass 0 is already in scene, so the loop starts at 1; passes 3 makes three PutAt calls and
  // passesDone 3.
  for (std::int64_t pass = 1; pass <= passes; ++pass) {
    archive.PutAt(pass, scene);
    ++outcome.passesDone;
    if (afterPass) afterPass(scene);
  }
  return outcome;
}

void RefuseRunOptionsForArchive(const CliArgs& args) {
  std::vector<std::string> names = RunOnlyLawOptions();
  names.push_back("--dt");
  for (const std::string& name : names)
    args.RefuseIfGiven(name, "does not go with a run archive (its passes ran with their own)");
}
