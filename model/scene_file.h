#pragma once
// Reading and writing scene files through the scene's one record buffer.

#include <string>

#include "model/atomic_file_write.h"
#include "model/scene.h"

// Reads exactly 3776 bytes of an existing file into session.SceneBuffer. Returns 0, or the
// error number when the file cannot be opened (nothing changes then). A file shorter
// than the record raises InOutError 100; a longer one is read from its start. Never
// changes the taon state: the caller unpacks after a successful read.
int ReadSceneFile(SceneSession& session, const std::string& fileName);

// Packs the taon state into session.SceneBuffer and writes the 3776 bytes to fileName,
// replacing any previous file only once everything was written. Raises InOutError on
// failure.
void WriteSceneFile(const TaonState& taons, SceneSession& session, const std::string& fileName,
                    const WriteFaults& faults = {});

// ReadSceneFile, then UnpackSceneRecord; an open failure is raised as InOutError.
void LoadSceneFile(Scene& scene, const std::string& fileName);
