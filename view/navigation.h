#pragma once
// The arithmetic of the view commands: turn buttons, zoom buttons, mouse drags, moving the
// picture, back to the center, and the step sizes of the track bar. Plain C++; the window
// reads its controls, calls these and redraws.
//
// A turn takes effect differently in the two modes: in image mode the redraw applies the
// turn angles to the image's points; in scene mode the command adds them into the view
// angles, and the scene is drawn with the sums. Commands that turn therefore take the
// redraw as a callback, so that the turn angles hold the right values while it runs.

#include <functional>

#include "view/view_state.h"

struct NavigationSteps {
  long double PanStep = 5;  // pixels moved by Left, Right, Up, Down. Default: 5.
  long double ZoomStep =
      3;  // zoom change of the zoom buttons and per pixel of a right drag. Default: 3.
  long double AngleStep =
      0.01L;  // radians per turn button click and per pixel of a drag. Default: 0.01.
};

// Where the mouse buttons went down, in client coordinates (0, 0 before any press).
struct MousePresses {
  int LeftDownX = 0, LeftDownY = 0;    // any button but the right one
  int RightDownX = 0, RightDownY = 0;  // the right button
};

enum class TurnButton { DaoTeta, DaoTeta1, DaoPsi, DaoPsi1, DaoPhi, DaoPhi1 };
enum class MouseButton { Left, Right, Other };

inline constexpr int TrackBarPositions = 11;  // 0..10
inline constexpr int TrackBarStart = 5;
inline constexpr long double StartViewScale = 120;

using Redraw = std::function<void()>;

// One AngleStep about the button's axis, the redraw, then that axis's turn angle back to 0.
void PressTurnButton(ViewState& view, TurnButton button, long double angleStep, bool imageMode,
                     const Redraw& redraw);

// DaoStop: all turn angles 0 (ends a spin). The caller redraws.
void StopTurning(ViewState& view);

// DaoForvard: ViewScale + 3 ZoomStep.
void ZoomIn(ViewState& view, long double zoomStep);
// DaoBack: ViewScale - 3 ZoomStep while ViewScale >= 9 ZoomStep, else ViewScale / ZoomStep.
void ZoomOut(ViewState& view, long double zoomStep);

void MouseDown(MousePresses& presses, MouseButton button, int x, int y);

// Turns or zooms by the drag from the remembered press, redraws, and sets the turn angles
// back to 0, except in image mode while the spin is on: then they stay and turn the image
// again at every later redraw.
void MouseUp(ViewState& view, const MousePresses& presses, MouseButton button, int x, int y,
             const NavigationSteps& steps, bool imageMode, bool spinOn, const Redraw& redraw);

enum class PanDirection { Left, Right, Up, Down };
// Moves the picture by PanStep pixels. The caller redraws.
void MovePicture(ViewState& view, PanDirection direction, long double panStep);

// Zoom and offset back to their start; the angles stay. The caller redraws.
void MoveToCenter(ViewState& view);

// AngleStep and ZoomStep for a track bar position 0..10 (PanStep is kept).
NavigationSteps StepsForTrackBar(int position, const NavigationSteps& current);
