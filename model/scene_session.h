#pragma once
// The session around a scene: the file names, and the record buffer
// every scene file read and write goes through.

#include <string>

#include "model/scene_record.h"

struct SceneSession {
  std::string LastFileName;     // the name held in the start file
  std::string CurrentFileName;  // where Save writes; the commentary name derives from it

  TSceneRecord SceneBuffer{};  // the one buffer every scene file read and write goes through
};
