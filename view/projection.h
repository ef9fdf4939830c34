#pragma once
// Turning points by the view matrix and projecting them onto the screen: turned x to
// screen x, turned z to screen y (downwards), turned y dropped.

#include "model/drawing_buffers.h"
#include "model/taon_state.h"
#include "view/view_state.h"

// BuildViewMatrix, then for every slot present in taons: RotX..RotZ := the turned drawing
// point, ScrX, ScrY := its screen position. DrawX..DrawZ are not changed; absent slots keep
// their old RotX..ScrY.
void ProjectScene(const TaonState& taons, DrawingBuffers& drawing, ViewState& view);

// Turns points 1..n of the drawing arrays in place by the current ViewMatrix and writes
// their ScrX, ScrY. Needs no taon state (an image is no taons); n <= 0 does nothing.
void TurnImagePoints(DrawingBuffers& drawing, ViewState& view, int n);
