// The helper threads of a pass: what they form must not depend on which thread formed it,
// their fault flags must reach the caller, and the caller must not wait for a helper that
// is held up, however long.

#include "engine/pair_workers.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cfenv>
#include <chrono>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "engine/pass_constants.h"
#include "tests/support/scene_builders.h"

namespace {

constexpr double Patient = std::numeric_limits<double>::infinity();

// The constants and present taons of a pass over scene.
struct PassInputs {
  PassInputs(const Scene& scene, Formula formula) {
    EngineSettings settings;
    settings.Formula = formula;
    constants = SettingsOfPass(settings);
    const bool bothGroupsAct[2] = {true, true};
    FormGroupConstants(scene, bothGroupsAct, constants);
    for (int k = 1; k <= Scene::TaonCount; ++k)
      if (scene.Present(k)) present.taon[present.count++] = k;
  }
  PassConstants constants;
  PresentTaons present;
};

std::unique_ptr<PassAccelerations> Cleared() {
  auto formed = std::make_unique<PassAccelerations>();
  std::memset(static_cast<void*>(formed.get()), 0, sizeof(PassAccelerations));
  return formed;
}

bool SameBytes(const PassAccelerations& a, const PassAccelerations& b) {
  return std::memcmp(&a, &b, sizeof(PassAccelerations)) == 0;
}

// The accelerations of a pass formed by the calling thread alone.
std::unique_ptr<PassAccelerations> ByCaller(const Scene& scene, const PassInputs& in) {
  auto formed = Cleared();
  FormAccelerationsAlone(PositionsOf(scene), in.constants, in.present, *formed);
  return formed;
}

// Helpers whose work is always used: the caller waits for whatever they took, and starts on
// its own rows only once a helper took one, so that every pass has rows of the helpers
// however the machine schedules the threads.
struct HelpersFirst {
  std::atomic<int> rows{0};  // taken by the helpers in the current pass
  HelperSeam Seam() {
    HelperSeam seam;
    seam.holdUp = [this](int, HelperTask task) {
      if (task == HelperTask::Row) rows.fetch_add(1);
    };
    seam.callerHoldUp = [this] {
      while (rows.load() == 0) std::this_thread::yield();
    };
    seam.patience = Patient;
    return seam;
  }
};

// One pass with the helpers, once every helper has checked in from the last one.
int FormWith(PairWorkers& workers, const Scene& scene, const PassInputs& in,
             PassAccelerations& formed, HelpersFirst& first) {
  while (!workers.Idle()) std::this_thread::yield();
  first.rows = 0;  // count the rows of this pass only
  return workers.FormAccelerations(scene, in.constants, in.present, formed);
}

// What the helpers deliver is used, so every pass must be what the caller forms alone.
TEST(PairWorkers, WhatTheHelpersDeliverIsWhatTheCallerForms) {
  for (int helpers : {1, 2, 3}) {
    HelpersFirst first;
    PairWorkers workers(helpers, first.Seam());
    for (Formula formula : {Formula::E, Formula::PE, Formula::PES}) {
      const Scene scene = RandomScene(51, 40, /*spread=*/true);
      const PassInputs in(scene, formula);
      const auto byCaller = ByCaller(scene, in);
      for (int pass = 0; pass < 3; ++pass) {
        auto formed = Cleared();
        EXPECT_EQ(FormWith(workers, scene, in, *formed, first), 0);
        EXPECT_TRUE(SameBytes(*formed, *byCaller))
            << helpers << " helpers, formula " << static_cast<int>(formula) << ", pass " << pass;
      }
    }
  }
}

// A pass with rows of the helpers; returns the fault flags they delivered.
int FlagsOfAPassWithHelperRows(const Scene& scene, const PassInputs& in,
                               PassAccelerations& formed) {
  HelpersFirst first;
  PairWorkers workers(2, first.Seam());
  return FormWith(workers, scene, in, formed, first);
}

TEST(PairWorkers, HelpersReportTheirFaultFlags) {
  Scene scene = RandomScene(52, 60);
  scene.B1 = scene.B2 = -1e5L;  // exp(1e5 / r) overflows for every pair
  const PassInputs in(scene, Formula::E);
  auto formed = Cleared();
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_NE(FlagsOfAPassWithHelperRows(scene, in, *formed) & FE_OVERFLOW, 0);
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(PairWorkers, HelpersRoundAsTheCallerDoes) {
  const Scene scene = RandomScene(53, 60);
  const PassInputs in(scene, Formula::PE);
  const auto toNearest = ByCaller(scene, in);
  const int rounding = std::fegetround();
  std::fesetround(FE_UPWARD);
  auto formed = Cleared();
  FlagsOfAPassWithHelperRows(scene, in, *formed);
  const auto byCaller = ByCaller(scene, in);
  std::fesetround(rounding);
  EXPECT_TRUE(SameBytes(*formed, *byCaller));
  EXPECT_FALSE(SameBytes(*byCaller, *toNearest));  // the rounding did change the sums
}

// Helpers held up as other work of the machine holds them: a little, far too long, or
// until the pass is over. The caller forms what they took itself and drops what they
// deliver late, so every pass comes out as the caller alone forms it, and no pass waits
// for a helper that is held until it ends.
struct HeldUpCase {
  const char* name;
  int helpers;
  std::chrono::microseconds rowDelay, sumDelay;
  bool onlyHelper0;  // one slow helper among several
  bool heldUntilThePassEnds;
};

class PairWorkersHeldUp : public ::testing::TestWithParam<HeldUpCase> {};

TEST_P(PairWorkersHeldUp, EveryPassIsTheCallersAlone) {
  const HeldUpCase& c = GetParam();
  std::atomic<bool> passOver{false};
  HelperSeam seam;
  seam.holdUp = [&](int helper, HelperTask task) {
    if (c.onlyHelper0 && helper != 0) return;
    if (c.heldUntilThePassEnds) {
      while (!passOver.load()) std::this_thread::yield();
      return;
    }
    const auto delay = task == HelperTask::Row ? c.rowDelay : c.sumDelay;
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
  };
  PairWorkers workers(c.helpers, seam);
  for (int round = 0; round < 6; ++round) {
    const Formula formula = std::array{Formula::E, Formula::PE, Formula::PES}[round % 3];
    const Scene scene = RandomScene(100 + round, round < 3 ? 60 : 17, /*spread=*/true);
    const PassInputs in(scene, formula);
    const auto byCaller = ByCaller(scene, in);
    // Passes in a row, as a run makes them: helpers still polling from the last one take
    // part from the start.
    for (int pass = 0; pass < 3; ++pass) {
      while (!workers.Idle()) std::this_thread::yield();
      passOver = false;  // only now: a helper of the last pass may still be looking
      auto formed = Cleared();
      EXPECT_EQ(workers.FormAccelerations(scene, in.constants, in.present, *formed), 0);
      passOver = true;
      EXPECT_TRUE(SameBytes(*formed, *byCaller)) << "round " << round << ", pass " << pass;
    }
  }
}

using std::chrono::microseconds;
const HeldUpCase HeldUpCases[] = {
    {"NothingHeldUp", 1, microseconds(0), microseconds(0), false, false},
    {"RowsALittleLate", 1, microseconds(20), microseconds(0), false, false},
    {"RowsFarTooLate", 1, microseconds(2000), microseconds(0), false, false},
    {"SumsFarTooLate", 1, microseconds(0), microseconds(2000), false, false},
    {"TwoHelpersRowsLate", 2, microseconds(300), microseconds(0), false, false},
    {"ThreeHelpersSumsLate", 3, microseconds(0), microseconds(500), false, false},
    {"OneSlowHelperAmongThree", 3, microseconds(2000), microseconds(2000), true, false},
    {"OneHelperHeldUntilThePassEnds", 1, microseconds(0), microseconds(0), false, true},
    {"OneOfThreeHeldUntilThePassEnds", 3, microseconds(0), microseconds(0), true, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, PairWorkersHeldUp, ::testing::ValuesIn(HeldUpCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
