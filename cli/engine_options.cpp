/*
 * Reads the engine's law options from the command-line words into EngineSettings, starting from
 * the defaults and overwriting formula, scope, group size and four flags.
 */
#include "cli/engine_options.h"

void TakeScopeAndSplit(CliArgs& args, EngineSettings& settings) {
  const std::string split = args.TakeChoice("--split", {"30", "15", "10"}, "30");
  // TakeChoice admits only the three listed words, so stoi yields 30, 15 or 10.
  settings.Group2Size = std::stoi(split);
  const std::string scope = args.TakeChoice("--scope", {"gravo", "tao"}, "gravo");
  // Only "tao" selects Taoscope; the default "gravo" gives Gravoscope.
  settings.Scope = scope == "tao" ? Scope::Taoscope : Scope::Gravoscope;
}

EngineSettings TakeEngineSettings(CliArgs& args) {
  // Starts from the defaults, so an option left out keeps its default value.
  EngineSettings settings = DefaultEngineSettings();
  const std::string formula = args.TakeChoice("--formula", {"E", "PE", "PES"}, "E");
  settings.Formula = formula == "PES" ? Formula::PES : formula == "PE" ? Formula::PE : Formula::E;
  TakeScopeAndSplit(args, settings);
  settings.T1Off = args.TakeFlag("--t1-off");
  settings.T2Off = args.TakeFlag("--t2-off");
  settings.T3Off = args.TakeFlag("--t3-off");
  settings.Blockade = args.TakeFlag("--blockade");
  return settings;
}
