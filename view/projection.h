#pragma once
// Turning points by the view matrix and projecting them onto the screen: turned x to
// screen x, turned z to screen y (downwards), turned y dropped.

#include "model/scene.h"
#include "view/view_state.h"

// BuildViewMatrix, then for every present slot: RotX..RotZ := the turned drawing point,
// ScrX, ScrY := its screen position. The drawing arrays are not changed; absent slots keep
// their old RotX..ScrY.
void ProjectScene(Scene& scene, ViewState& view);

// Turns points 1..n of the drawing arrays in place by the current ViewMatrix and writes
// their ScrX, ScrY. Ignores Exists; n <= 0 does nothing.
void TurnImagePoints(Scene& scene, ViewState& view, int n);
