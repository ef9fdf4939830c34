// kes2 export FILE [--json] [--out JSON]: a scene file as JSON, exact to the bit.

#include <cstdio>

#include "cli/commands.h"
#include "model/atomic_file_write.h"
#include "model/io_error.h"
#include "scene_json/scene_json.h"

int ExportCommand(CliArgs& args) {
  const std::string input = args.TakeRequiredPositional("FILE");
  args.TakeFlag("--json");  // JSON is the only export format; the flag says so explicitly
  const auto output = args.TakeValue("--out");
  args.ExpectNothingLeft();

  Scene scene;
  LoadInputScene(scene, input);
  const std::string json = SceneRecordToJson(scene.SceneBuffer);

  if (output) {
    try {
      WriteFileReplacing(*output, json);
    } catch (const InOutError& e) {
      PrintError("cannot write " + *output + ": " + e.what());
      return ExitWriteFailed;
    }
    return ExitOk;
  }
  if (std::fwrite(json.data(), 1, json.size(), stdout) != json.size() || std::fflush(stdout) != 0) {
    PrintError("cannot write the JSON to standard output");
    return ExitWriteFailed;
  }
  return ExitOk;
}
