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

// A program started in the background, to be signalled while it works.
class BackgroundCommand {
 public:
  BackgroundCommand(const std::string& program, const std::vector<std::string>& args);
  ~BackgroundCommand();
  BackgroundCommand(const BackgroundCommand&) = delete;
  BackgroundCommand& operator=(const BackgroundCommand&) = delete;

  void Signal(int signal);
  // Waits for it to end. status is 128 + the signal when a signal ended it.
  CommandResult Wait();

 private:
  std::string folder_;
  int pid_ = -1;
};
