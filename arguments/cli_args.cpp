/*
 * Sorts a command's words once, in the constructor, into value options, switches and operands,
 * raising UsageError at the first bad word. The Take methods then read them in any order. A taken
 * value or switch is not removed, so Given stays true, while operands are consumed through a
 * cursor. A missing required value is only noted. ExpectNothingLeft, called after the last Take,
 * raises it.
 */
#include "arguments/cli_args.h"

#include <cctype>

#include "arguments/nearest_word.h"
#include "model/number_text.h"
#include "model/quoted_name.h"
#include "model/user_error.h"

// Two characters are needed so that a lone "-" stays an operand. A digit or dot after the dash
// marks a number, so "-5" and "-.5" are operands and can also be the values of options.
bool LooksLikeOption(const std::string& word) {
  if (word.size() < 2 || word[0] != '-') return false;
  const unsigned char next = static_cast<unsigned char>(word[1]);
  return !(std::isdigit(next) || next == '.');
}

CliArgs::CliArgs(const std::vector<std::string>& words, const std::vector<CliOption>& options)
    : options_(options) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (optionsEnded || !LooksLikeOption(word)) {
      operands_.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    if (word == "--help" || word == "-h") {
      helpAsked_ = true;
      continue;
    }
    // Only the text before the first '=' is the name: "--out=a=b" gives the name "--out" and the
    // value "a=b".
    const auto equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const CliOption* option = Find(name);
    // A short form is read as a switch and recorded under the long name, so TakeFlag with the long
    // name sees it. Only presence in flags_ counts, never the stored bool.
    if (option != nullptr && option->alias != nullptr && name == option->alias) {
      if (equals != std::string::npos) throw UsageError(name + " takes no value");
      flags_[option->name] = false;
      continue;
    }
    if (option == nullptr) {
      // Hints come from long names and --help only. A name without "--" that has no near match,
      // such as "-x", is reminded that options begin with --.
      std::vector<std::string> names = {"--help"};
      for (const auto& known : options_) names.push_back(known.name);
      const std::string nearest = NearestWord(name, names);
      throw UsageError("unknown option " + QuotedName(name) +
                       (!nearest.empty()           ? "; did you mean " + nearest + "?"
                        : name.rfind("--", 0) == 0 ? ""
                                                   : " (options begin with --)"));
    }
    if (option->value == nullptr) {
      if (equals != std::string::npos) throw UsageError(name + " takes no value");
      flags_[name] = false;
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = word.substr(equals + 1);
    } else {
      if (i + 1 >= words.size()) throw UsageError(name + " needs a value");
      // A separate value is the next word, consumed by ++i. A negative number is accepted here
      // because LooksLikeOption does not count it as an option.
      value = words[++i];
      if (LooksLikeOption(value)) {
        throw UsageError(name + " needs a value, not the option " + QuotedName(value) + " (write " +
                         QuotedName(name + "=" + value) + " if that is the value meant)");
      }
    }
    if (value.empty()) throw UsageError(name + " needs a value, not an empty one");
    if (values_.count(name)) throw UsageError(name + " is given twice");
    values_[name] = value;
  }
}

const CliOption* CliArgs::Find(const std::string& name) const {
  for (const auto& option : options_)
    if (name == option.name || (option.alias != nullptr && name == option.alias)) return &option;
  return nullptr;
}

bool CliArgs::Given(const std::string& name) const {
  return values_.count(name) > 0 || flags_.count(name) > 0;
}

std::optional<std::string> CliArgs::PeekPositional() const {
  if (nextOperand_ >= operands_.size()) return std::nullopt;
  return operands_[nextOperand_];
}

// The value stays in values_, so taking the same name again returns it again.
std::optional<std::string> CliArgs::TakeValue(const std::string& name) {
  const auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string CliArgs::TakeRequiredValue(const std::string& name) {
  auto value = TakeValue(name);
  if (!value) {
    NoteMissing(name);
    // Returns empty so the command can go on taking; the error waits for ExpectNothingLeft.
    return {};
  }
  return *value;
}

bool CliArgs::TakeFlag(const std::string& name) {
  return flags_.count(name) > 0;
}

std::optional<std::string> CliArgs::TakePositional() {
  if (nextOperand_ >= operands_.size()) return std::nullopt;
  return operands_[nextOperand_++];
}

std::string CliArgs::TakeRequiredPositional(const std::string& what) {
  auto word = TakePositional();
  if (!word) throw UsageError("missing " + what);
  return *word;
}

std::int64_t CliArgs::TakeCount(const std::string& name, std::int64_t fallback, std::int64_t low,
                                std::int64_t max) {
  const auto text = TakeValue(name);
  // The fallback is returned as it is, without being checked against low and max.
  if (!text) return fallback;
  const std::string range = "from " + std::to_string(low) + " to " + std::to_string(max);
  const auto first = text->find_first_not_of(' ');
  // Text made only of signs, digits and spaces counts as digits. When ParseInteger refuses such
  // text, it is reported as out of range, and the sign at its first non-space decides which bound
  // is named.
  const bool digits =
      first != std::string::npos && text->find_first_not_of("+-0123456789 ") == std::string::npos;
  std::int64_t value = 0;
  try {
    value = ParseInteger(*text);
  } catch (const ConvertError&) {
    // A whole number too large for the program's integers is still a whole number: say
    // how large it may be.
    if (digits && (*text)[first] != '-')
      throw UsageError(name + " is at most " + std::to_string(max) + ", not " + *text);
    if (digits) throw UsageError(name + " is at least " + std::to_string(low) + ", not " + *text);
    throw UsageError(name + " takes a whole number " + range + ", not " + QuotedWord(*text));
  }
  // With low 1 and max 100, "250" fails here as "is at most 100, not 250", and "0" fails at the
  // next check.
  if (value > max) throw UsageError(name + " is at most " + std::to_string(max) + ", not " + *text);
  if (value < low)
    throw UsageError(name + " is at least " + std::to_string(low) + ", not " + *text);
  return value;
}

std::optional<long double> CliArgs::TakeNumber(const std::string& name) {
  const auto text = TakeValue(name);
  if (!text) return std::nullopt;
  try {
    // The '.' passed to ParseFloat is the decimal separator. Its ConvertError message is kept,
    // behind the option's name.
    return ParseFloat(*text, '.');
  } catch (const ConvertError& e) {
    throw UsageError(name + ": " + e.what());
  }
}

std::string CliArgs::TakeChoice(const std::string& name, const std::vector<std::string>& choices,
                                const std::string& fallback) {
  const auto text = TakeValue(name);
  if (!text) return fallback;
  // Matching is exact and case-sensitive. The error lists the choices in their given order,
  // separated by commas.
  for (const auto& choice : choices)
    if (*text == choice) return choice;
  std::string list;
  for (const auto& choice : choices) list += (list.empty() ? "" : ", ") + choice;
  throw UsageError(name + " takes one of " + list + ", not " + QuotedWord(*text));
}

void CliArgs::RefuseIfGiven(const std::string& name, const std::string& why) const {
  if (Given(name)) throw UsageError(name + " " + why);
}

void CliArgs::NoteMissing(const std::string& name) {
  if (!missing_) missing_ = name;
}

void CliArgs::ExpectNothingLeft() const {
  if (nextOperand_ < operands_.size())
    throw UsageError("unexpected argument " + QuotedWord(operands_[nextOperand_]));
  if (missing_) throw UsageError("missing " + *missing_);
}
