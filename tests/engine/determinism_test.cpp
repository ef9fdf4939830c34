/*
 * Checks that stepping a fixed random scene can be repeated exactly. Under each of three formula,
 * scope and split settings, 40 passes must write a scene file whose FNV-1a hash matches the hash
 * recorded for that case. A run saved after 20 passes, loaded into a fresh scene and finished must
 * also write the same bytes as the uninterrupted run. Each case supplies both the settings and the
 * expected hash, and the fixture's TempDir holds the written files.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/time_step.h"
#include "model/scene_file.h"
#include "tests/support/scene_builders.h"
#include "tests/support/temp_dir.h"

namespace {

// Standard 64-bit FNV-1a: each byte is XORed into the hash, which is then multiplied by the FNV
// prime. It starts from the FNV offset basis.
std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

struct DeterminismCase {
  const char* name;
  Formula formula;
  Scope scope;
  int split;
  std::uint64_t fileHash;  // of the scene file after the passes: the same on every processor
};

class DeterminismTest : public ::testing::TestWithParam<DeterminismCase> {
 protected:
  // Both tests use this count; the half-way test runs Passes / 2 = 20 passes before saving and 20
  // after loading.
  static constexpr int Passes = 40;
  EngineSettings Settings() const {
    EngineSettings settings;
    settings.Formula = GetParam().formula;
    settings.Scope = GetParam().scope;
    settings.Split = static_cast<Split>(GetParam().split);
    return settings;
  }
  // A fixed seed, so that every test and every case starts from the same scene.
  static Scene Start() { return RandomScene(2026, 12, /*spread=*/true); }
  TempDir dir;
};

// The same scene and passes give the same file on every build, whatever its type.
TEST_P(DeterminismTest, FixedRunGivesAFixedFile) {
  Scene scene = Start();
  for (int pass = 0; pass < Passes; ++pass) StepScene(scene, scene, Settings());
  WriteSceneFile(scene, scene, dir.File("run.kes2"));
  const std::uint64_t hash = Fnv1a(ReadBytes(dir.File("run.kes2")));
  // The hash is printed in hex, so a failing run shows the value it actually produced.
  EXPECT_EQ(hash, GetParam().fileHash) << std::hex << "0x" << hash;
}

// Saving half-way, loading and finishing equals the uninterrupted run, bit for bit.
TEST_P(DeterminismTest, RunSavedHalfWayAndFinishedEqualsTheWholeRun) {
  Scene whole = Start();
  for (int pass = 0; pass < Passes; ++pass) StepScene(whole, whole, Settings());
  WriteSceneFile(whole, whole, dir.File("whole.kes2"));

  Scene half = Start();
  for (int pass = 0; pass < Passes / 2; ++pass) StepScene(half, half, Settings());
  WriteSceneFile(half, half, dir.File("half.kes2"));
  Scene resumed;
  // The resumed run starts from an empty Scene, so everything the remaining passes need must come
  // back from the file.
  LoadSceneFile(resumed, dir.File("half.kes2"));
  for (int pass = 0; pass < Passes / 2; ++pass) StepScene(resumed, resumed, Settings());
  WriteSceneFile(resumed, resumed, dir.File("resumed.kes2"));

  EXPECT_EQ(ReadBytes(dir.File("resumed.kes2")), ReadBytes(dir.File("whole.kes2")));
}

// The case name becomes the test name, and the split is given as a number that Settings() casts to
// Split.
INSTANTIATE_TEST_SUITE_P(
    Formulas, DeterminismTest,
    ::testing::Values(
        DeterminismCase{"E", Formula::E, Scope::Gravoscope, 30, 0xc78b9103b2eec6faull},
        DeterminismCase{"PE_Taoscope", Formula::PE, Scope::Taoscope, 15, 0xce6104f432b3383full},
        DeterminismCase{"PES_Split10", Formula::PES, Scope::Gravoscope, 10, 0xfc48890aa2924db4ull}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
