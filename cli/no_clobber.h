#pragma once
// -n/--no-clobber: an output that already exists is refused before any work, as cp -n
// and curl --no-clobber keep what is there. Streams and devices ("-", /dev/stdout, a
// named pipe) are written, never replaced, so they are not refused.

#include <string>
#include <vector>

#include "arguments/cli_args.h"

inline constexpr CliOption NoClobberOption = {"--no-clobber", nullptr,
                                              "refuse to replace an output that exists", "-n"};

// Takes the flag; when given, raises OutputError for the first output path that is an
// existing file (a link to one included). Empty paths are outputs not asked for.
void RefuseExistingOutputs(CliArgs& args, const std::vector<std::string>& outputs);
