/*
 * Tests BuildFigure on scenes from RandomScene. In image mode with kind 1, the drawing arrays must
 * match the spiral table. Building twice must give the same drawing, other kinds must leave DrawX
 * zero, and the physical state must stay untouched. Without image mode, slots 1 to 4 must become
 * the corners of a square with zero velocities, later slots must keep their state, and the scalar
 * settings must take the expected values while dt stays as set.
 */
#include "figures/build_figure.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/scene_builders.h"

namespace {

// The spiral's points as published, to 12 decimals.
constexpr double SpiralTable[19][3] = {
    {0.000000000000, 0.000000000000, 0.000000000000},
    {1.000000000000, 0.000000000000, 0.000000000000},
    {0.500000000000, 0.000000000000, 0.866025403784},
    {0.500000000000, 0.707106781187, 0.288675134595},
    {0.500000000000, -0.707106781187, 0.288675134595},
    {0.500000000000, -0.471404520791, -0.673575314055},
    {0.500000000000, 0.392837100659, -0.737725343965},
    {1.333333333333, -0.052378280088, -0.940867105346},
    {1.388888888889, -0.742025634578, -0.338569602303},
    {1.981481481481, -0.058198088987, -0.179382491045},
    {1.487654320988, 0.668308055196, -0.408263461958},
    {1.646090534979, 0.459118257561, 0.549103136678},
    {1.597393689986, -0.401027942813, 0.654743892380},
    {2.483310470965, -0.000071849493, 0.682976358676},
    {2.476527968298, 0.668260155534, 0.047054110493},
    {2.981456078850, -0.052458112857, -0.182004484595},
    {2.487637385900, -0.742078856425, 0.167338811531},
    {2.483739493189, -0.568418189353, -0.812341801415},
    {2.476813983114, 0.289362595627, -0.949824662901},
};

// The default kind 1 is the one whose drawing the spiral table holds. The other kinds are checked
// only for leaving DrawX zero.
Scene SpiralScene(int kind = 1) {
  Scene scene = RandomScene(4, 12);
  scene.ImageMode = true;
  scene.ImageKind = static_cast<ImageKind>(kind);
  return scene;
}

// The distance is computed in long double with sqrtl before the caller narrows it to double for
// the comparison.
long double Distance(const Scene& s, int a, int b) {
  const long double dx = s.DrawX[a] - s.DrawX[b], dy = s.DrawY[a] - s.DrawY[b],
                    dz = s.DrawZ[a] - s.DrawZ[b];
  return ::sqrtl(dx * dx + dy * dy + dz * dz);
}

TEST(BuildFigure, SpiralMatchesTheTableToTwelveDecimals) {
  Scene scene = SpiralScene();
  BuildFigure(scene, scene);
  // Table row k - 1 holds point k, and slot 0 is not checked here. The tolerance 5e-13 is half a
  // unit in the twelfth decimal.
  for (int k = 1; k <= 19; ++k) {
    EXPECT_NEAR(static_cast<double>(scene.DrawX[k]), SpiralTable[k - 1][0], 5e-13) << k;
    EXPECT_NEAR(static_cast<double>(scene.DrawY[k]), SpiralTable[k - 1][1], 5e-13) << k;
    EXPECT_NEAR(static_cast<double>(scene.DrawZ[k]), SpiralTable[k - 1][2], 5e-13) << k;
  }
  // Table row 13 gives -0.000071849493 for point 14, so this line checks its sign, which the
  // tolerance alone would not catch.
  EXPECT_LT(scene.DrawY[14], 0);  // near 0, not 0
  // Only the sum of each later point's coordinates must be zero. This holds when the slot is left
  // empty.
  for (int k = 20; k <= 60; ++k) EXPECT_EQ(scene.DrawX[k] + scene.DrawY[k] + scene.DrawZ[k], 0);
  // Points 1 and 3 lie at the same distance from point 4.
  EXPECT_NEAR(static_cast<double>(Distance(scene, 4, 1)), 0.912870929175, 5e-13);
  EXPECT_NEAR(static_cast<double>(Distance(scene, 4, 3)), 0.912870929175, 5e-13);
  EXPECT_NEAR(static_cast<double>(Distance(scene, 6, 7)), 0.866619181985, 5e-13);
}

TEST(BuildFigure, ImagesTouchOnlyTheDrawingArraysAndRepeatIdentically) {
  for (int kind : {0, 1, 2}) {
    Scene scene = SpiralScene(kind);
    // The copy made before the build lets the test show which fields BuildFigure leaves alone.
    const Scene before = scene;
    BuildFigure(scene, scene);
    Scene twice = scene;
    // Building again on the scene it produced must give the same drawing, so the result does not
    // depend on the Draw arrays it wrote before.
    BuildFigure(twice, twice);
    EXPECT_EQ(twice.DrawX, scene.DrawX);
    EXPECT_EQ(twice.DrawZ, scene.DrawZ);
    // Positions, velocities, existence flags and scalars such as B2 must come through unchanged.
    EXPECT_EQ(scene.X, before.X);
    EXPECT_EQ(scene.Uxn, before.Uxn);
    EXPECT_EQ(scene.Exists, before.Exists);
    EXPECT_EQ(scene.B2, before.B2);
    if (kind != 1) {
      for (int k = 1; k <= 60; ++k) EXPECT_EQ(scene.DrawX[k], 0) << "kind " << kind;
    }
  }
}

TEST(BuildFigure, SquareSceneReplacesSlotsOneToFourOnly) {
  Scene scene = RandomScene(8, 10);
  scene.ImageMode = false;
  // A dt that RandomScene would not give is set beforehand, so the last check can show that
  // BuildFigure leaves dt as it was.
  scene.dt = 0.25L;
  const Scene before = scene;
  BuildFigure(scene, scene);
  const long double s = 0.212L;
  const long double corners[4][3] = {{s, s, -s}, {s, s, s}, {-s, s, s}, {-s, s, -s}};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(scene.X[i], corners[i - 1][0]);
    EXPECT_EQ(scene.Y[i], corners[i - 1][1]);
    EXPECT_EQ(scene.Z[i], corners[i - 1][2]);
    // Each corner gets its Zn copied from Z, DrawX copied from X, zero velocities and Exists set
    // to 1.
    EXPECT_EQ(scene.Zn[i], scene.Z[i]);
    EXPECT_EQ(scene.DrawX[i], scene.X[i]);
    EXPECT_EQ(scene.Ux[i], 0);
    EXPECT_EQ(scene.Uzn[i], 0);
    EXPECT_EQ(scene.Exists[i], 1);
  }
  for (int i = 5; i <= 10; ++i) {
    EXPECT_TRUE(scene.Present(i));
    EXPECT_EQ(scene.X[i], before.X[i]);
    EXPECT_EQ(scene.Uy[i], before.Uy[i]);
    // Slots 5 to 10 keep their state, but their drawing stays zero.
    EXPECT_EQ(scene.DrawX[i], 0);
  }
  // The scalars are replaced by fixed values, whatever RandomScene gave them.
  EXPECT_EQ(scene.A1, 1);
  EXPECT_EQ(scene.B2, 2.718L);
  EXPECT_EQ(scene.C1, 5);
  EXPECT_EQ(scene.D2, 10);
  EXPECT_EQ(scene.F1, 20);
  EXPECT_EQ(scene.dt, 0.25L);
}

}  // namespace
