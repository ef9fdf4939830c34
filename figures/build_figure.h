#pragma once
// The built-in figures. With scene.ImageMode true: the image of scene.ImageKind in the
// drawing arrays (kind 1 the tetrahedral spiral of 19 points, any other kind all points at
// the origin). With ImageMode false: the square scene of four taons at rest, written into
// the scene state with its parameters. Each call starts from scratch.

#include "model/scene.h"

inline constexpr int SpiralPointCount = 19;

void BuildFigure(Scene& scene);
