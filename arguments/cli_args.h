#pragma once
// The words of one kes2 command, sorted into options and operands before anything is taken:
// options and operands come in any order, "--" ends the options, "--name VALUE" and
// "--name=VALUE" both work, and a VALUE that looks like an option ("--out --quiet") is
// refused unless joined with "=" ("--out=--quiet"). Every option is declared by the
// command, so a mistyped or foreign option is refused, never ignored.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "arguments/usage_error.h"

// One option a command understands; value is the placeholder of its value ("FILE"), or
// null for a flag; alias is its short form ("-q"), if it has one.
struct CliOption {
  const char* name;
  const char* value;
  const char* help;
  const char* alias = nullptr;
};

class CliArgs {
 public:
  // Raises UsageError for an unknown option, a missing or option-like value, or a value
  // option given twice. --help and -h are always understood.
  CliArgs(const std::vector<std::string>& words, const std::vector<CliOption>& options);
  // The option list is kept by reference: a temporary one would be gone before use.
  CliArgs(const std::vector<std::string>& words, std::vector<CliOption>&& options) = delete;

  bool HelpAsked() const { return helpAsked_; }

  // Whether the option was given (not taking it).
  bool Given(const std::string& name) const;
  std::optional<std::string> TakeValue(const std::string& name);
  // Absent: ExpectNothingLeft then reports it as missing.
  std::string TakeRequiredValue(const std::string& name);
  bool TakeFlag(const std::string& name);
  std::optional<std::string> TakePositional();
  // The next operand, left for a Take.
  std::optional<std::string> PeekPositional() const;
  std::string TakeRequiredPositional(const std::string& what);

  // A whole number from low to max; fallback when absent.
  std::int64_t TakeCount(const std::string& name, std::int64_t fallback, std::int64_t low,
                         std::int64_t max);
  std::optional<long double> TakeNumber(const std::string& name);
  // One of the given choices; fallback when absent.
  std::string TakeChoice(const std::string& name, const std::vector<std::string>& choices,
                         const std::string& fallback);

  // Refuses an option that was given where it has no meaning ("--every goes with --trail").
  void RefuseIfGiven(const std::string& name, const std::string& why) const;

  void NoteMissing(const std::string& name);

  // Raises UsageError naming the first operand nobody took, or else the first missing
  // option.
  void ExpectNothingLeft() const;

 private:
  const CliOption* Find(const std::string& name) const;

  std::map<std::string, std::string> values_;
  std::map<std::string, bool> flags_;
  std::vector<std::string> operands_;
  std::size_t nextOperand_ = 0;
  std::optional<std::string> missing_;
  const std::vector<CliOption>& options_;
  bool helpAsked_ = false;
};

// Whether a word would be read as an option: "--x" or "-x", but not "-" (standard input or
// output) nor a negative number ("-0.5").
bool LooksLikeOption(const std::string& word);
