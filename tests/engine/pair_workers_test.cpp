// The helper threads of a pass: what they form must not depend on which thread formed it,
// and their fault flags must reach the caller.

#include "engine/pair_workers.h"

#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <chrono>
#include <cstring>
#include <memory>

#include "engine/pass_constants.h"
#include "tests/support/scene_builders.h"

namespace {

class PairWorkersTest : public ::testing::Test {
 protected:
  void Prepare(const Scene& scene, Formula formula) {
    EngineSettings settings;
    settings.Formula = formula;
    constants = SettingsOfPass(settings);
    const bool bothGroupsAct[2] = {true, true};
    FormGroupConstants(scene, bothGroupsAct, constants);
    present.count = 0;
    for (int k = 1; k <= Scene::TaonCount; ++k)
      if (scene.Present(k)) present.taon[present.count++] = k;
  }

  // The accelerations of a pass, formed by the calling thread alone and by the helpers
  // alone.
  std::unique_ptr<PassAccelerations> ByCaller(const Scene& scene) {
    auto formed = Cleared();
    FormAccelerationsAlone(PositionsOf(scene), constants, present, *formed);
    return formed;
  }
  std::unique_ptr<PassAccelerations> ByHelpers(const Scene& scene, int& flags) {
    auto formed = Cleared();
    flags = workers.FormAccelerations(scene, constants, present, *formed, /*callerWorks=*/false);
    return formed;
  }

  static std::unique_ptr<PassAccelerations> Cleared() {
    auto formed = std::make_unique<PassAccelerations>();
    std::memset(static_cast<void*>(formed.get()), 0, sizeof(PassAccelerations));
    return formed;
  }
  static bool SameBytes(const PassAccelerations& a, const PassAccelerations& b) {
    return std::memcmp(&a, &b, sizeof(PassAccelerations)) == 0;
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

// Helpers held up make the caller form rows and sums they took, and drop what they deliver
// late; from nothing held up to helpers far slower than the caller, every pass must come
// out as the caller alone forms it.
TEST_F(PairWorkersTest, CallerAndHelpersTogetherFormWhatTheCallerForms) {
  using std::chrono::microseconds;
  const HelperHoldUps holdUps[] = {
      {},                                     // nothing held up
      {microseconds(20), microseconds(0)},    // rows a little late
      {microseconds(2000), microseconds(0)},  // rows far too late
      {microseconds(0), microseconds(2000)},  // sums far too late
  };
  for (const auto& holdUp : holdUps) {
    PairWorkers heldUp(1, holdUp);
    for (int round = 0; round < 6; ++round) {
      const Formula formula = std::array{Formula::E, Formula::PE, Formula::PES}[round % 3];
      const Scene scene = RandomScene(100 + round, round < 3 ? 60 : 17, /*spread=*/true);
      Prepare(scene, formula);
      const auto byCaller = ByCaller(scene);
      // Passes in a row, as a run makes them: helpers still polling from the last one
      // take part from the start.
      for (int pass = 0; pass < 4; ++pass) {
        auto together = Cleared();
        EXPECT_EQ(heldUp.FormAccelerations(scene, constants, present, *together), 0);
        EXPECT_TRUE(SameBytes(*together, *byCaller))
            << "rows held up " << holdUp.row.count() << " us, sums " << holdUp.sum.count()
            << " us, round " << round << ", pass " << pass;
      }
    }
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
