#pragma once
// A scene written to a command's output: packed through the scene's record buffer, as the
// window saves it.

#include "cli/careful_output.h"
#include "model/scene.h"

void WriteScene(CarefulOutput& output, Scene& scene);
