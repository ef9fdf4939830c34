// Any text as a scene's JSON: it is refused with a place, or read; what is read, exported
// and imported again gives the same record byte for byte, and exporting that again gives
// the same text.

#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "scene_json/scene_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)IsSceneJson(text);
  TSceneRecord record;
  try {
    record = SceneRecordFromJson(text);
  } catch (const SceneJsonError& e) {
    const std::string message = e.what();
    FUZZ_CHECK(message.find(": ") != std::string::npos && message.find(": ") > 0,
               "a refusal without its place: " + message);
    return 0;
  }
  const std::string exported = SceneRecordToJson(record);
  FUZZ_CHECK(IsSceneJson(exported), "an export does not count as a scene in JSON");
  const TSceneRecord again = SceneRecordFromJson(exported);
  FUZZ_CHECK(std::memcmp(&record, &again, sizeof record) == 0,
             "import, export and import gave other bytes");
  FUZZ_CHECK(SceneRecordToJson(again) == exported, "export of the same bytes differs");
  return 0;
}
