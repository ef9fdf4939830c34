#pragma once
// The law's controls as kes2 options: --formula, --split, --scope, --t1-off, --t2-off,
// --t3-off, --blockade.

#include <vector>

#include "cli/cli_args.h"
#include "engine/engine_settings.h"

// The options above, for a command's option list.
std::vector<CliOption> LawOptions();

// The options that matter only to a run (not --scope and --split, which the drawing reads).
std::vector<std::string> RunOnlyLawOptions();

// --scope gravo|tao and --split 30|15|10 only (what the drawing reads).
void TakeScopeAndSplit(CliArgs& args, EngineSettings& settings);

EngineSettings TakeEngineSettings(CliArgs& args);
