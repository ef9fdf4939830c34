// The helper threads of the pair phase: what they form must not depend on which thread
// formed it, and their fault flags must reach the caller.

#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <memory>

#include "engine/pair_workers.h"
#include "engine/pass_constants.h"
#include "tests/support/scene_builders.h"

namespace {

class PairWorkersTest : public ::testing::Test {
 protected:
  void Prepare(const Scene& scene, Formula formula) {
    EngineSettings settings;
    settings.formula = formula;
    constants = SettingsOfPass(settings);
    const bool bothGroupsAct[2] = {true, true};
    FormGroupConstants(scene, bothGroupsAct, constants);
    present.count = 0;
    for (int k = 1; k <= Scene::TaonCount; ++k)
      if (scene.Present(k)) present.taon[present.count++] = k;
  }

  // The addends formed by the calling thread alone, and by the helpers alone.
  std::unique_ptr<PairAddends> ByCaller(const Scene& scene) {
    auto out = Cleared();
    std::atomic<int> nextRow{0};
    FormPairAddends(scene, constants, present, nextRow, *out);
    return out;
  }
  std::unique_ptr<PairAddends> ByHelpers(const Scene& scene, int& flags) {
    auto out = Cleared();
    flags = workers.FormPairAddends(scene, constants, present, *out, /*callerWorks=*/false);
    return out;
  }

  static std::unique_ptr<PairAddends> Cleared() {
    auto out = std::make_unique<PairAddends>();
    std::memset(static_cast<void*>(out.get()), 0, sizeof(PairAddends));
    return out;
  }
  static bool SameBytes(const PairAddends& a, const PairAddends& b) {
    return std::memcmp(&a, &b, sizeof(PairAddends)) == 0;
  }

  PairWorkers workers{2};
  PassConstants constants;
  PresentTaons present;
};

TEST_F(PairWorkersTest, HelpersFormWhatTheCallerForms) {
  for (Formula formula : {Formula::E, Formula::PE, Formula::PES}) {
    const Scene scene = RandomScene(51, 40, /*spread=*/true);
    Prepare(scene, formula);
    int flags = -1;
    const auto byHelpers = ByHelpers(scene, flags);
    EXPECT_EQ(flags, 0);
    EXPECT_TRUE(SameBytes(*byHelpers, *ByCaller(scene))) << static_cast<int>(formula);
  }
}

TEST_F(PairWorkersTest, HelpersReportTheirFaultFlags) {
  Scene scene = RandomScene(52, 20);
  scene.B1 = scene.B2 = -1e5L;  // exp(1e5 / r) overflows for every pair
  Prepare(scene, Formula::E);
  int flags = 0;
  ByHelpers(scene, flags);
  EXPECT_NE(flags & FE_OVERFLOW, 0);
}

TEST_F(PairWorkersTest, HelpersRoundAsTheCallerDoes) {
  const Scene scene = RandomScene(53, 30);
  Prepare(scene, Formula::PE);
  const auto toNearest = ByCaller(scene);
  const int rounding = std::fegetround();
  std::fesetround(FE_UPWARD);
  int flags = 0;
  const auto byHelpers = ByHelpers(scene, flags);
  const auto byCaller = ByCaller(scene);
  std::fesetround(rounding);
  EXPECT_TRUE(SameBytes(*byHelpers, *byCaller));
  EXPECT_FALSE(SameBytes(*byCaller, *toNearest));  // the rounding did change the addends
}

}  // namespace
