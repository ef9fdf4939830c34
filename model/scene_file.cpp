/*
 * ReadSceneFile fills the session's record buffer from a file, and LoadSceneFile then unpacks that
 * buffer into the taon state. WriteSceneFile packs the taon state into the same buffer before
 * writing it.
 */
#include "model/scene_file.h"

#include <cstring>

#include "model/atomic_file_write.h"
#include "model/file_reading.h"
#include "model/io_error.h"

int ReadSceneFile(SceneSession& session, const std::string& fileName) {
  std::string bytes;
  if (const int err = ReadFileStart(fileName, SceneRecordSize, bytes)) return err;
  // The copy below only happens after this check, so a short file leaves the buffer as it was.
  if (bytes.size() < SceneRecordSize) throw InOutError(IoReadBeyondEnd);
  std::memcpy(&session.SceneBuffer, bytes.data(), SceneRecordSize);
  return 0;
}

void WriteSceneFile(const TaonState& taons, SceneSession& session, const std::string& fileName,
                    const WriteFaults& faults) {
  // Packing leaves the gap bytes untouched, so the file gets whatever the last read put there.
  PackSceneRecord(taons, session);
  WriteFileReplacing(fileName, &session.SceneBuffer, SceneRecordSize, faults);
}

void LoadSceneFile(Scene& scene, const std::string& fileName) {
  if (const int err = ReadSceneFile(scene, fileName)) throw InOutError(err);
  UnpackSceneRecord(scene);
}
