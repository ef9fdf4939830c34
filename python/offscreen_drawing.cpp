/*
 * Prepares what Scene.render and Scene.movie need before drawing: a Qt GUI application, the view
 * settings checked and converted from Python arguments, and a recorded trajectory checked against
 * the scene and laid onto it frame by frame. TrajectoryFrames is built once from the Trajectory
 * object, then SetFramePositions reads it for each frame index, writing one six-number row per
 * listed taon. Bad sides, shapes or presence raise ValueError before any drawing starts.
 */
#include "offscreen_drawing.h"

#include <QGuiApplication>
#include <stdexcept>
#include <string>

#include "float80_convert.h"
#include "render/offscreen_application.h"
#include "scene_access.h"
#include "scene_box.h"

namespace {

// maxSide comes from the caller, so a movie can pass a different limit than a picture.
int CheckedSide(int side, const char* what, int maxSide) {
  if (side < 1 || side > maxSide)
    throw py::value_error(std::string(what) + " takes a whole number from 1 to " +
                          std::to_string(maxSide) + ", not " + std::to_string(side));
  return side;
}

}  // namespace

void EnsureGuiApplication() {
  // Qt allows one application per process, so an existing one is reused when it is a
  // QGuiApplication.
  if (QCoreApplication::instance() != nullptr) {
    // An application the caller made (PyQt, a notebook's event loop): text needs a GUI one.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
      throw std::runtime_error(
          "drawing needs a QGuiApplication, and this process already has a plain "
          "QCoreApplication");
    return;
  }
  // Kept for the life of the process: Python may draw again at any time.
  StartOffscreenApplication("kestower2").release();
}

PictureSettings PictureSettingsFrom(int width, int height, py::handle teta, py::handle psi,
                                    py::handle phi, py::handle scale, py::handle panX,
                                    py::handle panY, bool numbers, py::handle settings,
                                    int maxSide) {
  PictureSettings p;
  p.width = CheckedSide(width, "width", maxSide);
  p.height = CheckedSide(height, "height", maxSide);
  p.teta = LongDoubleFrom(teta, "teta");
  p.psi = LongDoubleFrom(psi, "psi");
  p.phi = LongDoubleFrom(phi, "phi");
  p.scale = LongDoubleFrom(scale, "scale");
  p.panX = LongDoubleFrom(panX, "pan_x");
  p.panY = LongDoubleFrom(panY, "pan_y");
  p.options.ShowNumbers = numbers;
  // reinterpret_borrow adds a reference so the handle can be passed as an object; None gives the
  // defaults of kes2 run.
  p.settings = SettingsOrDefault(py::reinterpret_borrow<py::object>(settings));
  return p;
}

TrajectoryFrames::TrajectoryFrames(py::handle trajectory, const char* what, const Scene& scene) {
  const std::string name(what);
  const std::string expected = name + " takes a Trajectory from record()";
  // A missing attribute or a value numpy cannot turn into long double leaves a null array or one
  // of the wrong shape, both rejected below.
  frames = TrajectoryFrameArray::ensure(py::getattr(trajectory, "frames", py::none()));
  const py::object taonList = py::getattr(trajectory, "taons", py::none());
  // Without a taons attribute the rows are taken to be every slot, taons 1 to Scene::TaonCount in
  // order.
  if (taonList.is_none())
    for (int k = 1; k <= Scene::TaonCount; ++k) taons.push_back(k);
  else
    for (const py::handle k : taonList) taons.push_back(TaonFrom(k));
  // A recording of 3 taons over 100 frames must have shape (100, 3, 6): x, y, z and the three
  // velocity components in each row.
  if (!frames || frames.ndim() != 3 || frames.shape(1) != py::ssize_t(taons.size()) ||
      frames.shape(2) != 6)
    throw py::value_error(expected + " (frames of shape (n, taons, 6))");
  const py::object present = py::getattr(trajectory, "present", py::none());
  const auto presence = py::array_t<std::uint8_t, py::array::forcecast>::ensure(present);
  if (!presence || presence.size() != Scene::TaonCount)
    throw py::value_error(expected + " (present of 60 slots)");
  // Presence must match slot by slot in both directions: a taon present only in the scene, or only
  // in the recording, is refused.
  for (int k = 1; k <= Scene::TaonCount; ++k)
    if ((presence.data()[k - 1] != 0) != scene.Present(k))
      throw py::value_error(name + " was recorded from a scene with other taons present (taon " +
                            std::to_string(k) + " differs): its paths would not be this scene's");
}

void SetFramePositions(Scene& scene, const TrajectoryFrames& trajectory, std::size_t f) {
  const long double* row = trajectory.Frame(f);
  // row advances by six per listed taon, following the C-contiguous layout in which row r of frame
  // f starts 6*r numbers after the frame's start.
  for (const int k : trajectory.taons) {
    WriteTaonPosition(scene, k, row);
    AlignCopies(scene, scene, k);
    row += 6;
  }
}
