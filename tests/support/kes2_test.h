#pragma once
// A fixture for tests that run the kes2 tool on scene files in a fresh folder. The test
// target defines KES2_PATH, the path of the kes2 it tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/scene_file.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

class Kes2Test : public ::testing::Test {
 protected:
  // Writes scene as dir/name and returns the path.
  std::string Save(Scene scene, const std::string& name) {
    WriteSceneFile(scene, scene, dir.File(name));
    return dir.File(name);
  }
  static Scene Load(const std::string& path) {
    Scene scene;
    LoadSceneFile(scene, path);
    return scene;
  }
  // kes2 with the given words, behind an optional prefix command (prlimit, timeout, sh).
  static CommandResult Kes2(const std::vector<std::string>& args,
                            const std::vector<std::string>& prefix = {}) {
    return RunCommand(KES2_PATH, args, prefix);
  }
  TempDir dir;
};
