#pragma once
// The session around a scene: whether a run goes on, the file names, and the record buffer
// every scene file read and write goes through.

#include <string>

#include "model/scene_record.h"

struct SceneSession {
  bool Stopped = false;         // no run loop runs, or the running one was asked to end
  std::string LastFileName;     // the name held in the start file
  std::string CurrentFileName;  // where Save writes; the commentary name derives from it

  TSceneRecord SceneBuffer{};  // the one buffer every scene file read and write goes through
};
