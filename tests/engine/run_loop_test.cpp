/*
 * Drives RunLoop over small scenes with hand-made hooks and checks how many passes it makes, where
 * it stops, which step number it leaves, and when changed settings and faults take hold. Each test
 * ends the run from ProcessEvents, either by setting Stopped at a chosen step or by making the
 * next pass fault.
 */
#include "engine/run_loop.h"

#include <gtest/gtest.h>

#include "engine/fp_fault.h"
#include "engine/time_step.h"
#include "tests/support/scene_builders.h"

namespace {

// Hooks that count the passes shown and set Stopped in the pass numbered stopAt.
struct CountingHooks {
  CountingHooks(Scene& s, int stop) : scene(s), stopAt(stop) {}
  Scene& scene;
  int stopAt;
  int shown = 0;
  int settingsRead = 0;
  EngineSettings settings;

  // Each lambda captures this, so the object must outlive the hooks, and a test can read or change
  // settings and the counters while the loop runs.
  RunLoopHooks Hooks() {
    RunLoopHooks hooks;
    hooks.ReadSettings = [this] {
      ++settingsRead;
      return settings;
    };
    hooks.ShowPass = [this] { ++shown; };
    hooks.ProcessEvents = [this] {
      if (scene.StepNumber == stopAt) scene.Stopped = true;
    };
    return hooks;
  }
};

TEST(RunLoop, RunsUntilStoppedCountingFromTheFirstStep) {
  Scene scene = TwoTaonScene();
  scene.StepNumber = 7;
  CountingHooks counting{scene, 10};
  // Starting from 7 and stopping at 10 gives passes 8, 9 and 10, so there are three passes shown
  // and three reads of the settings, one per pass.
  RunLoop(scene, scene.StepNumber, counting.Hooks());
  EXPECT_EQ(scene.StepNumber, 10);
  EXPECT_EQ(counting.shown, 3);
  EXPECT_EQ(counting.settingsRead, 3);
  EXPECT_GT(scene.X[1], 0);
}

TEST(RunLoop, AlwaysDoesOnePass) {
  Scene scene = TwoTaonScene();
  scene.Stopped = true;
  CountingHooks counting{scene, -1};
  RunLoop(scene, 0, counting.Hooks());
  EXPECT_EQ(scene.StepNumber, 1);
  EXPECT_EQ(counting.shown, 1);
}

TEST(RunLoop, ItsCounterOverwritesAStepNumberResetMeanwhile) {
  Scene scene = TwoTaonScene();
  RunLoopHooks hooks;
  int passes = 0;
  hooks.ReadSettings = [] { return EngineSettings{}; };
  hooks.ShowPass = [] {};
  hooks.ProcessEvents = [&] {
    if (++passes == 2) scene.StepNumber = 0;  // an Open while running
    if (passes == 3) scene.Stopped = true;
  };
  // The passes store 6 and then 7, and the reset to 0 in the second pass does not last: the third
  // pass stores the loop's own count of 8, not 1.
  RunLoop(scene, 5, hooks);
  EXPECT_EQ(scene.StepNumber, 8);
}

TEST(RunLoop, SettingsChangedBetweenPassesTakeEffect) {
  Scene scene = TwoTaonScene();
  CountingHooks counting{scene, 3};
  RunLoopHooks hooks = counting.Hooks();
  hooks.ShowPass = [&] { counting.settings.Blockade = scene.StepNumber >= 1; };
  RunLoop(scene, 0, hooks);
  Scene once = TwoTaonScene();
  StepScene(once, once, EngineSettings{});
  EXPECT_EQ(scene.X[1], once.X[1]);  // moved in pass 1 only
}

TEST(RunLoop, FaultLeavesWithTheLastCompletePassCounted) {
  Scene scene = TwoTaonScene();
  int shown = 0;
  RunLoopHooks hooks;
  hooks.ReadSettings = [] { return EngineSettings{}; };
  hooks.ShowPass = [&] { ++shown; };
  hooks.ProcessEvents = [&] {
    if (scene.StepNumber == 2) scene.B1 = 0;  // the next pass divides by zero
  };
  EXPECT_THROW(RunLoop(scene, 0, hooks), FloatingPointFault);
  // The third pass faults, so it neither adds to the step number nor reaches ShowPass.
  EXPECT_EQ(scene.StepNumber, 2);
  EXPECT_EQ(shown, 2);
}

}  // namespace
