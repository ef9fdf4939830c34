// kes2 import JSON --out FILE: a scene file from JSON written by export (or by hand).

#include "cli/careful_output.h"
#include "cli/command_input.h"
#include "cli/commands.h"
#include "cli/no_clobber.h"
#include "cli/scene_output.h"
#include "model/scene_record.h"
#include "scene_json/scene_json.h"

int ImportCommand(CliArgs& args) {
  const std::string input = args.TakeRequiredPositional("JSON");
  const std::string path = args.TakeRequiredValue("--out");
  RefuseExistingOutputs(args, {path});
  args.ExpectNothingLeft();

  // Input and output are both registered before the output is opened.
  SameFileCheck files;
  files.AddInput(input);
  files.AddOutput("--out", path);
  CarefulOutput output(path);
  Scene scene;
  const std::string text = ReadInput(input);
  // A scene file given as JSON gets a hint to use export, not a JSON parse error.
  if (LooksLikeSceneFile(text)) {
    throw InputError(InputName(input) + " is a scene file, not JSON: kes2 export turns it into " +
                     "JSON; nothing was written");
  }
  try {
    scene.SceneBuffer = SceneRecordFromJson(text);
  } catch (const SceneJsonError& e) {
    throw InputError("cannot import " + InputName(input) + ": " + e.what() +
                     "; nothing was written");
  }
  // Fills the scene's fields from the imported record before it is written.
  UnpackSceneRecord(scene);
  WriteScene(output, scene);
  return CommitOutputs({&output}) ? ExitOk : ExitWriteFailed;
}
