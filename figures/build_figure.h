#pragma once
// The built-in figures. With drawing.ImageMode true: the image of drawing.ImageKind in the
// drawing arrays (kind 1 the tetrahedral spiral of 19 points, any other kind all points at
// the origin). With ImageMode false: the square scene of four taons at rest, written into
// the taon state with its parameters and into the drawing copies. Each call starts from
// scratch.

#include "model/drawing_buffers.h"
#include "model/taon_state.h"

inline constexpr int SpiralPointCount = 19;
// The time step the square scene is made to run with.
inline constexpr long double SquareSceneTimeStep = 0.001L;

void BuildFigure(TaonState& taons, DrawingBuffers& drawing);
// The spiral, shown as the image of image mode; the taon state stays as it is.
void BuildSpiralImage(DrawingBuffers& drawing);
// The square scene, in scene mode; its dt is the caller's (SquareSceneTimeStep goes with it).
void BuildSquareScene(TaonState& taons, DrawingBuffers& drawing);
