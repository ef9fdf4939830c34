#pragma once
// The message of a run that a fault ended: "division by zero at step 12, taon 3", and,
// when the command's output was written, what it holds: "; the movie ends at step 11".

#include <string>

#include "engine/pass_runner.h"

// upToStep names what the output holds up to the last complete pass ("the movie ends at
// step"); empty when nothing was written.
void PrintRunFault(const RunOutcome& outcome, const std::string& upToStep);
