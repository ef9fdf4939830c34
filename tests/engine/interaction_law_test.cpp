/*
 * Checks single values of AccelX, AccelY and AccelZ, and the sign helpers ScopeSign and
 * ParitySign, on small hand-placed scenes. The cases cover the sign rules of each scope and
 * parity, the exact exponential value for a unit pair, where PE changes sign, PES with its terms
 * switched off, and how the acting taon's parameter group is chosen. Exact equality is used where
 * the expected value is itself an Exp result; a near check is used where rounding intervenes.
 */
#include "engine/interaction_law.h"

#include <gtest/gtest.h>

#include <cmath>

#include "exactmath/exact_math.h"
#include "tests/support/scene_builders.h"

namespace {

// Split and the term switches keep their EngineSettings defaults.
EngineSettings With(Formula formula, Scope scope = Scope::Gravoscope) {
  EngineSettings settings;
  settings.Formula = formula;
  settings.Scope = scope;
  return settings;
}

// Under Taoscope the parity sign is -1 for taons of different parity, such as 1 and 2 or 5 and 2,
// and +1 for the same parity, such as 1 and 3. Under Gravoscope it is +1.
TEST(InteractionLaw, SignRules) {
  EngineSettings gravo = With(Formula::E), tao = With(Formula::E, Scope::Taoscope);
  EXPECT_EQ(ScopeSign(gravo), -1);
  EXPECT_EQ(ScopeSign(tao), +1);
  EXPECT_EQ(ParitySign(1, 2, gravo), +1);
  EXPECT_EQ(ParitySign(1, 2, tao), -1);
  EXPECT_EQ(ParitySign(5, 2, tao), -1);
  EXPECT_EQ(ParitySign(1, 3, tao), +1);
  EXPECT_EQ(ParitySign(1, 3, gravo), +1);
}

TEST(InteractionLaw, ExponentialPairAttractsUnderGravoscope) {
  const Scene scene = TwoTaonScene();
  const EngineSettings settings = With(Formula::E);
  EXPECT_EQ(AccelX(scene, settings, 1), Exp(-1.0L));
  // This also pins Exp(-1) itself to the double value of e^-1.
  EXPECT_NEAR(static_cast<double>(AccelX(scene, settings, 1)), 0.36787944117144233, 1e-17);
  EXPECT_EQ(AccelX(scene, settings, 2), -Exp(-1.0L));
  EXPECT_EQ(AccelY(scene, settings, 1), 0);
  EXPECT_EQ(AccelZ(scene, settings, 2), 0);
}

TEST(InteractionLaw, TaoscopeRepelsEqualParityAndAttractsOtherParity) {
  const EngineSettings tao = With(Formula::E, Scope::Taoscope);
  EXPECT_EQ(AccelX(TwoTaonScene(1, 3), tao, 1), -Exp(-1.0L));
  EXPECT_EQ(AccelX(TwoTaonScene(1, 3), tao, 3), Exp(-1.0L));
  EXPECT_EQ(AccelX(TwoTaonScene(1, 2), tao, 1), Exp(-1.0L));
}

TEST(InteractionLaw, PolyExponentialChangesSignAtDistanceE) {
  const EngineSettings pe = With(Formula::PE);
  // In the default two-taon scene PE gives exactly -1; at distance e it is only nearly zero, and
  // beyond e it is positive.
  EXPECT_EQ(AccelX(TwoTaonScene(), pe, 1), -1.0L);
  Scene atE = TwoTaonScene();
  PlaceTaon(atE, 2, Exp(1.0L), 0, 0);
  EXPECT_LT(std::fabs(AccelX(atE, pe, 1)), 1e-18L);
  Scene beyond = TwoTaonScene();
  PlaceTaon(beyond, 2, 3, 0, 0);
  EXPECT_GT(AccelX(beyond, pe, 1), 0);
}

TEST(InteractionLaw, PesWithEveryTermSwitchedOffIsZero) {
  EngineSettings pes = With(Formula::PES);
  // With all three PES terms off, every component for each of the 8 taons must be exactly zero.
  pes.T1Off = pes.T2Off = pes.T3Off = true;
  const Scene scene = RandomScene(3, 8);
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(AccelX(scene, pes, k), 0);
    EXPECT_EQ(AccelY(scene, pes, k), 0);
    EXPECT_EQ(AccelZ(scene, pes, k), 0);
  }
}

TEST(InteractionLaw, PesFirstTermAtUnitQ) {
  Scene scene = TwoTaonScene();
  // At distance 1/4.725 the first term alone gives 4.725 under Gravoscope, and switching to
  // Taoscope flips its sign.
  PlaceTaon(scene, 2, 1 / 4.725L, 0, 0);
  EngineSettings pes = With(Formula::PES);
  pes.T2Off = pes.T3Off = true;
  EXPECT_NEAR(static_cast<double>(AccelX(scene, pes, 1)), 4.725, 1e-15);
  pes.Scope = Scope::Taoscope;
  EXPECT_NEAR(static_cast<double>(AccelX(scene, pes, 1)), -4.725, 1e-15);
}

// A lone taon has no partner, so each formula gives zero.
TEST(InteractionLaw, SingleTaonFeelsNothing) {
  Scene scene;
  SetAllParameters(scene, 1);
  PlaceTaon(scene, 17, 1, 2, 3);
  for (Formula f : {Formula::E, Formula::PE, Formula::PES}) {
    EXPECT_EQ(AccelX(scene, With(f), 17), 0);
    EXPECT_EQ(AccelZ(scene, With(f), 17), 0);
  }
}

// The acting taon's number picks the parameter group, for every formula and component.
TEST(InteractionLaw, ActingTaonsGroupFollowsTheSplit) {
  for (Formula f : {Formula::E, Formula::PE, Formula::PES}) {
    EngineSettings settings = With(f);
    settings.Split = Split::Last15;
    Scene scene;
    SetAllParameters(scene, 1);
    // Only group 2 has A = 2, so a contribution from a group-2 taon is doubled.
    scene.A2 = 2;
    PlaceTaon(scene, 1, 0, 0, 0);
    PlaceTaon(scene, 45, 0.6L, 0.5L, 0.4L);
    const long double fromGroup1[] = {AccelX(scene, settings, 1), AccelY(scene, settings, 1),
                                      AccelZ(scene, settings, 1)};
    // Taon 45 is removed, so that only taon 46, at the same point, acts on taon 1.
    scene.Exists[45] = 0;
    PlaceTaon(scene, 46, 0.6L, 0.5L, 0.4L);
    const long double fromGroup2[] = {AccelX(scene, settings, 1), AccelY(scene, settings, 1),
                                      AccelZ(scene, settings, 1)};
    for (int c = 0; c < 3; ++c) {
      EXPECT_NE(fromGroup1[c], 0);
      // Taons 45 and 46 have different parities, so under Gravoscope both attract the same
      // way; A doubles the contribution exactly.
      EXPECT_EQ(fromGroup2[c], 2 * fromGroup1[c]) << "formula " << static_cast<int>(f);
    }
  }
}

TEST(InteractionLaw, PairsAcrossGroupsAreNotEqualAndOpposite) {
  Scene scene;
  SetAllParameters(scene, 1);
  // Taon 31 acts on taon 1 through group 2's A = 3, while taon 1 acts on taon 31 through group 1's
  // A = 1. That gives 3·e^-1 in one direction and -e^-1 in the other.
  scene.A2 = 3;
  PlaceTaon(scene, 1, 0, 0, 0);
  PlaceTaon(scene, 31, 1, 0, 0);
  const EngineSettings settings = With(Formula::E);
  EXPECT_EQ(AccelX(scene, settings, 1), 3 * Exp(-1.0L));  // driven by 31: group 2
  EXPECT_EQ(AccelX(scene, settings, 31), -Exp(-1.0L));    // driven by 1: group 1
}

}  // namespace
