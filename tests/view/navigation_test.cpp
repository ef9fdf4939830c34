/*
 * Checks the navigation functions on a ViewState: turn buttons, zoom buttons, mouse drags, panning
 * and the track bar that sets the steps. A turn lands either in a view angle or in the matching
 * Turn field; in scene mode it goes into the view angle and sits in the Turn field only while the
 * redraw callback runs. Drags need MouseDown to store the press before MouseUp measures the move
 * from it and scales it by the NavigationSteps.
 */
#include "view/navigation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One pad button, pointers to the Turn field and view angle of its axis, and its step's sign; the
// pointers let one test body serve all three axes.
struct TurnCase {
  const char* name;
  TurnButton button;
  long double ViewState::*turn;
  long double ViewState::*viewAngle;
  long double sign;
};

// Each axis has a pair of opposite buttons; for Phi the plain button turns positive, unlike Teta
// and Psi.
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
  // The callback stands for the redraw and records the Turn field at that moment.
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
  // The step adds to the kept spin only for the drawing: for DaoTeta, 0.5 - 0.01 = 0.49.
  EXPECT_EQ(turnWhileDrawn, 0.5L + c.sign * 0.01L);
  EXPECT_EQ(view.*c.turn, 0.0L);  // its own axis leaves the spin
  EXPECT_EQ(view.*c.viewAngle, 0.0L);
  EXPECT_EQ(view.TurnTeta + view.TurnPsi + view.TurnPhi, 1.0L);  // the other two stay
}

INSTANTIATE_TEST_SUITE_P(Pad, TurnButtonTest, ::testing::ValuesIn(turnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Zoom, ButtonsFollowTheSteps) {
  ViewState view;
  // From the default scale 120, one zoom-in adds three steps: 120 + 3 * 3 = 129.
  ZoomIn(view, 3);
  EXPECT_EQ(view.ViewScale, 129.0L);

  view.ViewScale = 27;
  std::vector<long double> seen;
  // 27 is not below 9 * 3, so three steps come off to 18; 18 is below, so it is divided by 3 to 6
  // and then to 2.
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
  // The 10-pixel move turns ViewPsi by -10 * 0.01 and, being downwards, lowers the scale by 10 *
  // 3; in scene mode nothing stays in TurnPsi.
  MouseUp(view, presses, MouseButton::Right, 110, 60, steps, false, false, [] {});
  EXPECT_EQ(view.ViewScale, 120 - 10 * 3.0L);
  EXPECT_EQ(view.ViewPsi, -(10 * 0.01L));
  EXPECT_EQ(view.TurnPsi, 0.0L);

  MouseDown(presses, MouseButton::Right, 0, 400);
  // 400 pixels up raises the scale from 90 by 400 * 3 to 1290.
  MouseUp(view, presses, MouseButton::Right, 0, 0, steps, false, false, [] {});
  EXPECT_EQ(view.ViewScale, 90 + 400 * 3.0L);  // upwards zooms in
}

TEST(Drag, LeftButtonTurnsAboutTheThirdAndFirstAxes) {
  ViewState view;
  MousePresses presses;
  NavigationSteps steps;
  MouseDown(presses, MouseButton::Left, 100, 50);
  // 100 right turns ViewPhi by -100 * 0.01 = -1 and 10 up turns ViewTeta by -10 * 0.01; the left
  // button leaves the scale alone.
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
  // Image mode while spinning: the 3-pixel turn is kept in TurnPhi, not the view angle, with one
  // redraw.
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
  // Up lowers PanY and Left lowers PanX by the step; Right undoes one Left, so both end at -5.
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

// The track bar sets both steps together, finer to the left and coarser to the right;
// the pan step stays.
TEST(TrackBar, StepsGrowFromLeftToRight) {
  const NavigationSteps start;
  NavigationSteps previous = StepsForTrackBar(0, start);
  for (int p = 1; p < TrackBarPositions; ++p) {
    const NavigationSteps steps = StepsForTrackBar(p, start);
    EXPECT_GT(steps.AngleStep, previous.AngleStep) << p;
    EXPECT_GT(steps.ZoomStep, previous.ZoomStep) << p;
    EXPECT_EQ(steps.PanStep, start.PanStep) << p;
    previous = steps;
  }
}

// What the steps do at both ends of the bar and at its start position, which the window's
// start values do not follow until the bar is moved.
TEST(TrackBar, StepsAtTheEndsAndTheStart) {
  const NavigationSteps start;
  MousePresses presses;
  MouseDown(presses, MouseButton::Left, 0, 0);

  // Position 0 gives an angle step of 0.0005 and a zoom step of 0.5, as the drag and zoom below
  // show.
  const NavigationSteps finest = StepsForTrackBar(0, start);
  ViewState view;
  MouseUp(view, presses, MouseButton::Left, 100, 0, finest, false, false, [] {});
  EXPECT_EQ(view.ViewPhi, -(100 * 0.0005L));
  view.ViewScale = 4;
  ZoomOut(view, finest.ZoomStep);
  EXPECT_EQ(view.ViewScale, 8.0L);  // below 4.5 the step 0.5 divides: the picture grows

  // The last position gives an angle step of 2 and a zoom step of 50, since one zoom-in adds three
  // steps: 3 * 50 = 150.
  const NavigationSteps coarsest = StepsForTrackBar(TrackBarPositions - 1, start);
  ViewState turned;
  MouseUp(turned, presses, MouseButton::Left, 1, 0, coarsest, false, false, [] {});
  EXPECT_EQ(turned.ViewPhi, -2.0L);  // two radians for one pixel
  ZoomIn(turned, coarsest.ZoomStep);
  EXPECT_EQ(turned.ViewScale, 120 + 150.0L);

  EXPECT_EQ(start.ZoomStep, 3.0L);
  EXPECT_EQ(start.AngleStep, 0.01L);
  // Position 5 has the start's angle step but another zoom step.
  EXPECT_EQ(StepsForTrackBar(5, start).AngleStep, start.AngleStep);
  EXPECT_NE(StepsForTrackBar(5, start).ZoomStep, start.ZoomStep);
}

}  // namespace
