// kes2 info FILE: the time step, the ten parameters and the present taons.

#include <cstdio>

#include "cli/archive_commands.h"
#include "cli/archive_input.h"
#include "cli/command_input.h"
#include "cli/commands.h"
#include "model/number_text.h"
#include "scene_json/scene_json.h"

namespace {

// Width of every column but the first, which is 6 wide.
constexpr int ColumnWidth = 24;

void PrintRow(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    std::string cell = cells[c];
    // Cells are padded with spaces, to 6 in the first column and 24 in the others; the last cell
    // is never padded and longer cells are not cut. "12" becomes "12" followed by four spaces.
    if (c + 1 < cells.size() && cell.size() < (c == 0 ? 6u : ColumnWidth))
      cell.append((c == 0 ? 6u : ColumnWidth) - cell.size(), ' ');
    // Cells are joined with one space and the line has no trailing space.
    line += cell + (c + 1 < cells.size() ? " " : "");
  }
  std::printf("%s\n", line.c_str());
}

}  // namespace

int InfoCommand(CliArgs& args) {
  // A run archive goes to the archive description before any word is taken, so the archive command
  // takes the arguments itself.
  if (NamesRunArchive(args)) return ArchiveInfoCommand(args);
  const std::string file = args.TakeRequiredPositional("FILE");
  const bool json = args.TakeFlag("--json");
  args.ExpectNothingLeft();

  Scene scene;
  LoadInputScene(scene, file);
  // With --json, the JSON is printed in place of the text lines.
  if (json) {
    std::fputs(SceneInfoToJson(scene.SceneBuffer).c_str(), stdout);
    FinishStandardOutput();
    return ExitOk;
  }

  std::printf("dt=%s\n", FormatFloat(scene.dt).c_str());
  std::printf("A1=%s B1=%s C1=%s D1=%s F1=%s\n", FormatFloat(scene.A1).c_str(),
              FormatFloat(scene.B1).c_str(), FormatFloat(scene.C1).c_str(),
              FormatFloat(scene.D1).c_str(), FormatFloat(scene.F1).c_str());
  std::printf("A2=%s B2=%s C2=%s D2=%s F2=%s\n", FormatFloat(scene.A2).c_str(),
              FormatFloat(scene.B2).c_str(), FormatFloat(scene.C2).c_str(),
              FormatFloat(scene.D2).c_str(), FormatFloat(scene.F2).c_str());

  int present = 0;
  // Taons are numbered from 1 to TaonCount inclusive.
  for (int i = 1; i <= Scene::TaonCount; ++i) present += scene.Present(i) ? 1 : 0;
  std::printf("taons present: %d\n", present);
  // With no taons, the table and its heading are left out.
  if (present == 0) {
    FinishStandardOutput();
    return ExitOk;
  }

  PrintRow({"taon", "X", "Y", "Z", "u(x)", "u(y)", "u(z)"});
  for (int i = 1; i <= Scene::TaonCount; ++i) {
    if (!scene.Present(i)) continue;
    PrintRow({std::to_string(i), FormatFloat(scene.X[i]), FormatFloat(scene.Y[i]),
              FormatFloat(scene.Z[i]), FormatFloat(scene.Ux[i]), FormatFloat(scene.Uy[i]),
              FormatFloat(scene.Uz[i])});
  }
  FinishStandardOutput();
  return ExitOk;
}
