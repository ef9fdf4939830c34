/*
 * Maps the law options onto EngineSettings. TakeEngineSettings reads them all over the defaults,
 * while LawChanges remembers which were given so that they can later overlay settings read
 * elsewhere. LawOptions builds a new list on each call, so a CliArgs needs it kept in a variable
 * that outlives it.
 */
#include "arguments/law_options.h"

#include "engine/law_words.h"

std::vector<CliOption> LawOptions() {
  return {{"--formula", "E|PE|PES", "the law (default E)"},
          {"--split", "30|15|10", "the last N slots form the second group (default 30)"},
          {"--scope", "gravo|tao", "the sign rule and colours: Gravoscope or Taoscope"},
          {"--t1-off", nullptr, "leave PES term (1+6)' out"},
          {"--t2-off", nullptr, "leave PES term (2)' out"},
          {"--t3-off", nullptr, "leave PES terms (3-:-5)' out"},
          {"--blockade", nullptr, "hold taons 1 to 4 in place"}};
}

std::vector<std::string> RunOnlyLawOptions() {
  return {"--formula", "--t1-off", "--t2-off", "--t3-off", "--blockade"};
}

void TakeScopeAndSplit(CliArgs& args, EngineSettings& settings) {
  // Dereferencing ChoiceOf relies on TakeChoice returning only a listed word or the first entry's
  // word.
  const std::string split = args.TakeChoice("--split", WordList(SplitWords), SplitWords[0].word);
  settings.Split = *ChoiceOf(SplitWords, split);
  const std::string scope = args.TakeChoice("--scope", WordList(ScopeWords), ScopeWords[0].word);
  settings.Scope = *ChoiceOf(ScopeWords, scope);
}

EngineSettings TakeEngineSettings(CliArgs& args) {
  EngineSettings settings = DefaultEngineSettings();
  const std::string formula =
      args.TakeChoice("--formula", WordList(FormulaWords), FormulaWords[0].word);
  settings.Formula = *ChoiceOf(FormulaWords, formula);
  TakeScopeAndSplit(args, settings);
  // A switch that is absent sets false here, replacing whatever DefaultEngineSettings held.
  settings.T1Off = args.TakeFlag("--t1-off");
  settings.T2Off = args.TakeFlag("--t2-off");
  settings.T3Off = args.TakeFlag("--t3-off");
  settings.Blockade = args.TakeFlag("--blockade");
  return settings;
}

LawChanges::LawChanges(CliArgs& args) {
  // Names are recorded before the Take calls, in LawOptions order.
  for (const CliOption& option : LawOptions())
    if (args.Given(option.name)) given_.emplace_back(option.name);
  values_ = TakeEngineSettings(args);
}

EngineSettings LawChanges::AppliedTo(EngineSettings settings) const {
  for (const std::string& name : given_) {
    if (name == "--formula") settings.Formula = values_.Formula;
    if (name == "--split") settings.Split = values_.Split;
    if (name == "--scope") settings.Scope = values_.Scope;
    // A switch can only be turned on. If only --formula E is given, a term the archive ran with
    // off stays off.
    if (name == "--t1-off") settings.T1Off = true;
    if (name == "--t2-off") settings.T2Off = true;
    if (name == "--t3-off") settings.T3Off = true;
    if (name == "--blockade") settings.Blockade = true;
  }
  return settings;
}
