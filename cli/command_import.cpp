// kes2 import JSON --out FILE: a scene file from JSON written by export (or by hand).

#include <iostream>
#include <iterator>

#include "cli/commands.h"
#include "model/file_reading.h"
#include "model/io_error.h"
#include "model/scene_file.h"
#include "scene_json/scene_json.h"

namespace {

// A scene's JSON is about 100 KB; anything far larger is not one.
constexpr std::size_t MaxJsonBytes = 16 << 20;

std::string ReadJson(const std::string& path) {
  std::string text;
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (std::cin.bad()) throw UsageError("cannot read standard input");
  } else {
    try {
      if (const int err = ReadFileStart(path, MaxJsonBytes + 1, text))
        throw UsageError("cannot read " + path + ": " + IoErrorMessage(err));
    } catch (const InOutError& e) {
      throw UsageError("cannot read " + path + ": " + e.what());
    }
  }
  if (text.size() > MaxJsonBytes) throw UsageError(path + " is larger than 16 MiB: not a scene");
  return text;
}

}  // namespace

int ImportCommand(CliArgs& args) {
  const std::string input = args.TakeRequiredPositional("JSON");
  const std::string output = args.TakeRequiredValue("--out");
  args.ExpectNothingLeft();

  Scene scene;
  try {
    scene.SceneBuffer = SceneRecordFromJson(ReadJson(input));
  } catch (const SceneJsonError& e) {
    PrintError("cannot import " + (input == "-" ? std::string("standard input") : input) + ": " +
               e.what() + "; nothing was written");
    return ExitUsage;
  }
  UnpackSceneRecord(scene);
  return WriteOutputScene(scene, output) ? ExitOk : ExitWriteFailed;
}
