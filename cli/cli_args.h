#pragma once
// The words of one kes2 command: positional arguments and --options, taken one by one so
// that whatever is left over can be reported as not understood.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A command line that cannot be obeyed; kes2 prints it and exits with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CliArgs {
 public:
  explicit CliArgs(std::vector<std::string> words);

  // "--name VALUE" or "--name=VALUE"; empty when absent.
  std::optional<std::string> TakeValue(const std::string& name);
  // Empty when absent; ExpectNothingLeft then reports it as missing.
  std::string TakeRequiredValue(const std::string& name);
  // "--name" alone.
  bool TakeFlag(const std::string& name);
  // The next word that is not an option.
  std::optional<std::string> TakePositional();
  std::string TakeRequiredPositional(const std::string& what);

  std::int64_t TakeCount(const std::string& name, std::int64_t fallback, std::int64_t max);
  std::optional<long double> TakeNumber(const std::string& name);
  // One of the given choices; fallback when absent.
  std::string TakeChoice(const std::string& name, const std::vector<std::string>& choices,
                         const std::string& fallback);

  // A required option that is absent. Reported by ExpectNothingLeft after the words nobody
  // took, since a mistyped option is the likelier cause and its name says more.
  void NoteMissing(const std::string& name);

  // Raises UsageError naming the first word nobody took, or else the first missing option.
  void ExpectNothingLeft() const;

 private:
  std::vector<std::string> words_;
  std::vector<bool> taken_;
  std::optional<std::string> missing_;
};
