// The tool around the commands: help, version, the choice of the command and the one
// place where a failure becomes its message and exit status.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "arguments/nearest_word.h"
#include "cli/careful_output.h"
#include "cli/commands.h"
#include "cli/interrupt.h"
#include "model/quoted_name.h"

namespace {

// Exact-name search through the command table. It returns nullptr when no command has that name,
// and always for help and version, which are not in the table.
const CliCommand* FindCommand(const std::string& name) {
  for (const auto& command : AllCommands())
    if (name == command.name) return &command;
  return nullptr;
}

// A summary's lines indented under its usage.
std::string Indented(const std::string& text, const std::string& indent) {
  // The indent also goes before the first line, then after every newline; for example "a\nb" with
  // "  " gives "  a\n  b". A text ending in a newline would leave a trailing indent.
  std::string indented = indent;
  for (const char c : text) {
    indented += c;
    if (c == '\n') indented += indent;
  }
  return indented;
}

// help and version are listed first because they are handled outside the table; they are listed at
// all so that a typo of either can still get a hint.
std::vector<std::string> CommandNames() {
  std::vector<std::string> names = {"help", "version"};
  for (const auto& command : AllCommands()) names.push_back(command.name);
  return names;
}

// " (did you mean --help?)" when a near word is among the candidates.
std::string Hint(const std::string& typed, const std::vector<std::string>& candidates) {
  // NearestWord returns an empty string when nothing is close enough, and then the hint is empty
  // too.
  const std::string nearest = NearestWord(typed, candidates);
  return nearest.empty() ? "" : "; did you mean " + nearest + "?";
}

// The stream is stdout for help asked for, and stderr when kes2 is run with no words at all.
void PrintHelp(std::FILE* out) {
  std::fprintf(out,
               "kes2: runs, inspects, converts and renders KesTower2 scene files (*.kes2).\n\n"
               "Commands (kes2 help COMMAND or kes2 COMMAND --help shows its options):\n");
  for (const auto& command : AllCommands())
    std::fprintf(out, "  %s\n%s\n", command.usage, Indented(command.summary, "      ").c_str());
  std::fprintf(out, "  kes2 help [COMMAND] | kes2 version\n      this help, or the version\n");
  std::fprintf(out, "\n%s\n%s", ToolNotes(), ExitStatusNotes());
}

}  // namespace

// The manual page's NOTES section uses this text through Paragraph, which joins its lines, so the
// line breaks here only shape the terminal help.
const char* ToolNotes() {
  return "Options and operands come in any order; -- ends the options. A value that begins\n"
         "with - is given as --out=-name. - names standard input or output. Numbers are written\n"
         "with a full stop as the decimal separator. Every output is checked before the work\n"
         "starts and replaces its target only once complete; an output is never the same file\n"
         "as an input (except run FILE --out FILE). A trajectory whose writing fails during the\n"
         "run is dropped, while the run goes on and OUT is written. Ctrl-C (or SIGTERM, SIGHUP,\n"
         "SIGQUIT) stops a command at the next pass and writes nothing. On a terminal, run,\n"
         "render and movie show their progress on stderr once they take more than a second,\n"
         "unless a data stream goes to that terminal too; --progress=always shows it anywhere,\n"
         "--progress=never (or --quiet, -q) nowhere.\n";
}

// The manual's EXIT STATUS section reads this too; keep its numbers in step with the ExitUsage,
// ExitWriteFailed and ExitOther statuses and the 128 + signal that ReportFailure returns.
const char* ExitStatusNotes() {
  return "Exit status: 0 done, 1 an output could not be written, 2 bad arguments or unreadable\n"
         "input, 3 the run ended in a floating-point fault, 4 not enough memory or another\n"
         "failure, 128 + the signal when interrupted (130 for Ctrl-C).\n";
}

namespace {

void PrintCommandHelp(const CliCommand& command, std::FILE* out) {
  std::fprintf(out, "usage: %s\n\n%s\n", command.usage, command.summary);
  std::vector<CliOption> options = command.options;
  if (!options.empty()) std::fprintf(out, "\nOptions:\n");
  for (const auto& option : options) {
    std::string left =
        std::string(option.name) + (option.value ? " " + std::string(option.value) : "");
    std::fprintf(out, "  %-20s %s\n", left.c_str(), option.help);
  }
  // The shared note on outputs (OutputsHelp) is printed only for commands whose option list has
  // --out.
  const auto writes = [](const CliOption& option) { return std::string(option.name) == "--out"; };
  if (std::any_of(options.begin(), options.end(), writes)) std::fprintf(out, "\n%s\n", OutputsHelp);
  std::fprintf(out, "\nExample:\n  %s\n", command.example);
}

// stdio may hold buffered output until the flush, so a write failure can surface only here. Such a
// failure replaces the status given with ExitWriteFailed after printing its message.
int Finish(int status) {
  try {
    FinishStandardOutput();
  } catch (const OutputError& e) {
    PrintError(e.what());
    return ExitWriteFailed;
  }
  return status;
}

// Building CliArgs checks the words against the command's option list and can throw UsageError
// before the command runs; --help is answered before the command sees anything.
int RunCommandGuarded(const CliCommand& command, const std::vector<std::string>& words) {
  try {
    CliArgs args(words, command.options);
    if (args.HelpAsked()) {
      PrintCommandHelp(command, stdout);
      return Finish(ExitOk);
    }
    return command.run(args);
  } catch (const UsageError& e) {
    PrintError(e.what());
    std::fprintf(stderr, "usage: %s\n(kes2 %s --help shows every option)\n", command.usage,
                 command.name);
    return ExitUsage;
  } catch (...) {
    // Every other failure goes to the single mapping from exception type to message and exit
    // status.
    return ReportFailure(std::current_exception());
  }
}

}  // namespace

// Rethrowing the stored exception lets the catch clauses sort it by type. std::bad_alloc must stay
// ahead of std::exception, which it derives from, or memory failures would print as unexpected
// ones.
int ReportFailure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const UsageError& e) {
    PrintError(e.what());
    return ExitUsage;
  } catch (const InputError& e) {
    // Unreadable input shares status 2 with bad arguments, as the exit status notes say.
    PrintError(e.what());
    return ExitUsage;
  } catch (const OutputError& e) {
    PrintError(e.what());
    return ExitWriteFailed;
  } catch (const CommandInterrupted& e) {
    PrintError(e.what());
    // The status is 128 plus the signal number; for example, SIGINT (2) gives 130.
    return 128 + e.Signal();
  } catch (const NoMemoryError& e) {
    PrintError(e.what());
    return ExitOther;
  } catch (const std::bad_alloc&) {
    PrintError("not enough memory");
    return ExitOther;
  } catch (const std::exception& e) {
    PrintError(std::string("unexpected failure: ") + e.what());
    return ExitOther;
  } catch (...) {
    PrintError("unexpected failure");
    return ExitOther;
  }
}

void PrintError(const std::string& message) {
  std::fprintf(stderr, "kes2: %s\n", message.c_str());
}

void FinishStandardOutput() {
  // errno is cleared first so that a value left by an earlier call is not reported as the reason.
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
  const int err = errno;
  // ENOSPC and EDQUOT both read "Disk full". Any other nonzero errno adds its strerror text, and
  // with errno at 0 the message has no detail.
  throw OutputError("cannot write standard output" +
                    (err == ENOSPC || err == EDQUOT ? std::string(": Disk full")
                     : err != 0                     ? ": " + std::string(std::strerror(err))
                                                    : std::string()));
}

// kes2 help [--] [COMMAND]: the overview, or one command's help.
int HelpCommand(std::vector<std::string> words) {
  // A leading "--" is dropped, so "kes2 help -- run" works like "kes2 help run".
  if (!words.empty() && words[0] == "--") words.erase(words.begin());
  if (words.empty()) {
    PrintHelp(stdout);
    return Finish(ExitOk);
  }
  if (words.size() > 1) {
    PrintError("kes2 help takes one command, not also " + QuotedWord(words[1]));
    return ExitUsage;
  }
  // help and version have no table entry, so their shared usage is printed here.
  if (words[0] == "help" || words[0] == "version") {
    std::printf(
        "usage: kes2 help [COMMAND] | kes2 version\n\nShow the commands, one command's "
        "options, or the version of kes2.\n");
    return Finish(ExitOk);
  }
  const CliCommand* command = FindCommand(words[0]);
  if (command == nullptr) {
    PrintError("no command " + QuotedWord(words[0]) + Hint(words[0], CommandNames()) +
               " (kes2 --help lists the commands)");
    return ExitUsage;
  }
  PrintCommandHelp(*command, stdout);
  return Finish(ExitOk);
}

int RunKes2(const std::vector<std::string>& words) {
  // Signals are caught before any command starts, so every command's safe points see the flag.
  CatchSignals();
  if (words.empty()) {
    // With no words, the help goes to stderr and the status is a usage error.
    PrintHelp(stderr);
    return ExitUsage;
  }
  const std::string& first = words[0];
  const std::vector<std::string> rest(words.begin() + 1, words.end());
  if (first == "--version" || first == "-V" || first == "version") {
    if (!rest.empty()) {
      PrintError("kes2 version takes nothing more, not " + QuotedWord(rest[0]));
      return ExitUsage;
    }
    // The math says which results a run gives: exp and ln rounded once, the same bits on
    // every processor.
    std::printf("kes2 %s (exp/ln: correctly rounded)\n", KES_VERSION);
    return Finish(ExitOk);
  }
  if (first == "--help" || first == "-h" || first == "help") return HelpCommand(rest);
  // Table commands are looked up before the first word is judged as an option.
  if (const CliCommand* command = FindCommand(first)) return RunCommandGuarded(*command, rest);
  // For a word that looks like an option, hints come only from the four tool-level options, not
  // from any command's options.
  if (LooksLikeOption(first)) {
    PrintError("unknown option " + QuotedName(first) +
               Hint(first, {"--help", "--version", "-h", "-V"}) +
               " (kes2 --help lists the commands and options)");
  } else {
    PrintError("unknown command " + QuotedWord(first) + Hint(first, CommandNames()) +
               " (kes2 --help lists the commands)");
  }
  return ExitUsage;
}
