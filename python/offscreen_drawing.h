#pragma once
// What Scene.render and Scene.movie share: the off-screen application text needs, the view
// options of kes2 render read from Python, and a trajectory's frames laid onto a scene.

#include <vector>

#include "bindings.h"
#include "model/scene.h"
#include "render/scene_picture.h"

// Text needs a GUI application. When the process has none, one is made on the off-screen
// platform and kept for the life of the process; RuntimeError when the process has a
// QCoreApplication that is not a GUI one.
void EnsureGuiApplication();

// The options of kes2 render: width and height of the scene area, view angles, scale, pan
// (pixels), numbers shown, and the settings whose scheme and split colour the marks.
// Raises ValueError for a side outside 1..maxSide or a value that is not a number.
PictureSettings PictureSettingsFrom(int width, int height, py::handle teta, py::handle psi,
                                    py::handle phi, py::handle scale, py::handle panX,
                                    py::handle panY, bool numbers, py::handle settings,
                                    int maxSide);

// The frames of a Trajectory: shape (n, rows, 6), row r holding taon taons[r] (all 60
// slots in order, or the taons a present_only recording kept). ValueError for anything
// else, or for a trajectory whose presence differs from the scene's: it was recorded from
// another scene.
using TrajectoryFrameArray = py::array_t<long double, py::array::c_style | py::array::forcecast>;
struct TrajectoryFrames {
  TrajectoryFrames(py::handle trajectory, const char* what, const Scene& scene);
  std::size_t Count() const { return std::size_t(frames.shape(0)); }
  const long double* Frame(std::size_t f) const { return frames.data(py::ssize_t(f), 0, 0); }

  TrajectoryFrameArray frames;
  std::vector<int> taons;
};

// Makes a frame's positions (row r: taons[r], x, y, z, ux, uy, uz) the current and drawn
// positions of the scene.
void SetFramePositions(Scene& scene, const TrajectoryFrames& trajectory, std::size_t f);
