#pragma once
// How a kes2 command fails. Each kind has its exit status and is printed as one line
// "kes2: message"; only a UsageError adds the command's usage.

#include <stdexcept>
#include <string>

#include "arguments/usage_error.h"  // a command line that cannot be obeyed: exit 2, with the usage

inline constexpr int ExitOk = 0;
inline constexpr int ExitWriteFailed = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitFault = 3;
inline constexpr int ExitOther = 4;  // not enough memory, or a fault of kes2 itself
inline constexpr int ExitInterrupted = 130;

// An input that cannot be read or is not a scene: exit 2, one line.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An output that cannot be written: exit 1, one line.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Not enough memory for what was asked ("not enough memory for a 16384 x 16384 picture"):
// exit 4, one line.
class NoMemoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A signal stopped the command at a safe point: exit 128 + the signal's number.
class CommandInterrupted : public std::runtime_error {
 public:
  CommandInterrupted(int signal, const std::string& message)
      : std::runtime_error(message), signal_(signal) {}
  int Signal() const { return signal_; }

 private:
  int signal_;
};
