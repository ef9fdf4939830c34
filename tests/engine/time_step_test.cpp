/*
 * Checks StepScene one pass at a time: exact values for two taons, what absent, blocked and edited
 * taons keep, and where a pass stops when the law faults. Each pass reads and writes the same
 * Scene. The tests show that a pass integrates into the next-step arrays and only then copies to
 * the current ones, so a fault partway leaves already integrated taons changed in Xn and the like,
 * with every current value as it was.
 */
#include "engine/time_step.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/fp_fault.h"
#include "exactmath/exact_math.h"
#include "tests/support/scene_builders.h"
#include "tests/support/scene_compare.h"

namespace {

// The kind of the fault a pass ends with, the taon it names and the message the user reads.
FaultKind FaultOf(Scene& scene, const EngineSettings& settings, int& taon,
                  std::string* message = nullptr) {
  // ADD_FAILURE records the failure without leaving the function, so a kind must still be returned
  // when the pass ends normally; taon and message are then left unchanged.
  try {
    StepScene(scene, scene, settings);
  } catch (const FloatingPointFault& fault) {
    taon = fault.Taon();
    if (message != nullptr) *message = fault.what();
    return fault.Kind();
  }
  ADD_FAILURE() << "the pass did not fault";
  return FaultKind::InvalidOperation;
}

TEST(TimeStep, OnePassOfTwoTaonsAtRest) {
  Scene scene = TwoTaonScene();
  StepScene(scene, scene, EngineSettings{});
  // Taon 1 at the origin and taon 2 at x = 1 start at rest. One pass gives velocity e^-1 times
  // 0.001 and a move of that velocity times 0.001, equal and opposite, and the exact comparisons
  // need the law's exponential to match Exp bit for bit.
  const long double u = Exp(-1.0L) * 0.001L;
  EXPECT_EQ(scene.Ux[1], u);
  EXPECT_EQ(scene.X[1], u * 0.001L);
  EXPECT_EQ(scene.Ux[2], -u);
  EXPECT_EQ(scene.X[2], 1 + (-u) * 0.001L);
  // X[2] was rounded when the tiny move was added to 1, so the mirror check allows 1e-19 instead
  // of asking for equality.
  EXPECT_NEAR(static_cast<double>(scene.X[2] - 1), static_cast<double>(-scene.X[1]), 1e-19);
  EXPECT_EQ(scene.DrawX[1], scene.X[1]);
  EXPECT_EQ(scene.Xn[2], scene.X[2]);
  EXPECT_EQ(scene.Uy[1], 0);
}

TEST(TimeStep, NothingPresentChangesNothing) {
  Scene scene = RandomScene(9, 6);
  scene.Exists.Fill(0);
  const Scene before = scene;
  StepScene(scene, scene, EngineSettings{});
  EXPECT_TRUE(SameEngineState(scene, before));
}

TEST(TimeStep, ZeroTimeStepMovesNothingButStillEvaluatesTheLaw) {
  Scene scene = RandomScene(10, 6);
  scene.dt = 0;
  const Scene before = scene;
  StepScene(scene, scene, EngineSettings{});
  // With dt zero nothing moves, yet the second pass with C2 zero still faults, so the law is
  // evaluated whatever the step.
  EXPECT_TRUE(SameEngineState(scene, before));
  scene.C2 = 0;
  int taon = 0;
  EXPECT_EQ(FaultOf(scene, EngineSettings{}, taon), FaultKind::DivisionByZero);
}

TEST(TimeStep, BlockadeHoldsTaonsOneToFourWhileTheyStillAct) {
  Scene scene = RandomScene(12, 8);
  EngineSettings settings;
  settings.Blockade = true;
  const Scene before = scene;
  for (int pass = 0; pass < 5; ++pass) StepScene(scene, scene, settings);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(scene.X[i], before.X[i]);
    EXPECT_EQ(scene.Uz[i], before.Uz[i]);
    EXPECT_EQ(scene.DrawY[i], before.DrawY[i]);
  }
  // Taon 5 moves as it does with 1..4 held in place, not as without them.
  Scene withoutBlockers = before;
  // Making taons 1 to 4 absent takes them out of the law altogether, whereas blocking them keeps
  // them acting; the comparison below tells the two apart.
  for (int i = 1; i <= 4; ++i) withoutBlockers.Exists[i] = 0;
  for (int pass = 0; pass < 5; ++pass) StepScene(withoutBlockers, withoutBlockers, settings);
  EXPECT_NE(scene.X[5], withoutBlockers.X[5]);
  EXPECT_NE(scene.X[5], before.X[5]);

  settings.Blockade = false;  // cleared between passes: taon 1 moves at the next pass
  StepScene(scene, scene, settings);
  EXPECT_NE(scene.X[1], before.X[1]);
}

TEST(TimeStep, AbsentTaonKeepsEveryValue) {
  Scene scene = RandomScene(13, 10);
  scene.Exists[4] = 0;
  scene.Xn[4] = 99;  // even a next-step value that differs from the current one
  const Scene before = scene;
  for (int pass = 0; pass < 3; ++pass) StepScene(scene, scene, EngineSettings{});
  EXPECT_EQ(scene.X[4], before.X[4]);
  // The next-step value 99 of an absent taon is neither overwritten nor copied into X, while a
  // present neighbour still moves.
  EXPECT_EQ(scene.Xn[4], 99);
  EXPECT_EQ(scene.Uy[4], before.Uy[4]);
  EXPECT_EQ(scene.DrawZ[4], before.DrawZ[4]);
  EXPECT_NE(scene.X[5], before.X[5]);
}

TEST(TimeStep, ChangedCurrentPositionActsForOnePassThenTheNextStepValueWins) {
  Scene scene = RandomScene(14, 3);
  Scene moved = scene;
  moved.X[2] += 0.5L;  // current only, next-step copy untouched
  StepScene(scene, scene, EngineSettings{});
  StepScene(moved, moved, EngineSettings{});
  EXPECT_NE(moved.Ux[1], scene.Ux[1]);  // the force on taon 1 saw the edited position
  // Taon 2 itself continues from its untouched next-step position.
  const Scene before = RandomScene(14, 3);
  EXPECT_EQ(moved.X[2], before.Xn[2] + moved.Ux[2] * moved.dt);
}

TEST(TimeStep, FaultEndsThePassAtTheFaultingTaon) {
  Scene scene = RandomScene(15, 3);
  PlaceTaon(scene, 3, scene.X[2], scene.Y[2], scene.Z[2]);  // taons 2 and 3 at one point
  const Scene before = scene;
  int taon = 0;
  EXPECT_EQ(FaultOf(scene, EngineSettings{}, taon), FaultKind::DivisionByZero);
  EXPECT_EQ(taon, 2);
  // Taon 1 was integrated into the next-step arrays before taon 2 faulted, but the copy to the
  // current arrays never ran, and taon 3 was never reached.
  EXPECT_NE(scene.Xn[1], before.Xn[1]);  // taon 1 was integrated
  EXPECT_NE(scene.Uzn[1], before.Uzn[1]);
  EXPECT_EQ(scene.X[1], before.X[1]);    // but not copied
  EXPECT_EQ(scene.Xn[2], before.Xn[2]);  // taon 2 faulted in its first component
  EXPECT_EQ(scene.Uxn[2], before.Uxn[2]);
  EXPECT_EQ(scene.Xn[3], before.Xn[3]);
}

TEST(TimeStep, EachFaultOfTheLawHasItsKind) {
  struct Case {
    const char* name;
    Formula formula;
    void (*prepare)(Scene&);
    FaultKind kind;
    const char* message;  // what the error box shows
  };
  const Case cases[] = {
      {"zero scale parameter", Formula::E, [](Scene& s) { s.D2 = 0; }, FaultKind::DivisionByZero,
       "Floating point division by zero"},
      {"two taons at one point", Formula::E, [](Scene& s) { PlaceTaon(s, 2, 0, 0, 0); },
       FaultKind::DivisionByZero, "Floating point division by zero"},
      {"two taons at one point, PE", Formula::PE, [](Scene& s) { PlaceTaon(s, 2, 0, 0, 0); },
       FaultKind::DivisionByZero, "Floating point division by zero"},
      {"negative B under PES", Formula::PES, [](Scene& s) { s.B1 = -1; },
       FaultKind::InvalidOperation, "Invalid floating point operation"},
      {"exp overflow", Formula::E,
       [](Scene& s) {
         s.B1 = -2000;
         PlaceTaon(s, 2, 0.1L, 0, 0);
       },
       FaultKind::Overflow, "Floating point overflow"},
  };
  for (const Case& c : cases) {
    // A fresh two-taon scene for each case keeps one case's edit from reaching the next; every
    // case expects the pass to stop at taon 1.
    Scene scene = TwoTaonScene();
    c.prepare(scene);
    EngineSettings settings;
    settings.Formula = c.formula;
    int taon = 0;
    std::string message;
    EXPECT_EQ(FaultOf(scene, settings, taon, &message), c.kind) << c.name;
    EXPECT_EQ(taon, 1) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
  }
}

TEST(TimeStep, ZeroScaleFaultsEvenWithoutAPairOfThatGroup) {
  Scene scene = TwoTaonScene();  // taons 1 and 2: group 1 only
  scene.D2 = 0;
  int taon = 0;
  EXPECT_EQ(FaultOf(scene, EngineSettings{}, taon), FaultKind::DivisionByZero);
  // A lone taon 9 has no pair at all, yet F1 of zero still faults, and the fault names taon 9.
  Scene single;
  SetAllParameters(single, 1);
  single.F1 = 0;
  PlaceTaon(single, 9, 0, 0, 0);
  EXPECT_EQ(FaultOf(single, EngineSettings{}, taon), FaultKind::DivisionByZero);
  EXPECT_EQ(taon, 9);
}

TEST(TimeStep, OverflowInTheVelocityUpdateStoresNothingOfThatComponent) {
  Scene scene = TwoTaonScene();
  scene.B1 = -100;     // an acceleration of about -2.7E45, finite
  scene.dt = 1e4900L;  // but its product with dt is not
  const Scene before = scene;
  int taon = 0;
  EXPECT_EQ(FaultOf(scene, EngineSettings{}, taon), FaultKind::Overflow);
  EXPECT_EQ(taon, 1);
  // The overflowing product is not stored, so neither the velocity component nor the position
  // built from it changes.
  EXPECT_EQ(scene.Uxn[1], before.Uxn[1]);
  EXPECT_EQ(scene.Xn[1], before.Xn[1]);
}

TEST(TimeStep, LaterPassContinuesFromTheNextStepArraysAfterAFault) {
  Scene scene = RandomScene(16, 4);
  const long double d2 = scene.D2;
  scene.D2 = 0;
  int taon = 0;
  FaultOf(scene, EngineSettings{}, taon);
  scene.D2 = d2;
  Scene clean = RandomScene(16, 4);
  // The faulted pass changed no engine state, so one pass with D2 restored must match one pass of
  // the same seeded scene that never faulted.
  StepScene(scene, scene, EngineSettings{});
  StepScene(clean, clean, EngineSettings{});
  EXPECT_TRUE(SameEngineState(scene, clean));  // the fault came before any taon was integrated
}

}  // namespace
