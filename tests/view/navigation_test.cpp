#include "view/navigation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TurnCase {
  const char* name;
  TurnButton button;
  long double ViewState::*turn;
  long double ViewState::*viewAngle;
  long double sign;
};

const TurnCase turnCases[] = {
    {"DaoTeta", TurnButton::DaoTeta, &ViewState::TurnTeta, &ViewState::ViewTeta, -1},
    {"DaoTeta1", TurnButton::DaoTeta1, &ViewState::TurnTeta, &ViewState::ViewTeta, +1},
    {"DaoPsi", TurnButton::DaoPsi, &ViewState::TurnPsi, &ViewState::ViewPsi, -1},
    {"DaoPsi1", TurnButton::DaoPsi1, &ViewState::TurnPsi, &ViewState::ViewPsi, +1},
    {"DaoPhi", TurnButton::DaoPhi, &ViewState::TurnPhi, &ViewState::ViewPhi, +1},
    {"DaoPhi1", TurnButton::DaoPhi1, &ViewState::TurnPhi, &ViewState::ViewPhi, -1},
};

class TurnButtonTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnButtonTest, SceneModeAddsTheStepIntoItsViewAngle) {
  const TurnCase& c = GetParam();
  ViewState view;
  long double turnWhileDrawn = 0;
  PressTurnButton(view, c.button, 0.01L, false, [&] { turnWhileDrawn = view.*c.turn; });
  EXPECT_EQ(view.*c.viewAngle, c.sign * 0.01L);
  EXPECT_EQ(turnWhileDrawn, c.sign * 0.01L);
  EXPECT_EQ(view.*c.turn, 0.0L);
}

TEST_P(TurnButtonTest, ImageModeTurnsOnlyWhileTheImageIsDrawn) {
  const TurnCase& c = GetParam();
  ViewState view;
  view.TurnTeta = view.TurnPsi = view.TurnPhi = 0.5L;  // a spin kept from a drag
  long double turnWhileDrawn = 0;
  PressTurnButton(view, c.button, 0.01L, true, [&] { turnWhileDrawn = view.*c.turn; });
  EXPECT_EQ(turnWhileDrawn, 0.5L + c.sign * 0.01L);
  EXPECT_EQ(view.*c.turn, 0.0L);  // its own axis leaves the spin
  EXPECT_EQ(view.*c.viewAngle, 0.0L);
  EXPECT_EQ(view.TurnTeta + view.TurnPsi + view.TurnPhi, 1.0L);  // the other two stay
}

INSTANTIATE_TEST_SUITE_P(Pad, TurnButtonTest, ::testing::ValuesIn(turnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Zoom, ButtonsFollowTheSteps) {
  ViewState view;
  ZoomIn(view, 3);
  EXPECT_EQ(view.ViewScale, 129.0L);

  view.ViewScale = 27;
  std::vector<long double> seen;
  for (int i = 0; i < 3; ++i) {
    ZoomOut(view, 3);
    seen.push_back(view.ViewScale);
  }
  EXPECT_EQ(seen, (std::vector<long double>{18, 6, 2}));

  view.ViewScale = 4;
  ZoomOut(view, 0.5L);
  EXPECT_EQ(view.ViewScale, 8.0L);  // below 9 steps it divides, and 0.5 makes it grow
  view.ViewScale = 7;
  ZoomOut(view, 1);
  EXPECT_EQ(view.ViewScale, 7.0L);
}

TEST(Drag, RightButtonTurnsAboutTheSecondAxisAndZooms) {
  ViewState view;
  MousePresses presses;
  MouseDown(presses, MouseButton::Right, 100, 50);
  NavigationSteps steps;
  MouseUp(view, presses, MouseButton::Right, 110, 60, steps, false, false, [] {});
  EXPECT_EQ(view.ViewScale, 120 - 10 * 3.0L);
  EXPECT_EQ(view.ViewPsi, -(10 * 0.01L));
  EXPECT_EQ(view.TurnPsi, 0.0L);

  MouseDown(presses, MouseButton::Right, 0, 400);
  MouseUp(view, presses, MouseButton::Right, 0, 0, steps, false, false, [] {});
  EXPECT_EQ(view.ViewScale, 90 + 400 * 3.0L);  // upwards zooms in
}

TEST(Drag, LeftButtonTurnsAboutTheThirdAndFirstAxes) {
  ViewState view;
  MousePresses presses;
  NavigationSteps steps;
  MouseDown(presses, MouseButton::Left, 100, 50);
  MouseUp(view, presses, MouseButton::Left, 200, 40, steps, false, false, [] {});
  EXPECT_EQ(view.ViewPhi, -(100 * 0.01L));
  EXPECT_EQ(view.ViewTeta, -(10 * 0.01L));
  EXPECT_EQ(view.ViewScale, 120.0L);
  // The middle button drags like the left one and remembers its press in the same place.
  MouseDown(presses, MouseButton::Other, 10, 10);
  EXPECT_EQ(presses.LeftDownX, 10);
  MouseUp(view, presses, MouseButton::Other, 10, 20, steps, false, false, [] {});
  EXPECT_EQ(view.ViewTeta, -(10 * 0.01L) + 10 * 0.01L);
}

TEST(Drag, ImageModeKeepsTheTurnOnlyWhileSpinning) {
  NavigationSteps steps;
  MousePresses presses;
  MouseDown(presses, MouseButton::Left, 0, 0);

  ViewState spinning;
  int redraws = 0;
  MouseUp(spinning, presses, MouseButton::Left, 3, 0, steps, true, true, [&] { ++redraws; });
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(spinning.TurnPhi, -(3 * 0.01L));
  EXPECT_EQ(spinning.ViewPhi, 0.0L);
  MouseUp(spinning, presses, MouseButton::Left, 3, 0, steps, true, true, [] {});
  EXPECT_EQ(spinning.TurnPhi, -(3 * 0.01L) - 3 * 0.01L);  // a later drag adds to the kept turn
  StopTurning(spinning);
  EXPECT_EQ(spinning.TurnPhi, 0.0L);

  ViewState still;
  MouseUp(still, presses, MouseButton::Left, 3, 0, steps, true, false, [] {});
  EXPECT_EQ(still.TurnPhi, 0.0L);

  ViewState scene;  // in scene mode the turn always goes into the view angles
  MouseUp(scene, presses, MouseButton::Left, 3, 0, steps, false, true, [] {});
  EXPECT_EQ(scene.TurnPhi, 0.0L);
  EXPECT_EQ(scene.ViewPhi, -(3 * 0.01L));
}

TEST(Pan, MovesAndMoveToCenter) {
  ViewState view;
  view.ViewTeta = 0.5L;
  view.ViewScale = 30;
  MovePicture(view, PanDirection::Up, 5);
  MovePicture(view, PanDirection::Left, 5);
  MovePicture(view, PanDirection::Left, 5);
  MovePicture(view, PanDirection::Right, 5);
  EXPECT_EQ(view.PanY, -5.0L);
  EXPECT_EQ(view.PanX, -5.0L);
  MovePicture(view, PanDirection::Down, 5);
  EXPECT_EQ(view.PanY, 0.0L);
  MoveToCenter(view);
  EXPECT_EQ(view.ViewScale, 120.0L);
  EXPECT_EQ(view.PanX, 0.0L);
  EXPECT_EQ(view.ViewTeta, 0.5L);
}

TEST(TrackBar, TableOfSteps) {
  const long double angles[] = {0.0005L, 0.001L, 0.002L, 0.003L, 0.005L, 0.01L,
                                0.05L,   0.1L,   0.5L,   1,      2};
  const long double zooms[] = {0.5L, 1, 2, 3, 5, 7, 10, 15, 20, 30, 50};
  NavigationSteps start;
  EXPECT_EQ(start.ZoomStep, 3.0L);  // the startup's values, not position 5's
  EXPECT_EQ(start.AngleStep, 0.01L);
  for (int p = 0; p < TrackBarPositions; ++p) {
    const NavigationSteps steps = StepsForTrackBar(p, start);
    EXPECT_EQ(steps.AngleStep, angles[p]) << p;
    EXPECT_EQ(steps.ZoomStep, zooms[p]) << p;
    EXPECT_EQ(steps.PanStep, 5.0L);
  }
}

}  // namespace
