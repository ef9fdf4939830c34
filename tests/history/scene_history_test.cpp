// The history: any position reached again is the very state of the original run, with the
// settings it ran with, across changes of settings, edits, faults and thinning.

#include "history/scene_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/fp_fault.h"
#include "engine/time_step.h"
#include "tests/support/recorded_passes.h"
#include "tests/support/scene_builders.h"
#include "tests/support/scene_compare.h"

namespace {

constexpr double PassSeconds = 0.001;  // each pass takes this long on the test clock

// A clock that advances by a pass at every reading: AfterPass reads it one reading after
// BeforePass, so every pass takes PassSeconds.
HistoryClock TestClock() {
  auto now = std::make_shared<double>(0);
  return [now] { return *now += PassSeconds; };
}

HistoryLimits EveryTenPasses(std::size_t budget = std::size_t{64} << 20) {
  return HistoryLimits{budget, 9.5 * PassSeconds};
}

// Runs passes as the window does, telling history (when given) about each, applying the
// changes before the passes they name. Returns the state after every complete pass
// (element 0: the start). A fault ends the run.
std::vector<Recorded> RunRecorded(Scene& scene, EngineSettings& engine, SceneHistory* history,
                                  std::int64_t passes, const std::vector<Change>& changes = {}) {
  std::vector<Recorded> states{{TakePassState(scene, scene), TakeRunSettings(scene, engine)}};
  for (std::int64_t pass = 1; pass <= passes; ++pass) {
    for (const Change& change : changes)
      if (change.before == pass) change.apply(scene, engine);
    if (history) history->BeforePass(scene, scene, engine);
    try {
      StepScene(scene, scene, engine);
    } catch (const FloatingPointFault&) {
      return states;
    }
    scene.StepNumber += 1;
    if (history) history->AfterPass(scene, scene);
    states.push_back({TakePassState(scene, scene), TakeRunSettings(scene, engine)});
  }
  return states;
}

// Positions in an order that replays from checkpoints, from the cursor, back and forth.
std::vector<std::int64_t> ShuffledPositions(std::int64_t last) {
  std::vector<std::int64_t> positions;
  for (std::int64_t p = 0; p <= last; ++p) positions.push_back(p);
  SplitMix64 random(19);
  for (std::size_t n = positions.size() - 1; n > 0; --n)
    std::swap(positions[n],
              positions[static_cast<std::size_t>(random.Below(static_cast<int>(n + 1)))]);
  return positions;
}

std::vector<Change> ChangesOfEverySetting() {
  return {
      {90, [](Scene& s, EngineSettings&) { s.dt = 0.0007L; }},
      {150, [](Scene&, EngineSettings& e) { e.Formula = Formula::PE; }},
      {151, [](Scene& s, EngineSettings&) { s.A1 = 1.75L; }},
      {220, [](Scene& s, EngineSettings& e) { e.Formula = Formula::PES, s.F2 = 2.5L; }},
      {260, [](Scene&, EngineSettings& e) { e.T2Off = true, e.Split = Split::Last15; }},
      {300, [](Scene&, EngineSettings& e) { e.Blockade = true, e.Scope = Scope::Taoscope; }},
      {340, [](Scene& s, EngineSettings& e) { e.Formula = Formula::E, s.dt = 0.0012L; }},
  };
}

TEST(SceneHistory, EveryPositionIsTheUninterruptedRunsStateWithItsSettings) {
  Scene original = RandomScene(7, 14);
  EngineSettings engine;
  SceneHistory history(EveryTenPasses(), TestClock());
  history.Start(original, original, engine);
  Scene plain = original;
  EngineSettings plainEngine = engine;
  RunRecorded(original, engine, &history, 400, ChangesOfEverySetting());
  const std::vector<Recorded> expected =
      RunRecorded(plain, plainEngine, nullptr, 400, ChangesOfEverySetting());

  ASSERT_EQ(history.Last(), 400);
  EXPECT_LE(history.CheckpointCount(), 41u);
  for (const std::int64_t p : ShuffledPositions(history.Last()))
    ASSERT_EQ(Difference(history.At(p), expected[static_cast<std::size_t>(p)]), "")
        << "position " << p;
}

TEST(SceneHistory, GoingBackDropsTheLaterHistoryWhenTheNextRunStarts) {
  Scene scene = RandomScene(3, 10);
  EngineSettings engine;
  SceneHistory history(EveryTenPasses(), TestClock());
  history.Start(scene, scene, engine);
  RunRecorded(scene, engine, &history, 200, ChangesOfEverySetting());

  history.GoBack(120);
  EXPECT_EQ(history.Last(), 200);  // still there until the next run
  EXPECT_EQ(history.Current(), 120);
  const SceneHistory::Moment back = history.At(120);
  PutPassState(back.state, scene, scene);
  PutScalars(back.settings, scene);
  engine = back.settings.engine;
  RunRecorded(scene, engine, &history, 50, {{1, [](Scene& s, EngineSettings&) { s.C2 = 0.9L; }}});
  EXPECT_EQ(history.Last(), 170);

  // The same road without a history: 120 passes, the change, 50 passes.
  Scene plain = RandomScene(3, 10);
  EngineSettings plainEngine;
  std::vector<Recorded> expected =
      RunRecorded(plain, plainEngine, nullptr, 120, ChangesOfEverySetting());
  const std::vector<Recorded> rest = RunRecorded(
      plain, plainEngine, nullptr, 50, {{1, [](Scene& s, EngineSettings&) { s.C2 = 0.9L; }}});
  expected.insert(expected.end(), rest.begin() + 1, rest.end());
  for (const std::int64_t p : ShuffledPositions(history.Last()))
    ASSERT_EQ(Difference(history.At(p), expected[static_cast<std::size_t>(p)]), "")
        << "position " << p;
}

TEST(SceneHistory, AChangeOfTheSceneBetweenPassesIsAPositionOfItsOwn) {
  Scene scene = RandomScene(11, 8);
  EngineSettings engine;
  SceneHistory history(EveryTenPasses(), TestClock());
  history.Start(scene, scene, engine);
  RunRecorded(scene, engine, &history, 45);
  for (int k = 1; k <= Scene::TaonCount; ++k)  // the velocities zeroed between two runs
    scene.Ux[k] = scene.Uy[k] = scene.Uz[k] = scene.Uxn[k] = scene.Uyn[k] = scene.Uzn[k] = 0;
  const PassState zeroed = TakePassState(scene, scene);
  RunRecorded(scene, engine, &history, 30);

  ASSERT_EQ(history.Last(), 76);  // 45 passes, the change, 30 passes
  EXPECT_TRUE(SceneHoldsState(scene, scene, history.At(76).state));
  Scene atChange = scene;
  PutPassState(history.At(46).state, atChange, atChange);
  EXPECT_TRUE(SceneHoldsState(atChange, atChange, zeroed));
  EXPECT_EQ(history.At(46).state.StepNumber, history.At(45).state.StepNumber);
  PutPassState(history.At(60).state, atChange, atChange);
  Scene plain = scene;
  PutPassState(zeroed, plain, plain);
  RunRecorded(plain, engine, nullptr, 14);
  EXPECT_EQ(FirstDifference(atChange, plain), "");
}

// A pass that faults is not recorded: the history ends at the last complete pass, and once
// the user mends the setting the run goes on from there.
TEST(SceneHistory, AFaultEndsTheHistoryAtTheLastCompletePass) {
  Scene scene = RandomScene(5, 6);
  scene.B1 = 1;
  EngineSettings engine;
  SceneHistory history(EveryTenPasses(), TestClock());
  history.Start(scene, scene, engine);
  const std::vector<Change> fault = {{73, [](Scene& s, EngineSettings&) { s.B1 = 0; }}};
  const std::vector<Recorded> before = RunRecorded(scene, engine, &history, 100, fault);
  ASSERT_EQ(before.size(), 73u);  // passes 1..72 complete; pass 73 divides by zero
  EXPECT_EQ(history.Last(), 72);
  EXPECT_EQ(history.At(72).state.StepNumber, 72);
  EXPECT_EQ(Difference(history.At(72), before[72]), "");
  EXPECT_EQ(Difference(history.At(37), before[37]), "");

  scene.B1 = 1;
  const std::vector<Recorded> after = RunRecorded(scene, engine, &history, 20);
  ASSERT_EQ(history.Last(), 92);
  for (std::int64_t p = 72; p <= 92; ++p)
    ASSERT_EQ(Difference(history.At(p), after[static_cast<std::size_t>(p - 72)]), "") << p;
}

TEST(SceneHistory, ThinningKeepsTheBudgetAndRecentHistoryDense) {
  const std::size_t budget =
      sizeof(SceneHistory) + 24 * (sizeof(Checkpoint) + 48) + 4 * (sizeof(RunSettings) + 48);
  Scene scene = RandomScene(2, 5);
  EngineSettings engine;
  SceneHistory history(EveryTenPasses(budget), TestClock());
  history.Start(scene, scene, engine);
  Scene plain = scene;
  EngineSettings plainEngine;
  RunRecorded(scene, engine, &history, 3000,
              {{1500, [](Scene& s, EngineSettings&) { s.dt = 0.0005L; }}});
  const std::vector<Recorded> expected =
      RunRecorded(plain, plainEngine, nullptr, 3000,
                  {{1500, [](Scene& s, EngineSettings&) { s.dt = 0.0005L; }}});

  EXPECT_LE(history.MemoryUsed(), budget);
  const Checkpoints& held = history.CheckpointsHeld();
  ASSERT_GE(held.size(), 20u);
  EXPECT_EQ(held.begin()->first, 0);  // the start is never thinned
  const auto newest = std::prev(held.end());
  const std::int64_t recentGap = newest->first - std::prev(newest)->first;
  const std::int64_t oldGap = std::next(held.begin(), 2)->first - std::next(held.begin())->first;
  EXPECT_EQ(recentGap, 10);
  EXPECT_GT(oldGap, 8 * recentGap);
  for (std::int64_t p = 0; p <= 3000; p += 37)
    ASSERT_EQ(Difference(history.At(p), expected[static_cast<std::size_t>(p)]), "")
        << "position " << p;
}

}  // namespace
