// Any bytes as a scene file: reading takes exactly the first 3776 bytes or reports a short
// file without touching the buffer; unpacking and packing again gives back every byte;
// writing and reading back is byte-identical; every value can be shown as kes2 info does.

#include <cstring>

#include "fuzz/fuzz_support.h"
#include "model/io_error.h"
#include "model/number_text.h"
#include "model/scene_file.h"

namespace {

void ShowEveryValue(Scene& scene) {
  for (const long double* value : scene.StoredScalars()) (void)FormatFloat(*value, ',');
  for (int i = 1; i <= Scene::TaonCount; ++i) {
    for (const Coordinates* array :
         {&scene.X, &scene.Y, &scene.Z, &scene.Ux, &scene.Uy, &scene.Uz}) {
      (void)FormatFloat((*array)[i]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string input = ScratchFile("in.kes2");
  static const std::string output = ScratchFile("out.kes2");
  PutFile(input, data, size);

  Scene scene;
  std::memset(&scene.SceneBuffer, 0x5A, sizeof scene.SceneBuffer);
  const TSceneRecord before = scene.SceneBuffer;
  try {
    FUZZ_CHECK(ReadSceneFile(scene, input) == 0, "an existing file did not open");
  } catch (const InOutError& e) {
    FUZZ_CHECK(size < SceneRecordSize && e.Number() == IoReadBeyondEnd,
               std::string("unexpected read error: ") + e.what());
    FUZZ_CHECK(std::memcmp(&scene.SceneBuffer, &before, SceneRecordSize) == 0,
               "a short file changed the record buffer");
    return 0;
  }
  FUZZ_CHECK(size >= SceneRecordSize, "a short file was read");
  FUZZ_CHECK(std::memcmp(&scene.SceneBuffer, data, SceneRecordSize) == 0,
             "the buffer does not hold the file's first 3776 bytes");

  UnpackSceneRecord(scene);
  ShowEveryValue(scene);
  std::memset(&scene.SceneBuffer, 0, sizeof scene.SceneBuffer);
  std::memcpy(scene.SceneBuffer.Gap1, data + 110, 2);
  std::memcpy(scene.SceneBuffer.Gap2, data + 3772, 4);
  WriteSceneFile(scene, scene, output);
  FUZZ_CHECK(GetFile(output) == std::string(reinterpret_cast<const char*>(data), SceneRecordSize),
             "the written file differs from the one read");
  return 0;
}
