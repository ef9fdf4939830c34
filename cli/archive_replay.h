#pragma once
// A run archive's passes handed to a command one by one, as RunPasses hands over the passes
// it runs: the movie of an archive is made without running it again.

#include <cstdint>

#include "arguments/cli_args.h"
#include "engine/pass_runner.h"
#include "run_archive/run_archive.h"

// scene holds pass 0 of the archive; puts passes 1..passes into it in turn, calling
// afterPass after each. passes <= archive.Last().
RunOutcome ReplayArchive(RunArchive& archive, Scene& scene, std::int64_t passes,
                         const PassObserver& afterPass);

// --dt and the law options that only a run reads: an archive's passes ran with their own.
void RefuseRunOptionsForArchive(const CliArgs& args);
