#pragma once
// The view: turn and view angles, the rotation matrix, zoom, offset and the screen
// position of the model origin. Plain C++, 80-bit arithmetic.

#include <cstdint>

struct ViewState {
  long double TurnTeta = 0, TurnPsi = 0, TurnPhi = 0;  // one command's turn increment
  long double ViewTeta = 0, ViewPsi = 0, ViewPhi = 0;  // accumulated view angles
  long double ViewMatrix[4][4] = {};                   // rows and columns 1..3
  long double ViewScale = 120;     // one unit of model length is ViewScale/2 pixels. Default: 120.
  long double PanX = 0, PanY = 0;  // screen offset of the whole picture, pixels
  std::int32_t CenterX = 0, CenterY = 0;  // screen position of the origin before the offset
};

// ViewMatrix from (TurnTeta, TurnPsi, TurnPhi): Rx(Teta) Ry(Psi) Rz(Phi).
void BuildTurnMatrix(ViewState& view);
// ViewMatrix from (ViewTeta, ViewPsi, ViewPhi).
void BuildViewMatrix(ViewState& view);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
std::int32_t RoundHalfEven(long double value);

// CenterX = half the window width, CenterY = half the height of the scene area, rounded
// halves to even.
void SetCenter(ViewState& view, int windowWidth, int sceneAreaHeight);
