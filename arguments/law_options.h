#pragma once
// The law's controls as kes2 options: --formula, --split, --scope, --t1-off, --t2-off,
// --t3-off, --blockade. Python's Settings.from_args reads them too, so that both refuse the
// same words.

#include <string>
#include <vector>

#include "arguments/cli_args.h"
#include "engine/engine_settings.h"

// The options above, for a command's option list.
std::vector<CliOption> LawOptions();

// The options that matter only to a run (not --scope and --split, which the drawing reads).
std::vector<std::string> RunOnlyLawOptions();

// --scope gravo|tao and --split 30|15|10 only (what the drawing reads).
void TakeScopeAndSplit(CliArgs& args, EngineSettings& settings);

EngineSettings TakeEngineSettings(CliArgs& args);

// The law options given, taken at once and applied later to settings known only then (those
// a continued run archive ran with): each option given replaces its setting, the others
// stay; a switch given is switched on.
class LawChanges {
 public:
  explicit LawChanges(CliArgs& args);
  EngineSettings AppliedTo(EngineSettings settings) const;
  bool Any() const { return !given_.empty(); }

 private:
  std::vector<std::string> given_;
  EngineSettings values_;
};
