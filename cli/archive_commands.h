#pragma once
// The kes2 commands on run archives, which run, info, render and movie hand over to when
// their input is an archive (or run is asked to write one).

#include "arguments/cli_args.h"

// kes2 run SCENE --steps N --archive RUN [--checkpoint-every K] [--out OUT] ...
int RecordedRunCommand(CliArgs& args);
// kes2 run RUN --at STEP --out S.kes2, or kes2 run RUN --steps N --archive RUN.
int ArchiveRunCommand(CliArgs& args);
// kes2 info RUN.
int ArchiveInfoCommand(CliArgs& args);
