/*
 * Keeps one command's words and, for each word, a taken_ flag, so every Take method marks the
 * words it uses and later calls skip them. Options are found anywhere on the line, as "--name
 * VALUE" or "--name=VALUE". Positionals are the untaken words that do not start with "--", taken
 * from left to right. A command takes all its options and positionals first and then calls
 * ExpectNothingLeft. That call reports the first untaken word, and only after that the first
 * option noted missing.
 */
#include "cli/cli_args.h"

#include "model/number_text.h"
#include "model/user_error.h"

CliArgs::CliArgs(std::vector<std::string> words)
    : words_(std::move(words)), taken_(words_.size(), false) {}

std::optional<std::string> CliArgs::TakeValue(const std::string& name) {
  // The first untaken match wins, so a repeated option's later copies stay untaken and
  // ExpectNothingLeft reports them.
  for (std::size_t i = 0; i < words_.size(); ++i) {
    if (taken_[i]) continue;
    if (words_[i] == name) {
      // A name that is the last word, or whose next word is already taken, has no value: the words
      // ["--out"] raise "--out needs a value".
      if (i + 1 >= words_.size() || taken_[i + 1]) throw UsageError(name + " needs a value");
      // The value is marked as well, so TakePositional cannot later return it as a positional.
      taken_[i] = taken_[i + 1] = true;
      return words_[i + 1];
    }
    // rfind from position 0 is a prefix test: "--out=a.png" gives "a.png", and "--out=" gives an
    // empty value rather than an error.
    if (words_[i].rfind(name + "=", 0) == 0) {
      taken_[i] = true;
      return words_[i].substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

std::string CliArgs::TakeRequiredValue(const std::string& name) {
  auto value = TakeValue(name);
  if (!value) {
    NoteMissing(name);
    // The failure is deferred: the empty string lets the command keep taking words, so a mistyped
    // option can be reported first.
    return {};
  }
  return *value;
}

bool CliArgs::TakeFlag(const std::string& name) {
  for (std::size_t i = 0; i < words_.size(); ++i) {
    if (!taken_[i] && words_[i] == name) {
      taken_[i] = true;
      return true;
    }
  }
  return false;
}

std::optional<std::string> CliArgs::TakePositional() {
  for (std::size_t i = 0; i < words_.size(); ++i) {
    if (taken_[i]) continue;
    // Only words longer than one character count as options here, so a lone "-" (standard input)
    // is positional, and so is a word with a single leading dash.
    if (words_[i].size() > 1 && words_[i].rfind("--", 0) == 0) continue;
    taken_[i] = true;
    return words_[i];
  }
  return std::nullopt;
}

std::string CliArgs::TakeRequiredPositional(const std::string& what) {
  auto word = TakePositional();
  if (!word) throw UsageError("missing " + what);
  return *word;
}

std::int64_t CliArgs::TakeCount(const std::string& name, std::int64_t fallback, std::int64_t max) {
  const auto text = TakeValue(name);
  if (!text) return fallback;
  std::int64_t value = 0;
  try {
    value = ParseInteger(*text);
  } catch (const ConvertError&) {
    throw UsageError(name + " takes a whole number, not '" + *text + "'");
  }
  // Negative values are refused as well: with max 2147483647, "--steps -3" is refused by this
  // check and "--steps 1e3" by the parse above.
  if (value < 0 || value > max) {
    throw UsageError(name + " takes a whole number from 0 to " + std::to_string(max) + ", not " +
                     *text);
  }
  return value;
}

std::optional<long double> CliArgs::TakeNumber(const std::string& name) {
  const auto text = TakeValue(name);
  if (!text) return std::nullopt;
  try {
    // The decimal separator is always '.'.
    return ParseFloat(*text, '.');
  } catch (const ConvertError& e) {
    throw UsageError(name + ": " + e.what());
  }
}

std::string CliArgs::TakeChoice(const std::string& name, const std::vector<std::string>& choices,
                                const std::string& fallback) {
  const auto text = TakeValue(name);
  if (!text) return fallback;
  for (const auto& choice : choices)
    if (*text == choice) return choice;
  std::string list;
  // Joins the choices for the message, for example "mp4, webm".
  for (const auto& choice : choices) list += (list.empty() ? "" : ", ") + choice;
  throw UsageError(name + " takes one of " + list + ", not '" + *text + "'");
}

void CliArgs::NoteMissing(const std::string& name) {
  // Only the first missing name is kept, so ExpectNothingLeft reports one.
  if (!missing_) missing_ = name;
}

void CliArgs::ExpectNothingLeft() const {
  for (std::size_t i = 0; i < words_.size(); ++i) {
    if (!taken_[i]) throw UsageError("unexpected argument '" + words_[i] + "'");
  }
  // This is checked only when every word was taken, so a leftover word is always reported before a
  // missing option.
  if (missing_) throw UsageError("missing " + *missing_);
}
