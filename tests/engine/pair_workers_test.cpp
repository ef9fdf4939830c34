// The helper threads of a pass: what they form must not depend on which thread formed it,
// and their fault flags must reach the caller.

#include "engine/pair_workers.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <memory>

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

  // What a pass forms, by the calling thread alone and by the helpers alone. The caller
  // adds its rows to the sums at once while helpers store theirs, so only the
  // accelerations are compared.
  struct Formed {
    PairAddends addends;
    PassAccelerations accel;
  };
  std::unique_ptr<Formed> ByCaller(const Scene& scene) {
    auto formed = Cleared();
    PassWork work;
    StartPass(present, work, formed->accel);
    FormAccelerations(scene, constants, present, work, formed->addends, formed->accel,
                      RowEnd::Front);
    return formed;
  }
  std::unique_ptr<Formed> ByHelpers(const Scene& scene, int& flags) {
    auto formed = Cleared();
    flags = workers.FormAccelerations(scene, constants, present, formed->addends, formed->accel,
                                      /*callerWorks=*/false);
    return formed;
  }

  static std::unique_ptr<Formed> Cleared() {
    auto formed = std::make_unique<Formed>();
    std::memset(static_cast<void*>(formed.get()), 0, sizeof(Formed));
    return formed;
  }
  static bool SameBytes(const Formed& a, const Formed& b) {
    return std::memcmp(&a.accel, &b.accel, sizeof(PassAccelerations)) == 0;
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
  EXPECT_FALSE(SameBytes(*byCaller, *toNearest));  // the rounding did change the sums
}

}  // namespace
