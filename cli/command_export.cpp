// kes2 export FILE [--json] [--out JSON]: a scene file as JSON, exact to the bit.

#include "cli/careful_output.h"
#include "cli/command_input.h"
#include "cli/commands.h"
#include "cli/no_clobber.h"
#include "scene_json/scene_json.h"

int ExportCommand(CliArgs& args) {
  const std::string input = args.TakeRequiredPositional("FILE");
  args.TakeFlag("--json");  // JSON is the only export format; the flag says so explicitly
  const std::string path = args.TakeValue("--out").value_or("-");
  RefuseExistingOutputs(args, {path});
  args.ExpectNothingLeft();

  SameFileCheck files;
  files.AddInput(input);
  files.AddOutput("--out", path);
  CarefulOutput output(path);
  Scene scene;
  LoadInputScene(scene, input);
  output.Write(SceneRecordToJson(scene.SceneBuffer));
  return CommitOutputs({&output}) ? ExitOk : ExitWriteFailed;
}
