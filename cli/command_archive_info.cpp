// kes2 info RUN: what a run archive holds: its passes, checkpoints, setting changes and
// fault, and whether it was closed, cut short or damaged.

#include <cstdio>

#include "cli/archive_commands.h"
#include "cli/archive_input.h"
#include "cli/commands.h"
#include "engine/law_words.h"
#include "model/number_text.h"
#include "run_archive/archive_layout.h"

namespace {

// Gives each switch that is on with a leading space, so it can follow the scope directly; T1Off
// and Blockade give " t1-off blockade", and no switch gives an empty string.
std::string SwitchesText(const EngineSettings& e) {
  std::string text;
  for (const auto& [on, name] : {std::pair{e.T1Off, "t1-off"}, std::pair{e.T2Off, "t2-off"},
                                 std::pair{e.T3Off, "t3-off"}, std::pair{e.Blockade, "blockade"}})
    if (on) text += std::string(" ") + name;
  return text;
}

void PrintSettings(std::int64_t pass, const RunSettings& s) {
  const EngineSettings& e = s.engine;
  std::printf("  pass %lld: formula %s, split %d, scope %s%s\n", static_cast<long long>(pass),
              WordOf(FormulaWords, e.Formula), Group2Size(e.Split), WordOf(ScopeWords, e.Scope),
              SwitchesText(e).c_str());
  std::string values;
  // Joins name=value pairs with spaces and starts a new indented line before index 6, so the first
  // six values share a line.
  for (std::size_t i = 0; i < s.scalars.size(); ++i)
    values += std::string(i == 0   ? ""
                          : i == 6 ? "\n    "
                                   : " ") +
              ParameterNames[i] + "=" + FormatFloat(s.scalars[i]);
  std::printf("    %s\n", values.c_str());
}

std::string PositionList(const RunArchive& archive) {
  std::string list;
  // Each entry's first member is the checkpoint's pass; the passes are joined with single spaces.
  for (const auto& entry : archive.CheckpointOffsets())
    list += (list.empty() ? "" : " ") + std::to_string(entry.first);
  return list;
}

const char* EndText(const RunArchive& archive) {
  // Damage outranks the closed state, so a damaged archive is never described as closed.
  if (archive.Damage()) return "damaged";
  return archive.Closed() ? "closed" : "not closed (the run was cut short)";
}

}  // namespace

int ArchiveInfoCommand(CliArgs& args) {
  const std::string file = args.TakeRequiredPositional("FILE");
  // --json is refused with its reason rather than left for ExpectNothingLeft to call unexpected.
  args.RefuseIfGiven("--json", "prints a scene file's values; a run archive is described as text");
  args.ExpectNothingLeft();
  // The archive is opened only after the arguments are checked, so a usage mistake is reported
  // without touching the file.
  RunArchive archive = OpenInputArchive(file);

  std::printf("run archive, version %u, %llu bytes, %s\n", ArchiveVersion,
              static_cast<unsigned long long>(archive.Size()), EndText(archive));
  std::printf("math: %s\n", archive.Header().math.c_str());
  // Steps are passes offset by the header's startStep: with startStep 100 and Last 50, this prints
  // "steps 100 to 150".
  std::printf("passes: 0 to %lld (steps %d to %lld)\n", static_cast<long long>(archive.Last()),
              archive.Header().startStep,
              static_cast<long long>(archive.Header().startStep + archive.Last()));
  std::printf("checkpoints: %zu, at passes %s\n", archive.CheckpointOffsets().size(),
              PositionList(archive).c_str());
  std::printf("settings: %zu, from\n", archive.Changes().size());
  // Each settings change is printed under the pass it starts from.
  for (const auto& [pass, settings] : archive.Changes()) PrintSettings(pass, settings);
  // A fault whose position is below Last means later passes exist, so the line notes that the run
  // was continued.
  if (const auto& fault = archive.Fault())
    // A run continued after its fault (with other settings) holds passes beyond it.
    std::printf("fault: %s at step %d, taon %d, after pass %lld%s\n", FaultMessage(fault->kind),
                fault->step, fault->taon, static_cast<long long>(fault->position),
                fault->position < archive.Last() ? " (the run was continued past it)" : "");
  else
    std::printf("fault: none\n");
  if (const auto& damage = archive.Damage())
    std::printf("damage: record %lld at offset %llu: %s\n", static_cast<long long>(damage->record),
                static_cast<unsigned long long>(damage->offset), damage->what.c_str());
  FinishStandardOutput();
  return ExitOk;
}
