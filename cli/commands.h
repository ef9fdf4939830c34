#pragma once
// The kes2 commands. Each takes the words after its name and returns the exit status:
// 0 done, 1 an output could not be written, 2 bad arguments or unreadable input,
// 3 the run ended in a floating-point fault, 130 interrupted (nothing written).

#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "model/scene.h"

inline constexpr int ExitOk = 0;
inline constexpr int ExitWriteFailed = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitFault = 3;
inline constexpr int ExitInterrupted = 130;

struct CliCommand {
  const char* name;
  const char* usage;
  const char* summary;
  int (*run)(CliArgs& args);
};

const std::vector<CliCommand>& AllCommands();

int InfoCommand(CliArgs& args);
int RunCommand(CliArgs& args);
int ExportCommand(CliArgs& args);
int ImportCommand(CliArgs& args);
int FigureCommand(CliArgs& args);
int RenderCommand(CliArgs& args);
int MovieCommand(CliArgs& args);

// Loads a scene file as the window's Open does; an unreadable file is a UsageError.
void LoadInputScene(Scene& scene, const std::string& fileName);

// Writes the scene file; on failure prints "cannot write FILE: why". Returns whether it
// was written.
bool WriteOutputScene(Scene& scene, const std::string& fileName);

// Prints "kes2: message" on stderr.
void PrintError(const std::string& message);
