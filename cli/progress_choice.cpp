/*
 * Reads --progress and --quiet into one choice. An explicit always or never wins, but auto becomes
 * Never when an output stream goes to the same terminal.
 */
#include "cli/progress_choice.h"

#include "cli/terminal_line.h"

std::vector<CliOption> ProgressOptions() {
  return {
      {"--progress", "auto|always|never", "when to show progress (default auto: on a terminal)"},
      {"--quiet", nullptr, "show no progress (--progress=never)", "-q"}};
}

ProgressShown TakeProgressChoice(CliArgs& args, const std::vector<std::string>& outputs) {
  const std::string when = args.TakeChoice("--progress", {"auto", "always", "never"}, "auto");
  // --quiet alone, or with --progress auto or never, means Never; only when combined with always
  // is it refused.
  if (args.TakeFlag("--quiet")) {
    if (when == "always") throw UsageError("--quiet and --progress=always contradict each other");
    return ProgressShown::Never;
  }
  if (when == "always") return ProgressShown::Always;
  if (when == "never") return ProgressShown::Never;
  // A bar drawn between the lines of a trajectory would spoil both.
  return DataGoesToTerminal(outputs) ? ProgressShown::Never : ProgressShown::Auto;
}
