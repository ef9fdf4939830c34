/*
 * Turns, zooms and pans a ViewState for the window's commands, with step sizes from
 * NavigationSteps, whose track bar values come from a table here. Turn buttons and drags set turn
 * angles. In scene mode these are added into the view angles before the redraw and cleared after
 * it. In image mode the redraw turns the points by them instead. MouseUp measures its drag from
 * the press that MouseDown last recorded.
 */
#include "view/navigation.h"

#include <array>
#include <cassert>

namespace {

// Member pointers let one code path in PressTurnButton change whichever pair of turn and view
// angle a button names.
struct TurnRule {
  long double ViewState::*turn;  // the turn angle the button changes
  long double ViewState::*viewAngle;
  int sign;  // +1: the angle grows by AngleStep, -1: it shrinks
};

TurnRule RuleOf(TurnButton button) {
  switch (button) {
    case TurnButton::DaoTeta:
      return {&ViewState::TurnTeta, &ViewState::ViewTeta, -1};
    case TurnButton::DaoTeta1:
      return {&ViewState::TurnTeta, &ViewState::ViewTeta, +1};
    case TurnButton::DaoPsi:
      return {&ViewState::TurnPsi, &ViewState::ViewPsi, -1};
    case TurnButton::DaoPsi1:
      return {&ViewState::TurnPsi, &ViewState::ViewPsi, +1};
    case TurnButton::DaoPhi:
      return {&ViewState::TurnPhi, &ViewState::ViewPhi, +1};
    case TurnButton::DaoPhi1:
      return {&ViewState::TurnPhi, &ViewState::ViewPhi, -1};
  }
  // Reached only for a value outside the six buttons; it then acts as DaoTeta.
  return {&ViewState::TurnTeta, &ViewState::ViewTeta, -1};
}

void ClearTurnAngles(ViewState& view) {
  view.TurnTeta = 0;
  view.TurnPsi = 0;
  view.TurnPhi = 0;
}

// A drag of `from` to `to` pixels: the pixel difference, a whole number, times the step,
// subtracted when the coordinate grew and added when it shrank.
void AddAgainstDrag(long double& value, int from, int to, long double step) {
  if (to > from) value = value - static_cast<long double>(to - from) * step;
  if (to < from) value = value + static_cast<long double>(from - to) * step;
}

void AddAlongDrag(long double& value, int from, int to, long double step) {
  if (to > from) value = value + static_cast<long double>(to - from) * step;
  if (to < from) value = value - static_cast<long double>(from - to) * step;
}

}  // namespace

void PressTurnButton(ViewState& view, TurnButton button, long double angleStep, bool imageMode,
                     const Redraw& redraw) {
  const TurnRule rule = RuleOf(button);
  long double& turn = view.*rule.turn;
  // With AngleStep 0.01, DaoTeta takes TurnTeta from 0 to -0.01; in scene mode ViewTeta gains
  // -0.01 and keeps it.
  turn = rule.sign > 0 ? turn + angleStep : turn - angleStep;
  if (!imageMode) view.*rule.viewAngle = view.*rule.viewAngle + turn;
  redraw();
  // Only this axis goes back to 0; turn angles of the other axes left by a spinning drag stay.
  turn = 0;
}

void StopTurning(ViewState& view) {
  ClearTurnAngles(view);
}

void ZoomIn(ViewState& view, long double zoomStep) {
  view.ViewScale = view.ViewScale + 3 * zoomStep;
}

void ZoomOut(ViewState& view, long double zoomStep) {
  // With ZoomStep 3 the limit is 27: a scale of 120 becomes 111, while 20 becomes 20 / 3, about
  // 6.67.
  if (view.ViewScale >= 9 * zoomStep)
    view.ViewScale = view.ViewScale - 3 * zoomStep;
  else
    view.ViewScale = view.ViewScale / zoomStep;
}

void MouseDown(MousePresses& presses, MouseButton button, int x, int y) {
  if (button == MouseButton::Right) {
    presses.RightDownX = x;
    presses.RightDownY = y;
  } else {
    presses.LeftDownX = x;
    presses.LeftDownY = y;
  }
}

void MouseUp(ViewState& view, const MousePresses& presses, MouseButton button, int x, int y,
             const NavigationSteps& steps, bool imageMode, bool spinOn, const Redraw& redraw) {
  const bool right = button == MouseButton::Right;
  if (right) {
    // A drag 10 pixels right with AngleStep 0.01 takes 0.1 from TurnPsi; 10 pixels down with
    // ZoomStep 3 takes 30 from ViewScale, which no clearing touches.
    AddAgainstDrag(view.TurnPsi, presses.RightDownX, x, steps.AngleStep);
    AddAgainstDrag(view.ViewScale, presses.RightDownY, y, steps.ZoomStep);
  } else {
    AddAgainstDrag(view.TurnPhi, presses.LeftDownX, x, steps.AngleStep);
    AddAlongDrag(view.TurnTeta, presses.LeftDownY, y, steps.AngleStep);
  }

  if (imageMode) {
    redraw();
  } else {
    if (right) {
      view.ViewPsi = view.ViewPsi + view.TurnPsi;
    } else {
      view.ViewPhi = view.ViewPhi + view.TurnPhi;
      view.ViewTeta = view.ViewTeta + view.TurnTeta;
    }
    redraw();
    // The angles already sit in the view angles, so they are cleared whether the spin is on or
    // not.
    ClearTurnAngles(view);
  }

  if (!spinOn) ClearTurnAngles(view);
}

void MovePicture(ViewState& view, PanDirection direction, long double panStep) {
  switch (direction) {
    case PanDirection::Left:
      view.PanX = view.PanX - panStep;
      break;
    case PanDirection::Right:
      view.PanX = view.PanX + panStep;
      break;
    case PanDirection::Up:
      view.PanY = view.PanY - panStep;
      break;
    case PanDirection::Down:
      view.PanY = view.PanY + panStep;
      break;
  }
}

void MoveToCenter(ViewState& view) {
  view.ViewScale = StartViewScale;
  view.PanX = 0;
  view.PanY = 0;
}

NavigationSteps StepsForTrackBar(int position, const NavigationSteps& current) {
  struct Row {
    long double angle, zoom;
  };
  static constexpr std::array<Row, TrackBarPositions> table = {{
      {0.0005L, 0.5L},
      {0.001L, 1},
      {0.002L, 2},
      {0.003L, 3},
      {0.005L, 5},
      {0.01L, 7},
      {0.05L, 10},
      {0.1L, 15},
      {0.5L, 20},
      {1, 30},
      {2, 50},
  }};
  assert(position >= 0 && position < TrackBarPositions);
  // Starting from current keeps its PanStep; the start position 5 gives AngleStep 0.01 and
  // ZoomStep 7.
  NavigationSteps steps = current;
  steps.AngleStep = table[static_cast<std::size_t>(position)].angle;
  steps.ZoomStep = table[static_cast<std::size_t>(position)].zoom;
  return steps;
}
