#pragma once
// Runs a program with arguments (no shell) and collects its exit status and output.

#include <string>
#include <vector>

struct CommandResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;
};

CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& prefix = {});
