#include "view/projection.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "tests/support/scene_builders.h"

namespace {

ViewState DesignView() {
  ViewState view;
  BuildTurnMatrix(view);
  SetCenter(view, 604, 195);
  return view;
}

// Whatever rounding mode is current: the window runs in the default one, but a rounding
// mode left set elsewhere must not move a mark.
TEST(Projection, RoundsHalvesToEvenInEveryRoundingMode) {
  const std::pair<long double, int> table[] = {
      {2.5L, 2},   {3.5L, 4},     {-0.5L, 0},  {-1.5L, -2},  {0.49L, 0},  {97.5L, 98},
      {2.51L, 3},  {-2.6L, -3},   {1e-30L, 0}, {-1e-30L, 0}, {0.75L, 1},  {-0.75L, -1},
      {-2.3L, -2}, {600.5L, 600}, {0.5L, 0},   {1.5L, 2},    {-2.5L, -2}, {4.0L, 4}};
  const int initial = std::fegetround();
  for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    for (const auto& [value, rounded] : table) {
      const int got = RoundHalfEven(value);
      std::fesetround(initial);  // EXPECT formats its message in the default mode
      EXPECT_EQ(got, rounded) << static_cast<double>(value) << " in rounding mode " << mode;
      std::fesetround(mode);
    }
  }
  std::fesetround(initial);
  EXPECT_EQ(RoundHalfEven(NAN), -(1 << 30));
  EXPECT_EQ(RoundHalfEven(1e30L), 1 << 30);
}

TEST(Projection, DesignWindowCentreAndAPointOnIt) {
  ViewState view = DesignView();
  EXPECT_EQ(view.CenterX, 302);
  EXPECT_EQ(view.CenterY, 98);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(view.ViewMatrix[r][c], r == c ? 1 : 0);

  Scene scene;
  PlaceTaon(scene, 5, 1, 7, 0.5L);  // y is depth: it does not move the point on screen
  ProjectScene(scene, scene, view);
  EXPECT_EQ(scene.ScrX[5], 362);
  EXPECT_EQ(scene.ScrY[5], 128);
  EXPECT_EQ(scene.RotY[5], 7);
}

TEST(Projection, QuarterTurnAboutTheFirstAxis) {
  ViewState view = DesignView();
  view.ViewTeta = ::acosl(-1) / 2;
  Scene scene;
  PlaceTaon(scene, 1, 0, 1, 0);
  ProjectScene(scene, scene, view);
  EXPECT_NEAR(static_cast<double>(scene.RotX[1]), 0, 1e-18);
  EXPECT_NEAR(static_cast<double>(scene.RotY[1]), 0, 1e-18);
  EXPECT_NEAR(static_cast<double>(scene.RotZ[1]), 1, 1e-18);
  EXPECT_EQ(scene.ScrX[1], 302);
  EXPECT_EQ(scene.ScrY[1], 98 + 60);
  EXPECT_EQ(scene.DrawY[1], 1);  // the scene itself is never turned
}

TEST(Projection, AbsentSlotsKeepTheirOldResults) {
  ViewState view = DesignView();
  Scene scene;
  PlaceTaon(scene, 2, 1, 0, 0);
  scene.Exists[2] = 0;
  scene.ScrX[2] = -7;
  scene.RotZ[2] = 3;
  ProjectScene(scene, scene, view);
  EXPECT_EQ(scene.ScrX[2], -7);
  EXPECT_EQ(scene.RotZ[2], 3);
}

TEST(Projection, ZoomAndOffset) {
  Scene scene;
  PlaceTaon(scene, 1, 1, 0, 1);
  ViewState view = DesignView();
  view.ViewScale = 0;
  view.PanX = 10.5L;  // 312.5 rounds to the even 312
  ProjectScene(scene, scene, view);
  EXPECT_EQ(scene.ScrX[1], 312);
  EXPECT_EQ(scene.ScrY[1], 98);
  view.ViewScale = -120;  // mirrored through the centre
  view.PanX = 0;
  ProjectScene(scene, scene, view);
  EXPECT_EQ(scene.ScrX[1], 242);
  EXPECT_EQ(scene.ScrY[1], 38);
}

TEST(Projection, ImagePointsTurnInPlaceAndRepeatedTurnsCompose) {
  Scene scene;
  scene.DrawX[1] = 1;
  scene.DrawY[1] = 0.5L;
  scene.DrawZ[1] = -0.25L;
  ViewState view = DesignView();
  TurnImagePoints(scene, view, 1);  // zero angles: only reprojected
  EXPECT_EQ(scene.DrawX[1], 1);
  EXPECT_EQ(scene.DrawZ[1], -0.25L);
  EXPECT_EQ(scene.ScrX[1], 362);
  EXPECT_EQ(scene.ScrY[1], 83);  // 98 - 15, whatever Exists says

  view.TurnPhi = ::acosl(-1) / 4;
  BuildTurnMatrix(view);
  TurnImagePoints(scene, view, 1);
  TurnImagePoints(scene, view, 1);  // twice an eighth turn about z is a quarter turn
  EXPECT_NEAR(static_cast<double>(scene.DrawX[1]), -0.5, 1e-18);
  EXPECT_NEAR(static_cast<double>(scene.DrawY[1]), 1, 1e-18);
  TurnImagePoints(scene, view, 0);  // nothing
  EXPECT_NEAR(static_cast<double>(scene.DrawY[1]), 1, 1e-18);
}

}  // namespace
