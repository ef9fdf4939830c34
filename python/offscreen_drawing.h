#pragma once
// What Scene.render and Scene.movie share: the off-screen application text needs, the view
// options of kes2 render read from Python, and a trajectory's frames laid onto a scene.

#include "bindings.h"
#include "model/scene.h"
#include "view/scene_picture.h"

// Text needs a GUI application. When the process has none, one is made on the off-screen
// platform (unless a platform was chosen) and kept for the life of the process.
void EnsureGuiApplication();

// The options of kes2 render: width and height of the scene area, view angles, scale, pan
// (pixels), numbers shown, and the settings whose scheme and split colour the marks.
// Raises ValueError for a side outside 1..maxSide or a value that is not a number.
PictureSettings PictureSettingsFrom(int width, int height, py::handle teta, py::handle psi,
                                    py::handle phi, py::handle scale, py::handle panX,
                                    py::handle panY, bool numbers, py::handle settings,
                                    int maxSide);

// The frames of a Trajectory (shape (n, 60, 6), rows one after another); ValueError for
// anything else.
using TrajectoryFrameArray = py::array_t<long double, py::array::c_style | py::array::forcecast>;
TrajectoryFrameArray TrajectoryFrames(py::handle trajectory, const char* what);

// Makes a frame's positions (row i: taon i + 1, x, y, z, ux, uy, uz) the current and
// drawn positions of the scene.
void SetFramePositions(Scene& scene, const long double* frame);
