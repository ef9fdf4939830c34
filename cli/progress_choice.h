#pragma once
// Whether a long command draws its progress on stderr: --progress=auto (the default: on a
// terminal, unless a data stream goes to that same terminal), always (also into a file or
// a pipe, as plain lines ended by a carriage return) or never; --quiet and -q are never.

#include <string>
#include <vector>

#include "arguments/cli_args.h"

enum class ProgressShown { Auto, Always, Never };

// The options of the choice, for the command table.
std::vector<CliOption> ProgressOptions();

// The choice the command line made for a command writing these outputs ("-" is standard
// output); raises UsageError for an unknown one or --quiet with --progress=always.
ProgressShown TakeProgressChoice(CliArgs& args, const std::vector<std::string>& outputs);
