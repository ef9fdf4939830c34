#pragma once
// The kes2 commands. Each takes the words after its name and returns the exit status
// (cli/cli_errors.h); failures it does not handle itself it raises as the errors there.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "arguments/cli_args.h"
#include "cli/cli_errors.h"
#include "model/scene.h"

struct CliCommand {
  const char* name;
  const char* usage;
  const char* summary;
  std::vector<CliOption> options;
  const char* example;
  int (*run)(CliArgs& args);
};

const std::vector<CliCommand>& AllCommands();

// The help's text after the commands: how options, names and outputs behave, and the
// exit statuses (for the help and the manual page alike).
const char* ToolNotes();
const char* ExitStatusNotes();

int InfoCommand(CliArgs& args);
int RunCommand(CliArgs& args);
int ExportCommand(CliArgs& args);
int ImportCommand(CliArgs& args);
int FigureCommand(CliArgs& args);
int RenderCommand(CliArgs& args);
int MovieCommand(CliArgs& args);

// kes2 with the words after its own name: the whole tool, for main and for tests.
int RunKes2(const std::vector<std::string>& words);

// Prints the failure that ended a command as one line and returns its exit status (a
// UsageError's usage is the caller's). Only an OutputError is status 1.
int ReportFailure(const std::exception_ptr& failure);

// Prints "kes2: message" on stderr.
void PrintError(const std::string& message);

// The end of a command's printed result: flushes standard output and raises OutputError
// when anything written to it failed (a full disk, a closed pipe).
void FinishStandardOutput();
